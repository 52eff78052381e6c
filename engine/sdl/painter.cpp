/*
 * Draws a DrawList with an SDL renderer, on screen or into an off-screen surface that can be saved
 * as PNG. paint stores the viewport, scale and design height, then clips and draws the items in
 * list order; toOutput uses these values to turn an item's local box into output corners, and
 * fill, outline and texture draw those corners. Pictures, rendered texts and placeholder boxes are
 * cached as textures that belong to the renderer, so a Painter must be destroyed before its
 * renderer. Fonts come from the shared FontBook, which opens one font file at each pixel size
 * asked for.
 */
#include "engine/sdl/painter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/director/application.h"
#include "engine/platform/files.h"
#include "engine/ui/text.h"

namespace engine::sdl {

using render::Align;
using render::DrawItem;
using render::DrawKind;

// ---- fonts ------------------------------------------------------------------------

FontBook& FontBook::instance() {
    // Allocated once and not deleted, so no destructor touches SDL_ttf at program exit; closeAll
    // is the way to close the fonts.
    static FontBook* book = new FontBook();
    return *book;
}

// The search runs once and its outcome is kept in path_, where empty means no font. A failure is
// therefore logged once, not for every text drawn.
bool FontBook::available() {
    if (!tried_) {
        tried_ = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            logf(LogLevel::Warning, "fonts: SDL_ttf did not start (%s); texts are not drawn", TTF_GetError());
            return false;
        }
        std::vector<std::string> candidates;
        // The game's own variable comes first in the list, so a font named there wins over the
        // system paths if the file exists. An empty variable name skips the lookup.
        const std::string fontVariable = Application::environmentName("FONT");
        if (const char* env = fontVariable.empty() ? nullptr : std::getenv(fontVariable.c_str()); env && *env)
            candidates.emplace_back(env);
        candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        candidates.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
        candidates.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
        for (const std::string& c : candidates) {
            if (files::fileExists(c)) {
                path_ = c;
                break;
            }
        }
        if (path_.empty())
            logf(LogLevel::Info,
                 "fonts: DejaVu Sans not found (install fonts-dejavu-core or set %s); texts are "
                 "not drawn",
                 fontVariable.empty() ? "the game's font variable" : fontVariable.c_str());
    }
    return !path_.empty();
}

TTF_Font* FontBook::font(int pixelSize) {
    if (!available()) return nullptr;
    // Bounds the glyph size and also the cache, which can hold at most 253 sizes, 4 to 256.
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!f) {
        logf(LogLevel::Warning, "fonts: cannot open %s (%s); texts are not drawn", path_.c_str(),
             TTF_GetError());
        // Makes available answer false from now on without a new search, because tried_ stays
        // true.
        path_.clear();
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

// Pointers handed out by font are dead after this. Clearing tried_ lets the next use search for a
// font file again.
void FontBook::closeAll() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    tried_ = false;
    path_.clear();
}

// ---- painter ----------------------------------------------------------------------

