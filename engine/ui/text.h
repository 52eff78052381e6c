#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/color.h"
#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"

namespace engine::ui {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Number of UTF-8 characters (a broken sequence counts one per byte).
std::size_t utf8Length(const std::string& text);

// The code points of a UTF-8 text in order; a byte that starts no valid sequence stands for itself.
std::u32string codePoints(const std::string& text);

// One character of a bitmap font: its cell in the page picture (pixels from the top left), where
// the cell sits against the pen (offsets down from the line's top) and how far the pen moves.
struct BitmapGlyph {
    float x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, advance = 0;
};

// A bitmap font as its .fnt text gives it ("common lineHeight=", "page file=", "char id= x= y=
// width= height= xoffset= yoffset= xadvance="). A missing or broken file gives the defaults and
// no page: the text is then measured with them and drawn in the TrueType face.
struct BitmapFont {
    float lineHeight = 32;
    float defaultAdvance = 19;
    std::map<uint32_t, float> advances;
    std::map<uint32_t, BitmapGlyph> glyphs;
    std::string page;  // the page picture's asset path, beside the .fnt file
};

// Read on first use and kept for the run.
const BitmapFont& bitmapFont(const std::string& fntFile);

// A label in a system or TrueType font. Its size follows the text (measured with
// fixed advances: half the font size for ASCII, the full size for other
// characters; 1.2 lines) unless a text area is set.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const { return utf8Length(text_); }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& font) { fontName_ = font; }
    const std::string& getFontName() const { return fontName_; }
    // The text's own colour (drawn times the node's colour).
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // A fixed box for the text (turns content adaptation off).
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment a) { hAlign_ = a; }
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(TextVAlignment a) { vAlign_ = a; }
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }

    Size getVirtualRendererSize() const override;

    // Public for createObject; use create().
    Text() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string text_;
    std::string fontName_;
    float fontSize_ = 20;
    Color4B textColor_ = Color4B::WHITE;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
};

// A label in a bitmap font (a ".fnt" text file: "common lineHeight=" and
// "char id= ... xadvance=" lines). Without the font file it measures with a
// 32-unit line and 19-unit advances.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const { return utf8Length(text_); }
    // The height of one line in the font ("common lineHeight="); every '\n' starts a line.
    float getLineHeight() const;

    Size getVirtualRendererSize() const override;

    // Public for createObject; use create().
    TextBMFont() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string text_;
    std::string fntFile_;
};

// Digits and signs drawn from a grid image: every character is one cell of
// itemWidth x itemHeight, the first cell showing startCharMap.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const { return text_.size(); }
    const std::string& getCharMapFile() const { return charMapFile_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    char getStartChar() const { return startChar_; }
    const TextureRef& textureRef() const { return charMap_; }

    Size getVirtualRendererSize() const override;

    // Public for createObject; use create().
    TextAtlas() = default;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string text_;
    std::string charMapFile_;
    TextureRef charMap_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    char startChar_ = '0';
};

}  // namespace engine::ui
