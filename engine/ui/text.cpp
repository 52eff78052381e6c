/*
 * Measures three kinds of text widget: one estimates widths from the font size, one adds up
 * advances read from a .fnt file, and one counts fixed cells. The first two share a UTF-8 walker
 * and a line measurer, and the walker also serves the public code point helpers. Setters that
 * affect the extent store their value before calling updateContentSizeFromRenderer, because
 * getVirtualRendererSize reads the stored fields. Parsed fonts stay in one cache shared by the
 * whole program.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/ui/asset_files.h"
#include "engine/ui/texture_source.h"

namespace engine::ui {

namespace {

// Code points of a UTF-8 text; a byte that does not start a valid sequence
// stands for itself.
template <class F>
void forEachCodePoint(const std::string& s, F f) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 110 means two bytes, 1110 three and
        // 11110 four. A stray continuation byte falls through to 1.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is taken byte by byte, which keeps the reads
        // below within the string.
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        }
        uint32_t cp = n == 1 ? c : 0;
        if (n > 1) {
            // The mask strips the length bits, and each further byte adds six bits. For E2 82 AC,
            // n is 3 and the mask 0x0F, so cp goes from 0x2 to 0x82 to 0x20AC.
            cp = c & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        f(cp);
        i += n;
    }
}

struct TextExtent {
    float width = 0;  // of the widest line
    // Starts at 1, so an empty text also measures as one line; callers that want height 0 test for
    // empty themselves.
    int lines = 1;
};

// The extent of a text whose code points each move the pen by advance(cp); '\n' starts a
// new line.
template <class Advance>
TextExtent measureLines(const std::string& s, Advance advance) {
    TextExtent e;
    float line = 0;
    forEachCodePoint(s, [&](uint32_t cp) {
        if (cp == '\n') {
            e.width = std::max(e.width, line);
            line = 0;
            ++e.lines;
            return;
        }
        line += advance(cp);
    });
    // The last line has no newline to close it, so its width is compared here.
    e.width = std::max(e.width, line);
    return e;
}

}  // namespace

// Each file name is parsed once. A file that can't be read is cached as well, as a font with
// default values, so it is not tried again. The returned reference stays valid when more fonts are
// added, because std::map does not move its elements.
const BitmapFont& bitmapFont(const std::string& file) {
    static std::map<std::string, BitmapFont> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    BitmapFont font;
    std::string text;
    if (!file.empty() && readAsset(file, &text)) {
        std::istringstream in(text);
        std::string line;
        // The key is searched for anywhere in the line, so the leading space in " x=" or " id="
        // keeps it from matching the tail of a longer key. A key without digits after it yields 0
        // and still counts as found.
        auto field = [](const std::string& l, const char* key, long* out) {
            size_t p = l.find(key);
            if (p == std::string::npos) return false;
            *out = std::strtol(l.c_str() + p + std::char_traits<char>::length(key), nullptr, 10);
            return true;
        };
        auto sane = [](long v) { return v > -4096 && v < 4096; };
        while (std::getline(in, line)) {
            long v = 0, id = 0;
            if (line.rfind("common ", 0) == 0 && field(line, "lineHeight=", &v) && v > 0 && v < 4096) {
                font.lineHeight = static_cast<float>(v);
            } else if (line.rfind("page ", 0) == 0) {
                size_t p = line.find("file=\"");
                size_t q = p == std::string::npos ? p : line.find('"', p + 6);
                // Skips an empty page name as well as a missing closing quote; 6 is the length of
                // file=" before the name.
                if (q != std::string::npos && q > p + 6) {
                    // Beside the .fnt file (appended in place: GCC 12 at -O3 warns falsely on a + of
                    // two substrings).
                    size_t slash = file.rfind('/');
                    // The folder part keeps its slash: "fonts/a.fnt" with page "a.png" becomes
                    // "fonts/a.png".
                    std::string page = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
                    page.append(line, p + 6, q - p - 6);
                    font.page = std::move(page);
                }
            } else if (line.rfind("char ", 0) == 0 && field(line, " id=", &id) &&
                       field(line, "xadvance=", &v) && id >= 0 && v >= 0 && v < 4096) {
                uint32_t cp = static_cast<uint32_t>(id);
                // Stored before the rectangle is checked, because a character without a picture,
                // such as a space with width 0, must still move the pen.
                font.advances[cp] = static_cast<float>(v);
                long x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0;
                if (field(line, " x=", &x) && field(line, " y=", &y) && field(line, " width=", &w) &&
                    field(line, " height=", &h) && x >= 0 && y >= 0 && w > 0 && h > 0 && sane(x) && sane(y) &&
                    sane(w) && sane(h)) {
                    field(line, " xoffset=", &xo);
                    field(line, " yoffset=", &yo);
                    // The offsets are optional and stay 0 when absent. One out of range is
                    // replaced by 0 instead of dropping the glyph.
                    font.glyphs[cp] = BitmapGlyph{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                                  static_cast<float>(h), sane(xo) ? static_cast<float>(xo) : 0,
                                                  sane(yo) ? static_cast<float>(yo) : 0, static_cast<float>(v)};
                }
            }
        }
    }
    return cache.emplace(file, std::move(font)).first->second;
}

std::u32string codePoints(const std::string& text) {
    std::u32string out;
    forEachCodePoint(text, [&](uint32_t cp) { out.push_back(cp); });
    return out;
}

// A byte outside any valid sequence counts as one.
std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    forEachCodePoint(text, [&](uint32_t) { ++n; });
    return n;
}

// -- Text -------------------------------------------------------------------------------

Text* Text::create() {
    return createObject<Text>();
}

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* t = create();
    if (t) {
        t->setFontName(font);
        t->setFontSize(fontSize);
        t->setString(text);
    }
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Text::setString(const std::string& text) {
    text_ = text;
    updateContentSizeFromRenderer();
}

void Text::setFontSize(float size) {
    // Zero, negative and NaN sizes all fail the comparison and become 1.
    fontSize_ = size > 0 ? size : 1;
    updateContentSizeFromRenderer();
}

void Text::setTextAreaSize(const Size& size) {
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
}

Size Text::getVirtualRendererSize() const {
    // An estimate without font data: ASCII counts as half the font size, anything else as the full
    // size. At size 20, "ab\nc" measures 20 wide and 48 high.
    TextExtent e = measureLines(text_, [&](uint32_t cp) { return cp < 0x80 ? fontSize_ * 0.5f : fontSize_; });
    return Size(e.width, text_.empty() ? 0 : fontSize_ * 1.2f * static_cast<float>(e.lines));
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget* model) {
    Widget::copySpecialProperties(model);
    auto* m = dynamic_cast<const Text*>(model);
    if (!m) return;
    text_ = m->text_;
    fontName_ = m->fontName_;
    fontSize_ = m->fontSize_;
    textColor_ = m->textColor_;
    hAlign_ = m->hAlign_;
    vAlign_ = m->vAlign_;
}

// -- TextBMFont ---------------------------------------------------------------------------

TextBMFont* TextBMFont::create() {
    return createObject<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (t) {
        t->setFntFile(fntFile);
        t->setString(text);
    }
    return t;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    updateContentSizeFromRenderer();
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    updateContentSizeFromRenderer();
}

float TextBMFont::getLineHeight() const {
    return bitmapFont(fntFile_).lineHeight;
}

Size TextBMFont::getVirtualRendererSize() const {
    const BitmapFont& font = bitmapFont(fntFile_);
    TextExtent e = measureLines(text_, [&](uint32_t cp) {
        auto it = font.advances.find(cp);
        // A character the font lacks still takes up space, so the text does not close up over it.
        return it != font.advances.end() ? it->second : font.defaultAdvance;
    });
    return Size(e.width, text_.empty() ? 0 : font.lineHeight * static_cast<float>(e.lines));
}

Widget* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    Widget::copySpecialProperties(model);
    auto* m = dynamic_cast<const TextBMFont*>(model);
    if (!m) return;
    text_ = m->text_;
    fntFile_ = m->fntFile_;
}

// -- TextAtlas ------------------------------------------------------------------------------

TextAtlas* TextAtlas::create() {
    return createObject<TextAtlas>();
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    charMapFile_ = charMapFile;
    // A missing picture is reported (or is an error in tests).
    charMap_ = TextureRef();
    // charMap_ has just been emptied, so an empty file name leaves no picture from an earlier
    // call.
    if (!charMapFile.empty()) resolveTexture(charMapFile, TextureResType::LOCAL, &charMap_);
    // Negative cell sizes become 0, so the measured size can't turn negative.
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    // Just the first byte of startCharMap is used; an empty one falls back to '0'.
    startChar_ = startCharMap.empty() ? '0' : startCharMap[0];
    text_ = text;
    updateContentSizeFromRenderer();
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    updateContentSizeFromRenderer();
}

Size TextAtlas::getVirtualRendererSize() const {
    // Each byte takes one cell and a newline starts no new row: "12:30" with cells 16 wide
    // measures 80.
    return Size(static_cast<float>(itemWidth_) * static_cast<float>(text_.size()),
                text_.empty() ? 0.0f : static_cast<float>(itemHeight_));
}

Widget* TextAtlas::createCloneInstance() const {
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    Widget::copySpecialProperties(model);
    auto* m = dynamic_cast<const TextAtlas*>(model);
    if (!m) return;
    text_ = m->text_;
    charMapFile_ = m->charMapFile_;
    // Copying the resolved picture spares the clone another lookup by file name.
    charMap_ = m->charMap_;
    itemWidth_ = m->itemWidth_;
    itemHeight_ = m->itemHeight_;
    startChar_ = m->startChar_;
}

}  // namespace engine::ui
