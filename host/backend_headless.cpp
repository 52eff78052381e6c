/*
 * Advances the director by its own animation interval on each frame instead of reading a clock.
 * open() installs silent audio and, when a screenshot is asked for, an off-screen camera. frame()
 * then draws one step per call, and close() finishes the picture, so screenshotWritten() has its
 * final answer only after close().
 */
#include <cstdio>
#include <memory>
#include <string>

#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "host/backend.h"

#if defined(ZAVEL_HAVE_SDL_BACKEND) && __has_include("engine/sdl/window.h")
#include "engine/sdl/window.h"
#define ZAVEL_HEADLESS_SCREENSHOTS 1
#endif

namespace host {

namespace {

class HeadlessBackend : public FrameBackend {
public:
    explicit HeadlessBackend(std::string screenshot) : screenshot_(std::move(screenshot)) {}
    const char* name() const override { return "headless"; }
    bool open() override {
        // Nothing is heard headless, and a recording of every sound would grow with the run.
        engine::audio::setBackend(std::make_unique<engine::audio::QuietAudio>());
        if (screenshot_.empty()) return true;
#ifdef ZAVEL_HEADLESS_SCREENSHOTS
        // Renders the same draw list as the window, into an off-screen surface.
        camera_ = std::make_unique<engine::sdl::HeadlessScreenshot>(screenshot_);
        return camera_->ok();
#else
        std::fprintf(stderr, "zavel: --screenshot needs a build with SDL2\n");
        return false;
#endif
    }
    bool frame() override {
        engine::Director* d = engine::Director::getInstance();
        d->drawScene(static_cast<float>(d->getAnimationInterval()));
        // There is no window to close, so the run ends through the director, the frame limit or a
        // signal.
        return true;
    }
    void close() override {
#ifdef ZAVEL_HEADLESS_SCREENSHOTS
        // The result is kept in shotWritten_ because the camera is destroyed next, while the host
        // asks screenshotWritten() after close().
        if (camera_) shotWritten_ = camera_->finish();
        camera_.reset();
#endif
    }

    bool screenshotWritten() const override {
        return screenshot_.empty() || shotWritten_;
    }

private:
    std::string screenshot_;
    bool shotWritten_ = false;
#ifdef ZAVEL_HEADLESS_SCREENSHOTS
    std::unique_ptr<engine::sdl::HeadlessScreenshot> camera_;
#endif
};

}  // namespace

std::unique_ptr<FrameBackend> makeHeadlessBackend(const std::string& screenshot) {
    return std::make_unique<HeadlessBackend>(screenshot);
}

}  // namespace host
