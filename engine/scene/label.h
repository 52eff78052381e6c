/*
 * Declares two independent text nodes that hold their settings for whoever draws them. In Label,
 * the setters that can alter the text's extent remeasure at once, so getContentSize is current
 * after they return; colours, outline, shadow and alignment are stored without measuring.
 * LabelAtlas multiplies a fixed cell size by the length of its text. The factories hand back
 * autoreleased nodes, so a caller that keeps one must retain it or add it to a parent.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A text node: bitmap font (.fnt), TTF file or system font. It keeps what to
// show; drawing belongs to the render backend. The content size comes from the
// measure hook (default: an estimate from the number of characters).
class Label : public Node {
public:
    enum class FontKind { BMFONT, TTF, SYSTEM };
    using MeasureHook = std::function<Size(const Label&)>;

    static Label* create();
    // A maxLineWidth of 0 means no limit. The text is measured before the label is returned.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // A zero width or height in dimensions leaves that axis to the measured text, while a positive
    // one fixes it.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
                                TextVAlignment v = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);

    Label();
    // Setting the text it already has does nothing unless the content size is zero.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Turns a label of whatever kind into a bitmap font one and remeasures it. The file is not
    // opened here and the result is true in each case, so it says nothing about whether the font
    // exists.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return fontFile_; }
    const std::string& getFontFile() const { return fontFile_; }
    FontKind getFontKind() const { return kind_; }
    float getFontSize() const { return fontSize_; }
    // Keeps the vertical alignment as it is.
    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setMaxLineWidth(float w);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setDimensions(float w, float h);
    const Size& getDimensions() const { return dimensions_; }
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    // Recorded for the render backend.
    void enableOutline(const Color4B& color, int size) {
        // An outline has no on/off flag of its own; a size of 0 is how disableEffects marks it as
        // gone.
        outlineColor_ = color;
        outlineSize_ = size;
    }
    // Calling this again replaces the colour and offset, with the defaults standing in for
    // whatever is left out.
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2)) {
        shadowColor_ = color;
        shadowOffset_ = offset;
        shadow_ = true;
    }
    // Colours and the shadow offset stay stored, so test getOutlineSize and isShadowEnabled before
    // using them.
    void disableEffects() {
        outlineSize_ = 0;
        shadow_ = false;
    }
    int getOutlineSize() const { return outlineSize_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    // Number of characters (UTF-8 code points).
    std::size_t getStringLength() const;

    // Shared by all labels. The hook gets the label itself and its result becomes the content
    // size, so it must not call a setter that remeasures, or it would re-enter itself.
    static void setMeasureHook(MeasureHook hook);

private:
    void remeasure();
    FontKind kind_ = FontKind::BMFONT;
    std::string text_;
    std::string fontFile_;
    // Bitmap font labels leave this at its default, and the built-in estimate uses a fixed size
    // for them instead.
    float fontSize_ = 24;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    float maxLineWidth_ = 0;
    // Zero on an axis means that the text decides the extent there.
    Size dimensions_;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outlineSize_ = 0;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;
    bool shadow_ = false;
};

// Text drawn from a character map picture: each character is a cell of
// itemWidth x itemHeight, starting at startChar.
class LabelAtlas : public Node {
public:
    // Returns null when initWithString fails; the half-built node is deleted first.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);
    // The width counts bytes, not UTF-8 characters: three bytes in 16-wide cells give 48. An empty
    // string gives a size of zero both ways.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }

private:
    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;
};

}  // namespace engine
