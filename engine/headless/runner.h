#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/geometry.h"

namespace engine {
class Application;
namespace headless {

// Drives the director frame by frame without a window or real time. Input goes
// through the real dispatcher, in the input step of the frame it triggers. The
// same calls give the same frames.
class Runner {
public:
    // Makes sure the director has a view (a headless 1280 x 720 one with that
    // design resolution, show-all) so scenes have a size.
    Runner();

    // One frame. dt below 0 means the director's frame interval (1/60 s by default).
    void step(float dt = -1);
    void steps(int frames, float dt = -1);
    // Frames of the frame interval until at least `seconds` have passed; returns how many.
    int advance(double seconds);
    // Steps until pred() holds (checked before each frame), at most maxFrames frames.
    // Returns whether it held.
    bool runUntil(const std::function<bool()>& pred, int maxFrames);

    // Each runs one frame with the touch delivered in its input step.
    // touchDown returns whether a listener claimed the touch.
    bool touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    void touchCancel(const Vec2& point, int id = 0);
    // Down, then up at the same point: two frames.
    bool tap(const Vec2& point, int id = 0);
    // The back key (Escape on the desktop) pressed and released in one frame.
    void pressBack();

    uint64_t frames() const { return frames_; }
    double elapsed() const { return elapsed_; }

private:
    float frameDt(float dt) const;
    uint64_t frames_ = 0;
    double elapsed_ = 0;
};

// Launches the application headless and runs `frames` frames (fewer when the
// director is ended). Returns 0, or 1 when the launch fails.
int runApplication(Application& app, int frames);

}  // namespace headless
}  // namespace engine
