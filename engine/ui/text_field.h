#pragma once

#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A one-line text entry. Attaching it to the input method opens the on-screen
// keyboard (on the desktop: the window's text input); typed text arrives through
// insertText and deleteBackward. At most one field is attached at a time.
class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using FieldCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float fontSize);
    bool init() override;
    ~TextField() override;

    // Cut to the maximum length when one is set.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const;
    void setPlaceHolder(const std::string& text) { placeholder_ = text; }
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFontName(const std::string& font) { fontName_ = font; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size) { fontSize_ = size > 0 ? size : 1; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // In UTF-8 characters; 0 (or the limit switched off) means no limit.
    void setMaxLengthEnabled(bool enabled) { maxLengthEnabled_ = enabled; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    // A touch area of its own, centred on the field (used by hitTest when enabled).
    void setTouchSize(const Size& size) { touchSize_ = size; }
    const Size& getTouchSize() const { return touchSize_; }
    void setTouchAreaEnabled(bool enabled) { touchAreaEnabled_ = enabled; }
    bool isTouchAreaEnabled() const { return touchAreaEnabled_; }
    bool hitTest(const Vec2& worldPoint) const override;

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return attachedField() == this; }
    // The field typed text goes to, or null.
    static TextField* attachedField();
    // The window backend's keyboard: called with the field and true when a field
    // attaches, false when it detaches. Empty clears it.
    using InputMethodHook = std::function<void(TextField* field, bool attached)>;
    static void setInputMethodHook(InputMethodHook hook);

    // Typed input (the keyboard or a test); nothing unless attached. insertText
    // keeps what fits under the maximum length; "\n" detaches.
    void insertText(const std::string& text);
    void deleteBackward();

    void addEventListener(FieldCallback callback) { fieldCallback_ = std::move(callback); }

    void onTouchEnded(Touch* touch, Event* event) override;
    Size getVirtualRendererSize() const override;

    void onExit() override;

    // Public for createObject; use create().
    TextField() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void fire(EventType type);
    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20;
    Color4B textColor_ = Color4B::WHITE;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    Size touchSize_;
    bool touchAreaEnabled_ = false;
    FieldCallback fieldCallback_;
};

}  // namespace engine::ui
