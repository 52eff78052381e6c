/*
 * Builds text nodes that record what to show and work out how much room it takes, without drawing
 * anything. The factories fill in the font, alignment and limits, then call setString, which ends
 * in remeasure and so in Node's content size. Later changes to the text, font file, line width or
 * dimensions go through remeasure again. The size comes from one process-wide hook when it is set,
 * else from an estimate. LabelAtlas stands apart: its size is plain cell arithmetic and ignores
 * the hook.
 */
#include "engine/scene/label.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Built on first use and never deleted, so labels made or measured during static start-up or
// shutdown still find a live object.
Label::MeasureHook& measureHook() {
    static Label::MeasureHook* hook = new Label::MeasureHook();
    return *hook;
}
}  // namespace

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Label* Label::create() {
    auto* l = new Label();
    l->autorelease();
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth, const Vec2&) {
    auto* l = new Label();
    l->kind_ = FontKind::BMFONT;
    l->fontFile_ = fntFile;
    l->hAlign_ = alignment;
    l->maxLineWidth_ = static_cast<float>(maxLineWidth);
    // The text goes in last because setString measures at once, and the measure reads the kind and
    // line width assigned above.
    l->setString(text);
    l->autorelease();
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* l = new Label();
    l->kind_ = FontKind::TTF;
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->setString(text);
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* l = createWithTTF(text, font, fontSize, dimensions, h, v);
    l->kind_ = FontKind::SYSTEM;
    return l;
}

void Label::setString(const std::string& text) {
    // Same text with a size already known needs no work. A zero size still goes on, so a new label
    // given an empty string is measured too.
    if (text == text_ && getContentSize() != Size::ZERO) return;
    text_ = text;
    remeasure();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    kind_ = FontKind::BMFONT;
    fontFile_ = fntFile;
    remeasure();
    return true;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
}

void Label::setMaxLineWidth(float w) {
    maxLineWidth_ = w;
    remeasure();
}

void Label::setDimensions(float w, float h) {
    dimensions_ = Size(w, h);
    remeasure();
}

std::size_t Label::getStringLength() const {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. For the two bytes C3 A9,
    // the first masks to C0 and counts, the second masks to 80 and does not, giving one character.
    for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void Label::setMeasureHook(MeasureHook hook) {
    // Labels measured earlier keep their size until something remeasures them. An empty function
    // brings the estimate back.
    measureHook() = std::move(hook);
}

void Label::remeasure() {
    if (measureHook()) {
        setContentSize(measureHook()(*this));
        return;
    }
    // An estimate: each character about 0.6 of the font size wide.
    float size = kind_ == FontKind::BMFONT ? 24.0f : fontSize_;
    float w = static_cast<float>(getStringLength()) * size * 0.6f;
    float h = text_.empty() ? 0 : size;
    // Ten characters at size 20 give 120 wide; with a limit of 50 that is 2.4, rounded up to 3
    // lines, so the label becomes 50 by 60.
    if (maxLineWidth_ > 0 && w > maxLineWidth_) {
        float lines = std::ceil(w / maxLineWidth_);
        w = maxLineWidth_;
        h *= lines;
    }
    // A positive dimension overrides its own axis only; zero leaves the measured value for that
    // axis.
    if (dimensions_.width > 0) w = dimensions_.width;
    if (dimensions_.height > 0) h = dimensions_.height;
    setContentSize(Size(w, h));
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* l = new LabelAtlas();
    if (l->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (!Node::init()) return false;
    charMapFile_ = charMapFile;
    // Clamped because setString converts the width to std::size_t, where a negative number would
    // become a huge one.
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    startChar_ = startCharMap;
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(static_cast<float>(text_.size() * static_cast<std::size_t>(itemWidth_)),
                        text_.empty() ? 0.0f : static_cast<float>(itemHeight_)));
}

}  // namespace engine