namespace {
// Limits on the number of cached textures; beyond them the least recently used one is dropped.
constexpr std::size_t kMaxTexts = 512;
constexpr std::size_t kMaxBoxes = 256;
constexpr int kMaxBoxPixels = 512 * 512;

SDL_Color sdlColor(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// Black or white, whichever reads better on c.
Color4B inkOn(const Color4B& c, uint8_t alpha) {
    // Weighted brightness from 0 to 255, with green counting most. Pure yellow gives (76245 +
    // 149685) / 1000 = 225, above 140, so it gets dark ink.
    int lum = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    return lum > 140 ? Color4B(20, 20, 20, alpha) : Color4B(250, 250, 250, alpha);
}
}  // namespace

// The renderer is borrowed: the Painter destroys its own textures but not the renderer.
Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Painter::~Painter() {
    clearCaches();
}

// Each text and box entry holds an iterator into its age list, so a map and its list must be
// emptied together. Pictures have no age list, as they stay until this call.
void Painter::clearCaches() {
    for (auto& [k, img] : images_)
        if (img.tex) SDL_DestroyTexture(img.tex);
    images_.clear();
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    texts_.clear();
    textAge_.clear();
    for (auto& [k, b] : boxes_)
        if (b.tex) SDL_DestroyTexture(b.tex);
    boxes_.clear();
    boxAge_.clear();
}

// Local and design coordinates have y pointing up, while output has y pointing down. The corners
// come out as bottom-left, bottom-right, top-right, top-left, and fill, outline and texture rely
// on that order.
Painter::Quad Painter::toOutput(const DrawItem& d, const Rect& local) const {
    Quad q;
    const Vec2 corners[4] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                             Vec2(local.getMaxX(), local.getMaxY()), Vec2(local.getMinX(), local.getMaxY())};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = d.toDesign.apply(corners[i]);
        q.p[i].x = static_cast<float>(viewport_.x) + p.x * scale_;
        // Turns y over within the design height: with height 600, scale 2 and a viewport starting
        // at 10, design y 100 lands at 10 + 500 * 2 = 1010.
        q.p[i].y = static_cast<float>(viewport_.y) + (designHeight_ - p.y) * scale_;
    }
    // Only scaling and moving count as axis aligned. A quarter turn has b and c set, so it takes
    // the triangle path although its edges are straight.
    q.axisAligned = d.toDesign.b == 0 && d.toDesign.c == 0;
    if (q.axisAligned) {
        // A negative scale swaps the corners, so the smaller and larger values are sorted out to
        // keep width and height positive. q.p keeps the swapped order, from which texture detects
        // mirroring.
        float x0 = std::min(q.p[0].x, q.p[2].x), x1 = std::max(q.p[0].x, q.p[2].x);
        float y0 = std::min(q.p[0].y, q.p[2].y), y1 = std::max(q.p[0].y, q.p[2].y);
        q.rect = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    }
    return q;
}

