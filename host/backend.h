#pragma once

// How the host runs frames: headless (fixed 1/60 s steps, no window, no real time)
// or in a window. The game is the same either way.

#include <memory>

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
};

// What the window backend is asked for on the command line.
struct WindowSettings {
    int width = 0, height = 0;  // 0: the size the game asks for
    bool mute = false;          // no audio device
};

std::unique_ptr<FrameBackend> makeHeadlessBackend();
// The window backend, or null in a build without one.
std::unique_ptr<FrameBackend> makeWindowBackend(const WindowSettings& settings);

}  // namespace host
