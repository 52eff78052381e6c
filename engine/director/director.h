#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/action/action_manager.h"
#include "engine/base/geometry.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/texture.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

class GLView;
class Scene;

// Runs the frames. One frame (drawScene) does, in this order:
//   0. the scene change asked for since the last frame (runWithScene, replaceScene);
//   1. input: the input hook (a window backend pumps its events there), then the
//      queued input events (postInput);
//   2. posted callbacks (post / runOnNextFrame) made before this frame began;
//   3. actions;
//   4. armatures (the hook set by setArmatureStep);
//   5. timers (by priority, then creation);
//   6. render (the hook set by setRenderHook);
//   7. the autorelease pool is drained.
// Steps 3 to 5 get the frame's dt times the scheduler's time scale.
class Director {
public:
    enum class Projection { _2D, _3D, CUSTOM, DEFAULT = _3D };

    static Director* getInstance();

    // -- scenes ---------------------------------------------------------------------
    // The scene enters at the start of the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // Ends the run: at the end of the current frame (or now, between frames) the
    // running scene leaves and is cleaned up and the view is closed.
    void end();
    bool isEndRequested() const { return endRequested_; }
    bool hasEnded() const { return ended_; }

    // -- display ----------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The design resolution size (zero without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setProjection(Projection p) { projection_ = p; }
    Projection getProjection() const { return projection_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // -- frames -----------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    // Background and foreground: a stopped director draws no frames in mainLoop;
    // restarting resets the frame clock so the next dt does not include the pause.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // One frame with the given (unscaled) dt.
    void drawScene(float dt);
    // For real-time hosts: one frame with the dt from the clock, unless stopped.
    // Returns whether a frame ran.
    bool mainLoop();
    // dt since the previous call: monotonic, never negative, at most 0.25 s, and 0
    // on the first call after a (re)start.
    float computeDeltaTime(double nowSeconds);
    static constexpr float kMaxDeltaTime = 0.25f;
    // Seconds from a monotonic clock; tests replace it. Empty restores the steady clock.
    void setClock(std::function<double()> clock);
    uint64_t getTotalFrames() const { return frames_.load(); }
    float getDeltaTime() const { return lastDt_; }
    bool isInFrame() const { return inFrame_; }

    // -- seams ------------------------------------------------------------------------
    void setInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
    // An input event to deliver in the input step of the next frame.
    void postInput(std::function<void()> event);
    // A callback for the next frame's posted step (finished loads, answers from the
    // Java side). Safe from any thread. A post made during a frame runs on the next one.
    void post(std::function<void()> callback);
    void setArmatureStep(std::function<void(float dt)> step) { armatureStep_ = std::move(step); }
    void setRenderHook(std::function<void(Scene*)> hook) { renderHook_ = std::move(hook); }

    TextureCache* getTextureCache() const { return TextureCache::getInstance(); }
    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }

    // Drops the scene, every timer, action, listener, hook and posted callback, and
    // drains the pool: a clean director for the next run (benchmarks, tests).
    void reset();

private:
    Director() = default;
    void setNextScene();
    // Lets go of the scene waiting to run and exits and releases the running one.
    void dropScenes();
    void purge();
    void runPosted();

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher dispatcher_;
    GLView* view_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Projection projection_ = Projection::DEFAULT;
    bool displayStats_ = false;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool resetDelta_ = true;
    double lastTime_ = 0;
    float lastDt_ = 0;
    std::function<double()> clock_;
    std::atomic<uint64_t> frames_{0};
    bool inFrame_ = false;
    bool endRequested_ = false;
    bool ended_ = false;

    std::function<void()> inputHook_;
    std::deque<std::function<void()>> input_;
    std::deque<std::function<void()>> inputRunning_;  // this frame's input, run out of input_
    struct Posted {
        uint64_t frame;
        std::function<void()> fn;
    };
    std::mutex postedMutex_;
    std::deque<Posted> posted_;
    std::function<void(float)> armatureStep_;
    std::function<void(Scene*)> renderHook_;
};

// Runs the callback in the posted step of the next frame.
inline void runOnNextFrame(std::function<void()> callback) {
    Director::getInstance()->post(std::move(callback));
}

}  // namespace engine
