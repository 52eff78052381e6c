#pragma once
// The desktop window: an SDL2 window that shows the running scene letterboxed
// to the design resolution (the show-all policy), takes the left mouse button
// as touch 0, Escape as the back key and typed text for the attached text
// field, plays sound through SDL_mixer and takes screenshots.
//
// Typical host:
//   engine::sdl::Window window;
//   if (!engine::sdl::displayAvailable(&why)) { ...print, exit 2... }
//   window.open(options);           // before the launch: views become windows
//   app.launch();
//   while (window.frame()) {}       // false once the player closed the window
//   ...confirmed quit...
//   window.close();                 // writes the last-frame screenshot
//
// Minimising the window sends the application to the background (its handler
// stops the frame animation) and restoring it brings it back.
//
// Keys: Escape (and the Android back key) is the back key; F11 toggles
// fullscreen; F12 writes a screenshot into the writable folder's "screenshots/".

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace engine::sdl {

class Painter;
class WindowView;

struct WindowOptions {
    // The window's size in screen points; 0 takes the size the game asks for
    // (its view rectangle: the design size).
    int width = 0, height = 0;
    // Fullscreen on the desktop's resolution. With a size above, the game adapts
    // to that size and is shown letterboxed; without one it adapts to the screen.
    bool fullscreen = false;
    // No audio device is opened; the game runs silent (one log line).
    bool mute = false;
    // "FILE" or "FILE@FRAME" (see parseScreenshotArg); empty: none.
    std::string screenshot;
    // Frames are paced to the director's frame interval (1/60 s by default).
    bool pace = true;
    // Every frame advances the game by exactly the frame interval, whatever time
    // really passed (as a headless run does), so a scripted window run plays the
    // same on a busy machine.
    bool fixedStep = false;
    // A PNG shown as the window's icon (title bar, task switcher); empty or unreadable: none.
    std::string icon;
};

// Parses "FILE[@FRAME]": the PNG to write and the frame after which to write it
// (0: the last frame). False for an empty file name or a frame that is not a
// whole number above 0.
inline bool parseScreenshotArg(const std::string& arg, std::string* file, long* frame) {
    return render::parseScreenshotSpec(arg, file, frame);
}

// Whether a window can open here (SDL's video starts). *why gets the reason
// when not. Leaves SDL's video running when it can.
bool displayAvailable(std::string* why = nullptr);

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL's video (and audio unless muted), makes the director's views
    // windows (GLView::createWithRect opens the window), installs the director's
    // input and render hooks and the text field's keyboard hook. False with one
    // log line when SDL's video does not start.
    bool open(const WindowOptions& options);
    // One real-time frame (Director::mainLoop: monotonic dt, at most 0.25 s, reset
    // when the frame animation restarts), paced to the frame interval. False once
    // the window's close button was pressed (or SDL_QUIT came): the host then takes
    // the confirmed-quit path.
    bool frame();
    // Writes the pending last-frame screenshot, removes the hooks and closes the
    // window, the audio device and SDL. Safe to call twice.
    void close();

    // Writes what the window shows now (the whole frame, borders included) as a PNG;
    // a ".txt" name gets the frame's draw list as text.
    bool saveScreenshot(const std::string& path);
    // The close button's seam; by default frame() just returns false.
    void setCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }
    // Focus changes; by default focus loss pauses playing music and focus gain
    // resumes what it paused.
    void setFocusHandler(std::function<void(bool focused)> handler) { onFocus_ = std::move(handler); }

    // True when the options asked for a screenshot and it has not been written (yet,
    // or because writing it failed).
    bool screenshotMissing() const { return !shotFile_.empty() && !shotWritten_; }
    bool isOpen() const { return opened_; }
    bool closeRequested() const { return closeRequested_; }
    long framesDrawn() const { return frames_; }
    SDL_Window* sdlWindow() const { return window_; }
    // The last frame's draw list.
    const render::DrawList& lastDrawList() const { return last_; }
    bool isFullscreen() const;
    void toggleFullscreen();
    // Window points to design coordinates (through the letterbox and high-DPI scale), and back.
    Vec2 windowToDesign(int x, int y) const;
    Vec2 designToWindow(const Vec2& designPoint) const;
    // Queues a left-button mouse event at the window point that shows the design
    // point, as a player's click there would be: it goes through the same mapping
    // in the next frame's input step (scripted play in the window). False when
    // there is no window.
    enum class MousePhase { Down, Move, Up };
    bool pushMouse(MousePhase phase, const Vec2& designPoint);
    // The frame size in pixels (the drawable, which is larger than the window on high-DPI screens).
    void updateFrameSize();

    // Used by the view factory.
    WindowView* createView(const std::string& name, const Rect& rect);
    void viewGone(WindowView* view);

private:
    void pumpEvents();
    void handle(const SDL_Event& e);
    void draw(Scene* scene);
    void paintLast();
    bool readPixels(const std::string& path);
    void f12Screenshot();
    void defaultFocus(bool focused);

    WindowOptions options_;
    bool opened_ = false;
    bool videoStarted_ = false;
    bool closeRequested_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    WindowView* view_ = nullptr;
    long frames_ = 0;
    bool touchDown_ = false;
    bool musicPausedByFocus_ = false;
    bool fullscreenAtFirstFrame_ = false;
    bool minimized_ = false;
    std::string shotFile_;
    long shotFrame_ = 0;
    bool shotDone_ = false;
    bool shotWritten_ = false;
    int f12Count_ = 0;
    double nextFrameAt_ = 0;
    double fixedNow_ = 0;  // the director's clock on a fixed step
    render::DrawList last_;
    std::function<void()> onClose_;
    std::function<void(bool)> onFocus_;
};

// Opens a window, launches the application and runs until the window closes,
// the director ends or `frames` frames have run (0: no limit); then ends the
// director and closes the window. Returns 0, 1 when the launch fails, 2 when
// there is no display.
int runWindowed(Application& app, const WindowOptions& options, long frames = 0);

// Headless screenshots: keeps each frame's draw list (through the director's
// render hook) and renders it off-screen at the design size, after frame
// `frame` or, with 0, at finish(). A ".txt" file gets the draw list as text.
class HeadlessScreenshot {
public:
    // spec: "FILE[@FRAME]"; check ok() for a parse failure.
    explicit HeadlessScreenshot(const std::string& spec);
    ~HeadlessScreenshot();
    HeadlessScreenshot(const HeadlessScreenshot&) = delete;
    HeadlessScreenshot& operator=(const HeadlessScreenshot&) = delete;
    bool ok() const { return ok_; }
    // Writes the last frame unless written already; true when the file was written.
    bool finish();
    bool written() const { return written_; }

private:
    bool write();
    bool ok_ = false;
    bool written_ = false;
    bool failed_ = false;
    std::string file_;
    long frame_ = 0;
    long frames_ = 0;
    render::DrawList last_;
};

}  // namespace engine::sdl
