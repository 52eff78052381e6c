/*
 * Gives the tests a scripted app, a log recorder and a pixel reader, so that what was drawn or
 * logged can be checked without a screen or speakers. TestApp builds its scene on the shared
 * Director, which outlives the app, so tests reset the Director themselves. LogCapture takes over
 * the global log sink for its own lifetime. Picture and rgba pack colours the same way, so their
 * results compare directly.
 */
#pragma once

// A small application for the window tests: a 1280 x 720 design area (show-all)
// with a backdrop, a button and a clipping panel, on SDL's dummy drivers so no
// real window or sound device is needed.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/ui/art_catalog.h"
#include "engine/ui/button.h"
#include "engine/ui/texture_source.h"

namespace sdl_test {

using namespace engine;

inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The process id keeps test programs running side by side off each other's files. An empty TMPDIR
// counts as unset and gives /tmp.
inline std::string tempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zavel_sdl_" + std::to_string(getpid()) + "_" + name;
}

// The sink holds a pointer to this object, and the destructor clears the sink instead of restoring
// an earlier one, so keep one capture alive at a time.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    int count(const std::string& part) const {
        int n = 0;
        // Adds one per matching line, however often the text occurs in it.
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

class TestApp : public Application {
public:
    ui::Button* button = nullptr;
    int taps = 0;
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        // A view left by an earlier launch is reused; only the design size is set again.
        if (!d->getOpenGLView())
            d->setOpenGLView(GLView::createWithRect("Zavel", Rect(0, 0, 1280, 720), 1.0f));
        d->getOpenGLView()->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);
        ui::installTextureStore();
        ui::ArtCatalog::instance().setEntry("gui/test/btn_ok.png", 200, 80);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255), 1280, 720));
        button = ui::Button::create("gui/test/btn_ok.png", "gui/test/btn_ok_down.png");
        button->setName("btn_ok");
        button->setPosition(Vec2(200, 100));  // covers 100..300 x 60..140
        button->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType t) {
            if (t == ui::Widget::TouchEventType::ENDED) ++taps;
        });
        scene->addChild(button);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

// Reads a PNG; checks and counts colours.
struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            // Converting to RGBA32 fixes the byte order as R, G, B, A on every platform, which
            // at() relies on.
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    // Takes ownership: the destructor frees the surface, hence no copying.
    explicit Picture(SDL_Surface* owned) : s(owned) {}
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return s != nullptr; }
    int w() const { return s ? s->w : 0; }
    int h() const { return s ? s->h : 0; }
    // Pixel at x, y from the top-left: 0xRRGGBBAA.
    uint32_t at(int x, int y) const {
        // Rows are pitch bytes apart, which may exceed 4 * w. Nothing is range-checked, so call
        // this only when ok() and inside the picture.
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    bool allOneColour() const {
        uint32_t first = at(0, 0);
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x)
                if (at(x, y) != first) return false;
        return true;
    }
};

inline uint32_t rgba(const Color4B& c) {
    return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a;
}

}  // namespace sdl_test
