/*
 * Keeps a line of typed text and routes keyboard input to one field at a time through a pointer
 * shared by all fields. A touch that ends inside a field attaches it, which detaches the previous
 * one, tells the input method hook and then reports the event to the field's callback. Typed and
 * deleted characters change the text only while the field is attached. Lengths are counted in
 * UTF-8 characters, so cutting and deleting go through one byte-counting helper. Unless a custom
 * size was set, changes to the text also refresh the content size.
 */
#include "engine/ui/text_field.h"

#include <algorithm>

#include "engine/input/event.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {
TextField*& attached() {
    // Holds no reference to the field, so the destructor has to clear it.
    static TextField* field = nullptr;
    return field;
}

TextField::InputMethodHook& imeHook() {
    static TextField::InputMethodHook hook;
    return hook;
}

// Byte length of the first `chars` UTF-8 characters (counted as utf8Length does).
size_t prefixBytes(const std::string& s, size_t chars) {
    size_t i = 0, n = 0;
    while (i < s.size() && n < chars) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xE4 >> 4 is 14, so three bytes. A byte that
        // fits no pattern counts as one character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the string counts one byte at a time, which also keeps
        // the loop below within the string.
        if (i + len > s.size()) len = 1;
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        i += len;
        ++n;
    }
    return i;
}
}  // namespace

TextField* TextField::create() {
    return createObject<TextField>();
}

TextField* TextField::create(const std::string& placeholder, const std::string& font, float fontSize) {
    TextField* f = create();
    if (f) {
        f->setPlaceHolder(placeholder);
        f->setFontName(font);
        f->setFontSize(fontSize);
    }
    return f;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    return true;
}

// No DETACH_WITH_IME is fired here, since fire would retain an object already being destroyed;
// only the keyboard hook is told.
TextField::~TextField() {
    if (attached() == this) {
        attached() = nullptr;
        if (InputMethodHook hook = imeHook()) hook(this, false);
    }
}

std::size_t TextField::getStringLength() const {
    return utf8Length(text_);
}

void TextField::setMaxLength(int length) {
    // Negative lengths become 0, and 0 switches the limit off. Setting the text again applies a
    // new limit at once: 3 turns "hello" into "hel".
    maxLength_ = std::max(0, length);
    maxLengthEnabled_ = maxLength_ > 0;
    setString(text_);
}

void TextField::setString(const std::string& text) {
    if (maxLengthEnabled_ && maxLength_ > 0) {
        text_ = text.substr(0, prefixBytes(text, static_cast<size_t>(maxLength_)));
    } else {
        text_ = text;
    }
    if (!customSizeSet_) updateContentSizeFromRenderer();
}

bool TextField::hitTest(const Vec2& worldPoint) const {
    if (!touchAreaEnabled_) return Widget::hitTest(worldPoint);
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    // The area shares the content's centre and may reach past it: content 200x40 with a touch size
    // of 300x100 starts at (-50, -30).
    Rect area(s.width * 0.5f - touchSize_.width * 0.5f, s.height * 0.5f - touchSize_.height * 0.5f,
              touchSize_.width, touchSize_.height);
    return area.containsPoint(local);
}

TextField* TextField::attachedField() {
    return attached();
}

void TextField::setInputMethodHook(InputMethodHook hook) {
    imeHook() = std::move(hook);
}

void TextField::attachWithIME() {
    if (attached() == this) return;
    // The old field detaches first, so the hook sees its false before this field's true.
    if (TextField* other = attached()) other->detachWithIME();
    attached() = this;
    if (InputMethodHook hook = imeHook()) hook(this, true);
    fire(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    // Makes the call harmless for a field that isn't attached, which onExit relies on.
    if (attached() != this) return;
    attached() = nullptr;
    if (InputMethodHook hook = imeHook()) hook(this, false);
    fire(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
    if (attached() != this || text.empty()) return;
    if (text == "\n") {
        detachWithIME();
        return;
    }
    std::string add = text;
    if (maxLengthEnabled_ && maxLength_ > 0) {
        size_t have = utf8Length(text_);
        // The text can already exceed the limit, as setMaxLengthEnabled doesn't cut it; the
        // comparison keeps the unsigned subtraction from wrapping. With limit 5 and 3 characters
        // present, "abcd" adds "ab".
        size_t room = have >= static_cast<size_t>(maxLength_) ? 0 : static_cast<size_t>(maxLength_) - have;
        add = add.substr(0, prefixBytes(add, room));
    }
    if (add.empty()) return;
    text_ += add;
    if (!customSizeSet_) updateContentSizeFromRenderer();
    fire(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (attached() != this || text_.empty()) return;
    size_t chars = utf8Length(text_);
    // Removes a whole character, not a byte: "aé" is three bytes and two characters, so one byte
    // stays.
    text_.resize(prefixBytes(text_, chars - 1));
    if (!customSizeSet_) updateContentSizeFromRenderer();
    fire(EventType::DELETE_BACKWARD);
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
    Vec2 p = touch->getLocation();
    // Judged before the base handler runs, because the touch callback may move the field or take
    // it out of the scene; isRunning is asked afterwards.
    bool inside = hitTest(p) && isClippingParentContainsPoint(p);
    Widget::onTouchEnded(touch, event);
    if (inside && isRunning()) attachWithIME();
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

Size TextField::getVirtualRendererSize() const {
    const std::string& shown = text_.empty() ? placeholder_ : text_;
    float w = 0;
    for (unsigned char c : shown) {
        if (c < 0x80) {
            // ASCII takes half the font size, a lead byte the full size and continuation bytes
            // nothing: "aé" at size 20 measures 30 by 24.
            w += fontSize_ * 0.5f;
        } else if ((c & 0xC0) != 0x80) {
            w += fontSize_;
        }
    }
    return Size(w, fontSize_ * 1.2f);
}

void TextField::fire(EventType type) {
    if (!fieldCallback_) return;
    // A copy is called so that the listener may replace itself, and the field is retained in case
    // the listener drops the last other reference.
    FieldCallback callback = fieldCallback_;
    retain();
    callback(this, type);
    release();
}

Widget* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget* model) {
    Widget::copySpecialProperties(model);
    auto* m = dynamic_cast<const TextField*>(model);
    if (!m) return;
    placeholder_ = m->placeholder_;
    fontName_ = m->fontName_;
    fontSize_ = m->fontSize_;
    textColor_ = m->textColor_;
    maxLengthEnabled_ = m->maxLengthEnabled_;
    maxLength_ = m->maxLength_;
    touchSize_ = m->touchSize_;
    touchAreaEnabled_ = m->touchAreaEnabled_;
    // Assigned directly, without cutting or measuring, because Widget::copyProperties copies the
    // size afterwards. The listener and the keyboard attachment are not copied.
    text_ = m->text_;
}

}  // namespace engine::ui
