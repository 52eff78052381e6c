#pragma once

// How the host runs frames: headless (fixed 1/60 s steps, no window, no real time)
// or in a window. The game is the same either way.

#include <memory>
#include <string>

namespace host {

class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    virtual const char* name() const = 0;
    // Before the launch: makes the director's views this backend's own. False when
    // the backend cannot run (the message is already printed).
    virtual bool open() = 0;
    // One frame. False once the player has closed the window.
    virtual bool frame() = 0;
    // After the last frame.
    virtual void close() {}
    // A scripted touch (kind 0 down, 1 move, 2 up) at a game point. The window
    // backend turns it into a mouse event at the window point that shows it, so it
    // travels the player's path (letterbox included); false: deliver it directly.
    virtual bool injectTouch(int kind, float x, float y) {
        (void)kind, (void)x, (void)y;
        return false;
    }
    // The exit code when open() failed: 2 when there is no display to open a window on.
    virtual int openFailureCode() const { return 1; }
    // After close(): false when --screenshot asked for a file that was not written.
    virtual bool screenshotWritten() const { return true; }
};

// What the window backend is asked for on the command line.
struct WindowSettings {
    int width = 0, height = 0;  // 0: the size the game asks for
    bool mute = false;          // no audio device
    bool fullscreen = false;
    std::string screenshot;  // "FILE[@FRAME]", empty for none
    std::string icon;        // the window icon's PNG, empty for none
};

// screenshot: "FILE[@FRAME]" rendered off-screen (needs the SDL build), empty for none.
std::unique_ptr<FrameBackend> makeHeadlessBackend(const std::string& screenshot = "");
// The window backend, or null in a build without one.
std::unique_ptr<FrameBackend> makeWindowBackend(const WindowSettings& settings);

}  // namespace host
