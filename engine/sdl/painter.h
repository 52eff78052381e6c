#pragma once
// Paints draw lists (engine/render/draw_list.h) with an SDL renderer: the
// window's, or a software renderer on an off-screen surface for headless
// screenshots and benchmarks. Pictures load through the search roots when their
// file exists; missing art is a box coloured from its path and labelled with
// its name; texts use DejaVu Sans, found at run time.

#include <SDL.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The TrueType font for every text: $<NAME>_FONT when set (the game's name, see
// Application::setGameName), else DejaVu Sans from
// Debian's fonts-dejavu-core. Opened once per pixel size. Without a font, texts
// are not drawn (one log line says so).
class FontBook {
public:
    static FontBook& instance();
    // The font at that pixel size, or null when there is no font.
    TTF_Font* font(int pixelSize);
    bool available();
    const std::string& path() const { return path_; }
    // Closes every font (before TTF_Quit).
    void closeAll();

private:
    FontBook() = default;
    bool tried_ = false;
    std::string path_;
    std::map<int, TTF_Font*> fonts_;
};

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws the list with the design area placed at `viewport` (output pixels,
    // origin top-left) and `scale` output pixels per design unit. Nothing is
    // drawn outside the viewport. Does not clear or present.
    void paint(const render::DrawList& list, const SDL_Rect& viewport, float scale);

    // Drops cached pictures and texts (the renderer is going away, or art changed).
    void clearCaches();
    std::size_t cachedTextures() const { return images_.size() + texts_.size() + boxes_.size(); }

private:
    struct Quad {
        SDL_FPoint p[4];  // bottom-left, bottom-right, top-right, top-left (output pixels)
        bool axisAligned;
        SDL_FRect rect;  // when axis aligned
    };
    Quad toOutput(const render::DrawItem& d, const Rect& local) const;
    void fill(const Quad& q, const Color4B& c);
    void outline(const Quad& q, const Color4B& c);
    void texture(const Quad& q, SDL_Texture* tex, const SDL_FRect& uv, bool flipX, bool flipY,
                 const Color4B& c);
    void drawImage(const render::DrawItem& d);
    void drawPlaceholder(const render::DrawItem& d, const std::string& label, const std::string& second);
    void drawText(const render::DrawItem& d, const std::string& text, float fontSize, render::Align h,
                  render::Align v, const Color4B& color);
    // A bitmap-font text from its font's page picture; false when the font has none (or it is
    // missing), so the caller draws the text in the TrueType face.
    bool drawBitmapText(const render::DrawItem& d);
    // A digit-atlas text from its grid picture; false when the picture is missing.
    bool drawAtlasText(const render::DrawItem& d);
    void setClip(const render::DrawItem& d);
    SDL_Texture* image(const std::string& art, int* w, int* h);
    SDL_Texture* textTexture(const std::string& text, int pixelSize, int wrap, int* w, int* h);
    SDL_Texture* placeholderTexture(const std::string& key, const Color4B& base, const std::string& label,
                                    const std::string& second, int w, int h);

    SDL_Renderer* renderer_;
    SDL_Rect viewport_{};
    float scale_ = 1;
    float designHeight_ = 0;

    struct Image {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    std::unordered_map<std::string, Image> images_;
    struct Text {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::list<std::string>::iterator age;
    };
    std::unordered_map<std::string, Text> texts_;
    std::list<std::string> textAge_;               // most recent first
    std::unordered_map<std::string, Text> boxes_;  // placeholder pictures
    std::list<std::string> boxAge_;
    float placeholderScale_ = 1;
};

// Renders the list into a new surface of the design size times `scale`
// (32-bit RGBA, the background black). Null on failure. Free with SDL_FreeSurface.
SDL_Surface* renderToSurface(const render::DrawList& list, float scale = 1.0f);
// Writes a PNG; false with one log line on failure.
bool savePng(SDL_Surface* surface, const std::string& path);
// renderToSurface and savePng in one.
bool renderToPng(const render::DrawList& list, const std::string& path);
// A screenshot file: a ".txt" name gets the draw list's text dump, any other a PNG.
bool isTextDumpName(const std::string& path);
bool writeDrawListDump(const render::DrawList& list, const std::string& path);

}  // namespace engine::sdl
