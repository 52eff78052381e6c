#include "host/backend.h"

#if defined(ZAVEL_HAVE_SDL_BACKEND) && __has_include("engine/sdl/window.h")
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game_manager.h"
#include "core/singleton.h"
#include "engine/sdl/window.h"
#include "services/sound_manager.h"

namespace host {

namespace {

// The SDL window: its own view factory, real-time frames paced to the frame
// interval, Escape as the back key, the close button ends the run.
class WindowBackend : public FrameBackend {
public:
    explicit WindowBackend(const WindowSettings& settings) : settings_(settings) {}
    const char* name() const override { return "window"; }
    bool open() override {
        std::string why;
        if (!engine::sdl::displayAvailable(&why)) {
            std::fprintf(stderr, "zavel: no display to open a window on (%s); run with --headless\n",
                         why.c_str());
            noDisplay_ = true;
            return false;
        }
        engine::sdl::WindowOptions options;
        options.width = settings_.width;
        options.height = settings_.height;
        options.mute = settings_.mute;
        options.fullscreen = settings_.fullscreen;
        options.screenshot = settings_.screenshot;
        // Tests and checks that script a window run ask for game time by the frame.
        const char* fixed = std::getenv("ZAVEL_FIXED_STEP");
        options.fixedStep = fixed != nullptr && *fixed != '\0' && std::strcmp(fixed, "0") != 0;
        options.icon = settings_.icon;
        if (!window_.open(options)) {
            std::fprintf(stderr, "zavel: the window did not open\n");
            return false;
        }
        // Losing focus pauses the music of a running battle only; the battle itself
        // pauses through the game's back-key path, never behind the player's back.
        window_.setFocusHandler([this](bool focused) { onFocus(focused); });
        return true;
    }
    bool frame() override { return window_.frame(); }
    void close() override { window_.close(); }
    bool injectTouch(int kind, float x, float y) override {
        using Phase = engine::sdl::Window::MousePhase;
        Phase phase = kind == 0 ? Phase::Down : kind == 1 ? Phase::Move : Phase::Up;
        return window_.pushMouse(phase, engine::Vec2(x, y));
    }
    int openFailureCode() const override { return noDisplay_ ? 2 : 1; }
    bool screenshotWritten() const override { return !window_.screenshotMissing(); }

private:
    void onFocus(bool focused) {
        SoundManager* sound = Singleton<SoundManager>::GetSingleton();
        if (!focused) {
            if (Singleton<GameManager>::GetSingleton()->isBattle() && sound->isMusicPlaying()) {
                sound->pauseMusic();
                musicPausedByFocus_ = true;
            }
        } else if (musicPausedByFocus_) {
            musicPausedByFocus_ = false;
            sound->resumeMusic();
        }
    }

    WindowSettings settings_;
    bool musicPausedByFocus_ = false;
    bool noDisplay_ = false;
    engine::sdl::Window window_;
};

}  // namespace

std::unique_ptr<FrameBackend> makeWindowBackend(const WindowSettings& settings) {
    return std::make_unique<WindowBackend>(settings);
}

}  // namespace host

#else

namespace host {

// A build without SDL2 has no window.
std::unique_ptr<FrameBackend> makeWindowBackend(const WindowSettings& settings) {
    (void)settings;
    return nullptr;
}

}  // namespace host

#endif