void Painter::fill(const Quad& q, const Color4B& c) {
    if (c.a == 0) return;
    if (q.axisAligned) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &q.rect);
        return;
    }
    // A turned box cannot be an SDL rectangle, so it is drawn as two triangles that share the edge
    // from corner 0 to corner 2.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{q.p[i], sdlColor(c), SDL_FPoint{0, 0}};
    const int idx[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void Painter::outline(const Quad& q, const Color4B& c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // The first corner is repeated to close the line.
    SDL_FPoint pts[5] = {q.p[0], q.p[1], q.p[2], q.p[3], q.p[0]};
    SDL_RenderDrawLinesF(renderer_, pts, 5);
}

// uv gives the part of the picture to show as shares from 0 to 1, measured from its top-left
// corner. c multiplies the picture's own colours, so white leaves them unchanged.
void Painter::texture(const Quad& q, SDL_Texture* tex, const SDL_FRect& uv, bool flipX, bool flipY,
                      const Color4B& c) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    // Cached textures are shared between items and keep the last tint, so both values are set
    // before every draw.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (q.axisAligned) {
        // A mirrored transform shows up as corners in swapped order.
        bool mx = (q.p[1].x < q.p[0].x) != flipX;
        // Output y grows downwards, so a top-left corner below the bottom-left one means the item
        // is upside down. Comparing with the flip flag lets a mirrored transform and a requested
        // flip cancel out.
        bool my = (q.p[3].y > q.p[0].y) != flipY;
        // The plain copy wants whole pixels: a share of 0.25 in a picture 64 wide starts at pixel
        // 16.
        SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                     static_cast<int>(std::lround(uv.w * tw)), static_cast<int>(std::lround(uv.h * th))};
        int flip = (mx ? SDL_FLIP_HORIZONTAL : 0) | (my ? SDL_FLIP_VERTICAL : 0);
        // The software renderer's mirrored copy is much slower: only mirror when asked.
        if (flip == 0)
            SDL_RenderCopyF(renderer_, tex, &src, &q.rect);
        else
            SDL_RenderCopyExF(renderer_, tex, &src, &q.rect, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    float u0 = uv.x, u1 = uv.x + uv.w, v0 = uv.y, v1 = uv.y + uv.h;  // v0: top of the picture
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Listed in the corner order of toOutput: the two bottom corners take v1, the lower edge of
    // the picture, and the two top corners take v0.
    const SDL_FPoint tc[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex v[4];
    // SDL_RenderGeometry ignores the texture's colour and alpha modulation, so the vertices carry
    // the tint here.
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{q.p[i], sdlColor(c), tc[i]};
    const int idx[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

// Returns the cached texture for a picture and writes its size. The texture belongs to the cache,
// so callers must not destroy it.
SDL_Texture* Painter::image(const std::string& art, int* w, int* h) {
    auto it = images_.find(art);
    if (it == images_.end()) {
        Image img;
        std::string path = !art.empty() && art.front() == '/' ? art : files::fullPathFor(art);
        if (!path.empty()) {
            if (SDL_Surface* s = IMG_Load(path.c_str())) {
                img.tex = SDL_CreateTextureFromSurface(renderer_, s);
                img.w = s->w;
                img.h = s->h;
                SDL_FreeSurface(s);
                if (img.tex) {
                    SDL_SetTextureBlendMode(img.tex, SDL_BLENDMODE_BLEND);
                    // Pictures drawn larger or smaller than their pixels (a sparkle blown up, a
                    // glow, a scaled icon) are filtered, not blocky.
                    SDL_SetTextureScaleMode(img.tex, SDL_ScaleModeLinear);
                }
            } else {
                logf(LogLevel::Warning, "render: cannot read %s (%s); drawn as a placeholder", path.c_str(),
                     IMG_GetError());
            }
        }
        // A failed load is stored as well, with a null texture, so a missing file is not looked up
        // and logged again for every frame.
        it = images_.emplace(art, img).first;
    }
    *w = it->second.w;
    *h = it->second.h;
    return it->second.tex;
}

// Renders the text in white and leaves the colour to the tint in texture, so one cached entry
// serves the same text in any colour. The size and the wrap width, both in output pixels, are part
// of the key because they change the picture.
SDL_Texture* Painter::textTexture(const std::string& text, int pixelSize, int wrap, int* w, int* h) {
    std::string key = std::to_string(pixelSize) + ":" + std::to_string(wrap) + ":" + text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // splice moves the entry to the front, as the most recently used, without invalidating the
        // stored iterator.
        textAge_.splice(textAge_.begin(), textAge_, it->second.age);
        *w = it->second.w;
        *h = it->second.h;
        return it->second.tex;
    }
    TTF_Font* font = FontBook::instance().font(pixelSize);
    // Not cached, so the text can appear once a font is available. The caller's width and height
    // are left untouched.
    if (!font) return nullptr;
    // A wrap width of 0 breaks lines only at newlines in the text.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrap)));
    Text t;
    if (s) {
        t.tex = SDL_CreateTextureFromSurface(renderer_, s);
        t.w = s->w;
        t.h = s->h;
        SDL_FreeSurface(s);
        if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    }
    if (texts_.size() >= kMaxTexts) {
        // This refers to the string inside the list, so the map entry has to be found and erased
        // before pop_back destroys it.
        const std::string& oldest = textAge_.back();
        auto old = texts_.find(oldest);
        if (old != texts_.end()) {
            if (old->second.tex) SDL_DestroyTexture(old->second.tex);
            texts_.erase(old);
        }
        textAge_.pop_back();
    }
    // A text that could not be rendered is stored too, with a null texture, and is not tried again
    // while it stays in the cache.
    textAge_.push_front(key);
    t.age = textAge_.begin();
    texts_.emplace(key, t);
    *w = t.w;
    *h = t.h;
    return t.tex;
}

// Sets the clip for every item, clipped or not, so that one item's clip does not carry over to the
// next.
void Painter::setClip(const DrawItem& d) {
    SDL_Rect clip = viewport_;
    if (d.clipped) {
        float x0 = static_cast<float>(viewport_.x) + d.clip.getMinX() * scale_;
        // The upper edge of the clip in design space becomes its first output row: with design
        // height 600, upper edge 500 and scale 2, it starts 200 pixels below the viewport's top.
        float y0 = static_cast<float>(viewport_.y) + (designHeight_ - d.clip.getMaxY()) * scale_;
        SDL_Rect c{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                   static_cast<int>(std::ceil(d.clip.size.width * scale_)),
                   static_cast<int>(std::ceil(d.clip.size.height * scale_))};
        // A clip wholly outside the viewport becomes an empty rectangle instead of falling back to
        // the whole viewport.
        if (!SDL_IntersectRect(&viewport_, &c, &clip)) clip = SDL_Rect{viewport_.x, viewport_.y, 0, 0};
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

// Renders the glyphs at their final pixel size, then converts the picture's size back to local
// units to align it in the box. Scaled text therefore stays sharp instead of being a stretched
// picture. With font size 20 the text wraps only in a box higher than 32.
void Painter::drawText(const DrawItem& d, const std::string& text, float fontSize, Align h, Align v,
                       const Color4B& color) {
    if (text.empty() || color.a == 0) return;
    const AffineTransform& t = d.toDesign;
    // The root of the determinant is the average scale of the node: 2 by 2 gives 2, 4 by 1 also
    // gives 2, and a rotation alone gives 1.
    float nodeScale = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
    float s = scale_ * nodeScale;
    // Also keeps the divisions by s below away from zero.
    if (s <= 0.01f) return;
    int px = static_cast<int>(std::lround(fontSize * s));
    if (px < 4) return;
    const Rect& box = d.local;
    // Wrap at the box width only when the box has room for more than one line.
    int wrap =
        box.size.height > fontSize * 1.6f && box.size.width > 0 ? static_cast<int>(box.size.width * s) : 0;
    int tw = 0, th = 0;
    SDL_Texture* tex = textTexture(text, px, wrap, &tw, &th);
    if (!tex) return;
    float w = static_cast<float>(tw) / s, hh = static_cast<float>(th) / s;
    float x = h == Align::Center ? box.getMidX() - w / 2
              : h == Align::End  ? box.getMaxX() - w
                                 : box.getMinX();
    // Text too wide for its box spills out evenly on both sides instead of only to the right.
    if (w > box.size.width && h == Align::Start && box.size.width > 0) x = box.getMidX() - w / 2;
    // y points up here, so End puts the text at the top of the box and Start at the bottom.
    float y = v == Align::Center ? box.getMidY() - hh / 2
              : v == Align::End  ? box.getMaxY() - hh
                                 : box.getMinY();
    Quad q = toOutput(d, Rect(x, y, w, hh));
    texture(q, tex, SDL_FRect{0, 0, 1, 1}, false, false, color);
}

// Draws the text with a bitmap font. False means nothing was drawn and paint should try the next
// way; true means the text is dealt with, even if it is fully transparent.
bool Painter::drawBitmapText(const DrawItem& d) {
    const ui::BitmapFont& font = ui::bitmapFont(d.font);
    if (font.page.empty() || font.glyphs.empty() || font.lineHeight <= 0) return false;
    std::u32string cps = ui::codePoints(d.text);
    // A text the font cannot spell whole (words in a digits-only font) is left to the TrueType
    // face: drawing only the characters it has would show "20" and three dots of a sentence.
    for (char32_t cp : cps)
        if (cp != U' ' && cp != U'\n' && !font.advances.count(cp)) return false;
    if (d.color.a == 0) return true;
    int tw = 0, th = 0;
    SDL_Texture* tex = image(font.page, &tw, &th);
    if (!tex || tw <= 0 || th <= 0) return false;
    auto advance = [&](char32_t cp) {
        auto a = font.advances.find(cp);
        return a != font.advances.end() ? a->second : font.defaultAdvance;
    };
    // One line at the font's size, less when the box is lower than a line; centred or aligned in
    // the box as the text would be.
    const Rect& box = d.local;
    // Shrinks but does not enlarge: a line height of 40 in a box 20 high gives 0.5, in a box 80
    // high it gives 1.
    float k = box.size.height > 0 ? std::min(1.0f, box.size.height / font.lineHeight) : 1.0f;
    // The width is summed before drawing because centring and end alignment need the starting x.
    float run = 0;
    for (char32_t cp : cps) run += advance(cp) * k;
    float x = d.hAlign == Align::Center ? box.getMidX() - run / 2
              : d.hAlign == Align::End  ? box.getMaxX() - run
                                        : box.getMinX();
    // The line is centred vertically whatever vAlign says. top is its upper edge, from which the
    // glyph offsets count down.
    float top = box.getMidY() + font.lineHeight * k / 2;
    for (char32_t cp : cps) {
        auto g = font.glyphs.find(cp);
        // A character with an advance but no glyph, such as a space, only moves x on.
        if (g != font.glyphs.end()) {
            const ui::BitmapGlyph& c = g->second;
            SDL_FRect uv{c.x / static_cast<float>(tw), c.y / static_cast<float>(th), c.width / static_cast<float>(tw),
                         c.height / static_cast<float>(th)};
            // A Rect starts at its lower edge, so offset and height are both subtracted: with top
            // 100, yoffset 5, height 20 and k 1 the cell spans 75 to 95.
            Rect cell(x + c.xoffset * k, top - (c.yoffset + c.height) * k, c.width * k, c.height * k);
            texture(toOutput(d, cell), tex, uv, false, false, d.color);
        }
        x += advance(cp) * k;
    }
    return true;
}

// Draws the text from a picture divided into equal cells, with consecutive characters in
// consecutive cells. False, for an unusable picture or cell size, sends paint on to the TrueType
// face.
bool Painter::drawAtlasText(const DrawItem& d) {
    int tw = 0, th = 0;
    SDL_Texture* tex = image(d.atlas, &tw, &th);
    const float cw = d.atlasCell.width, ch = d.atlasCell.height;
    if (!tex || tw <= 0 || th <= 0 || cw <= 0 || ch <= 0) return false;
    if (d.color.a == 0 || d.text.empty()) return true;
    // Only whole cells count: a picture 330 wide with cells of 32 has 10 columns. The minimum of 1
    // also keeps the modulo and division below valid.
    const int columns = std::max(1, static_cast<int>(static_cast<float>(tw) / cw));
    const int cells = columns * std::max(1, static_cast<int>(static_cast<float>(th) / ch));
    // One cell per character from the box's left edge (centred when the box is narrower), as
    // the atlas text measures itself.
    const Rect& box = d.local;
    float k = box.size.height > 0 ? std::min(1.0f, box.size.height / ch) : 1.0f;
    std::u32string cps = ui::codePoints(d.text);
    float run = cw * k * static_cast<float>(cps.size());
    float x = run > box.size.width && box.size.width > 0 ? box.getMidX() - run / 2 : box.getMinX();
    float y = box.getMidY() - ch * k / 2;
    for (char32_t cp : cps) {
        // The cell number counts from the atlas's first character. One outside the picture draws
        // nothing but still takes up its cell's width.
        long i = static_cast<long>(cp) - d.atlasStart;
        if (i >= 0 && i < cells) {
            // Cells run left to right, then down: with 10 columns, cell 13 is column 3 of row 1,
            // both counted from 0.
            float u = static_cast<float>(i % columns) * cw, v = static_cast<float>(i / columns) * ch;
            SDL_FRect uv{u / static_cast<float>(tw), v / static_cast<float>(th), cw / static_cast<float>(tw),
                         ch / static_cast<float>(th)};
            texture(toOutput(d, Rect(x, y, cw * k, ch * k)), tex, uv, false, false, d.color);
        }
        x += cw * k;
    }
    return true;
}

namespace {
// Blits white text, tinted, onto the surface inside the box (x0..x1, y0 from the top).
void blitText(SDL_Surface* dst, const std::string& text, int px, const SDL_Color& ink, int x0, int x1, int y,
              bool centre) {
    // Letters below 5 pixels are left out, so a tiny placeholder shows just its coloured box.
    if (text.empty() || px < 5) return;
    TTF_Font* font = FontBook::instance().font(px);
    if (!font) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (!t) return;
    SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
    int x = centre ? (x0 + x1 - t->w) / 2 : x0;
    // A text wider than the box starts at its left edge, so the beginning stays readable and the
    // clip cuts off the end.
    SDL_Rect where{std::max(x, x0), y, t->w, t->h};
    SDL_Rect clip{x0, 0, std::max(0, x1 - x0), dst->h};
    SDL_SetClipRect(dst, &clip);
    SDL_BlitSurface(t, nullptr, dst, &where);
    // The clip belongs to the surface, so it is lifted before anything else is drawn there.
    SDL_SetClipRect(dst, nullptr);
    SDL_FreeSurface(t);
}
}  // namespace

// Paints the box, its border and its lettering into one cached texture of exactly w by h pixels.
// The colour is not part of the key, because drawPlaceholder derives it from the art name or the
// label, which are. The tint is also absent, as it is applied when drawing.
SDL_Texture* Painter::placeholderTexture(const std::string& key, const Color4B& base,
                                         const std::string& label, const std::string& second, int w, int h) {
    std::string k = std::to_string(w) + "x" + std::to_string(h) + ":" + key + "\n" + label + "\n" + second;
    auto it = boxes_.find(k);
    if (it != boxes_.end()) {
        boxAge_.splice(boxAge_.begin(), boxAge_, it->second.age);
        return it->second.tex;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = nullptr;
    if (s) {
        // The picture is fully opaque; an item's transparency comes from the alpha given to
        // texture.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, base.r, base.g, base.b, 255));
        // The border is the base colour at half brightness.
        Uint32 edge = SDL_MapRGBA(s->format, static_cast<Uint8>(base.r / 2), static_cast<Uint8>(base.g / 2),
                                  static_cast<Uint8>(base.b / 2), 255);
        SDL_Rect sides[4] = {{0, 0, w, 1}, {0, h - 1, w, 1}, {0, 0, 1, h}, {w - 1, 0, 1, h}};
        for (const SDL_Rect& r : sides) SDL_FillRect(s, &r, edge);
        Color4B ink = inkOn(base, 255);
        SDL_Color c{ink.r, ink.g, ink.b, 255};
        if (second.empty()) {
            // The name sits small in the top-left corner, so titles and texts drawn on
            // the box stay readable.
            int px = static_cast<int>(std::lround(std::min(12.0f * placeholderScale_, h * 0.45f)));
            // The margin shrinks with the box: 2 pixels at width 40, and no more than 3 from width
            // 60 up.
            int pad = std::min(3, w / 20);
            blitText(s, label, px, c, pad + 1, w - pad - 1, pad, false);
        } else {
            int px = static_cast<int>(std::lround(std::min(16.0f * placeholderScale_, h * 0.4f)));
            // The two lines sit on either side of the middle: with h 50 and px 16 the first starts
            // at 25 - 19 = 6 and the second at 25.
            blitText(s, label, px, c, 1, w - 1, h / 2 - px * 6 / 5, true);
            blitText(s, second, px, c, 1, w - 1, h / 2, true);
        }
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    }
    // Room is made before the new key is added, so the entry dropped cannot be the one about to be
    // returned.
    if (boxes_.size() >= kMaxBoxes) {
        auto old = boxes_.find(boxAge_.back());
        if (old != boxes_.end()) {
            if (old->second.tex) SDL_DestroyTexture(old->second.tex);
            boxes_.erase(old);
        }
        boxAge_.pop_back();
    }
    boxAge_.push_front(k);
    // Stored even when tex is null. drawPlaceholder then draws that box directly each time.
    boxes_.emplace(k, Text{tex, w, h, boxAge_.begin()});
    return tex;
}

// Stands in for a picture that cannot be shown. The colour depends on the art name, or on the
// label without one, so the same missing picture has the same colour wherever it appears.
void Painter::drawPlaceholder(const DrawItem& d, const std::string& label, const std::string& second) {
    if (d.color.a == 0) return;
    Color4B base = render::placeholderColor(d.art.empty() ? label : d.art);
    Quad q = toOutput(d, d.local);
    const AffineTransform& t = d.toDesign;
    // These are the lengths of the transformed x and y units, so they hold under rotation as well:
    // a 0 and b 2 still give a factor of 2.
    float sx = scale_ * std::sqrt(t.a * t.a + t.b * t.b), sy = scale_ * std::sqrt(t.c * t.c + t.d * t.d);
    int w = static_cast<int>(std::lround(d.local.size.width * sx));
    int h = static_cast<int>(std::lround(d.local.size.height * sy));
    if (w <= 0 || h <= 0) return;
    // placeholderTexture reads this for its letter size, so it has to be set before that call.
    placeholderScale_ = std::min(sx, sy);
    // A cached picture of the box with its name: one copy per box instead of a
    // fill, an outline and a text (far quicker on the software renderer).
    SDL_Texture* tex =
        w * h <= kMaxBoxPixels ? placeholderTexture(d.art, base, label, second, w, h) : nullptr;
    if (tex) {
        // An opaque upright box can simply overwrite what is below it. With a lower alpha,
        // blending is needed for the transparency to show. The texture is shared by items of the
        // same look, so the mode is chosen for each draw.
        SDL_SetTextureBlendMode(tex,
                                d.color.a == 255 && q.axisAligned ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        texture(q, tex, SDL_FRect{0, 0, 1, 1}, false, false, d.color);
        return;
    }
    // Huge boxes: drawn directly.
    Color4B fillC(static_cast<uint8_t>(base.r * d.color.r / 255),
                  static_cast<uint8_t>(base.g * d.color.g / 255),
                  static_cast<uint8_t>(base.b * d.color.b / 255), d.color.a);
    // Nothing tints a plain fill, so the item's colour was multiplied in by hand: 200 with a tint
    // of 128 gives 200 * 128 / 255 = 100.
    fill(q, fillC);
    outline(q, Color4B(static_cast<uint8_t>(fillC.r / 2), static_cast<uint8_t>(fillC.g / 2),
                       static_cast<uint8_t>(fillC.b / 2), d.color.a));
    // Chosen from the tinted colour, since that is what the letters stand on.
    Color4B ink = inkOn(fillC, d.color.a);
    // In local units, unlike the pixel sizes in placeholderTexture, because drawText applies the
    // scale itself.
    float size = std::min(second.empty() ? 12.0f : 16.0f, d.local.size.height * 0.4f);
    DrawItem corner = d;
    // Insets the box by 3 at the left, right and top. The lower edge stays, so only the height
    // shrinks for the top margin.
    corner.local = Rect(d.local.origin.x + 3, d.local.origin.y, std::max(0.0f, d.local.size.width - 6),
                        d.local.size.height - 3);
    drawText(corner, second.empty() ? label : label + " " + second, size, Align::Start, Align::End, ink);
}

void Painter::drawImage(const DrawItem& d) {
    int w = 0, h = 0;
    SDL_Texture* tex = d.artMissing ? nullptr : image(d.art, &w, &h);
    // Covers art marked as missing, files that failed to load and pictures without a size.
    if (!tex || w <= 0 || h <= 0) {
        drawPlaceholder(d, d.label, "");
        return;
    }
    SDL_FRect uv{0, 0, 1, 1};
    // The source rectangle is in picture pixels, and an empty one means the whole picture. For a
    // picture 64 wide, x 32 and width 16 become 0.5 and 0.25.
    if (d.source.size.width > 0 && d.source.size.height > 0) {
        uv = SDL_FRect{d.source.origin.x / static_cast<float>(w), d.source.origin.y / static_cast<float>(h),
                       d.source.size.width / static_cast<float>(w),
                       d.source.size.height / static_cast<float>(h)};
    }
    // Narrows the part further, sideways only: shares 0 to 0.5 of a part from 0.5 to 0.75 leave
    // 0.5 to 0.625.
    float u0 = uv.x + uv.w * d.sourceShareX0, u1 = uv.x + uv.w * d.sourceShareX1;
    uv.x = u0;
    uv.w = u1 - u0;
    texture(toOutput(d, d.local), tex, uv, d.flipX, d.flipY, d.color);
}

void Painter::paint(const render::DrawList& list, const SDL_Rect& viewport, float scale) {
    // toOutput, setClip and drawText read these three members, so they must be set before the
    // first item.
    viewport_ = viewport;
    scale_ = scale;
    designHeight_ = list.designSize.height;
    // Applies to fills and lines. Textures carry their own blend mode, set when they are created
    // or drawn.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& d : list.items) {
        setClip(d);
        switch (d.kind) {
            case DrawKind::Box:
                fill(toOutput(d, d.local), d.color);
                break;
            case DrawKind::Image:
                drawImage(d);
                break;
            case DrawKind::Text:
                // Tries the bitmap font, then the atlas, then the TrueType face. A way that is not
                // named for the item, or that returns false, passes on to the next.
                if ((d.font.empty() || !drawBitmapText(d)) && (d.atlas.empty() || !drawAtlasText(d)))
                    drawText(d, d.text, d.fontSize, d.hAlign, d.vAlign, d.color);
                break;
            case DrawKind::Armature:
                // A figure whose bones show real pictures is drawn by them alone.
                if (d.artMissing) drawPlaceholder(d, d.label, d.text);
                break;
        }
    }
    // Removes the last item's clip so that later drawing with this renderer is not cut.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// ---- off-screen -------------------------------------------------------------------

SDL_Surface* renderToSurface(const render::DrawList& list, float scale) {
    // Draws the list into a new surface without a window. The caller owns the result and frees it
    // with SDL_FreeSurface; null means failure, already logged.
    int w = static_cast<int>(std::lround(list.designSize.width * scale));
    int h = static_cast<int>(std::lround(list.designSize.height * scale));
    // Refuses empty and very large pictures before any memory is requested.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        logf(LogLevel::Warning, "render: no picture of size %dx%d", w, h);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logf(LogLevel::Warning, "render: no off-screen surface (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        logf(LogLevel::Warning, "render: no software renderer (%s)", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // A fresh surface is transparent, so it is filled with opaque black as the background.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    {
        // The inner block ends the painter's life before SDL_DestroyRenderer, because its cached
        // textures belong to this renderer.
        Painter painter(r);
        painter.paint(list, SDL_Rect{0, 0, w, h}, scale);
    }
    SDL_DestroyRenderer(r);
    return surface;
}

bool savePng(SDL_Surface* surface, const std::string& path) {
    // Lets renderToPng pass on a failed render without a check of its own; the cause is already
    // logged.
    if (!surface) return false;
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        logf(LogLevel::Warning, "screenshot: cannot write %s (%s)", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool isTextDumpName(const std::string& path) {
    // Needs at least one character before the ending, and the match is case-sensitive: a.txt
    // passes, .txt and a.TXT do not.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
}

bool writeDrawListDump(const render::DrawList& list, const std::string& path) {
    std::string text = render::dumpDrawList(list);
    FILE* f = std::fopen(path.c_str(), "w");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered text may reach the disk only on closing, so a full disk can show up here after
    // fwrite has succeeded.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) logf(LogLevel::Warning, "screenshot: cannot write %s", path.c_str());
    return ok;
}

bool renderToPng(const render::DrawList& list, const std::string& path) {
    // The file name decides the format: a .txt name gets the draw list as text and needs no
    // renderer, any other name gets a PNG.
    if (isTextDumpName(path)) return writeDrawListDump(list, path);
    SDL_Surface* s = renderToSurface(list);
    bool ok = savePng(s, path);
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine::sdl
