/*
 * Advances the game one frame at a time through drawScene, which mainLoop calls with a
 * clock-derived step and other hosts can call directly. A requested scene waits, retained, in
 * nextScene_ until the next frame opens, and an end requested during a frame is carried out after
 * that frame's last step. Only the posted queue has a mutex and only the frame counter is atomic,
 * so the remaining state belongs to the thread that runs the frames.
 */
#include "engine/director/director.h"

#include <algorithm>
#include <chrono>

#include "engine/base/log.h"
#include "engine/director/gl_view.h"
#include "engine/platform/main_queue.h"
#include "engine/scene/scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit may reach it from their destructors.
    static Director* d = new Director();
    return d;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || nextScene_) {
        replaceScene(scene);
        return;
    }
    assignRetained(nextScene_, scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    assignRetained(nextScene_, scene);
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    // Needs a waiting scene, which drawScene checks. Clearing the slot before the callbacks lets a
    // replaceScene made in onExit or onEnter queue for the following frame.
    nextScene_ = nullptr;
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
    }
    runningScene_ = next;  // the retain taken in runWithScene moves here
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

void Director::end() {
    endRequested_ = true;
    if (!inFrame_) purge();
}

void Director::dropScenes() {
    safeRelease(nextScene_);
    if (runningScene_) {
        Scene* s = runningScene_;
        // The pointer is cleared first, so getRunningScene returns null while the scene's exit
        // callbacks run.
        runningScene_ = nullptr;
        s->onExit();
        s->cleanup();
        s->release();
    }
}

void Director::purge() {
    if (ended_) return;
    // Set before the scenes are dropped, so an end() called from onExit returns here at once
    // instead of purging twice.
    ended_ = true;
    dropScenes();
    if (view_) view_->end();
    AutoreleasePool::instance().drain();
}

void Director::setOpenGLView(GLView* view) {
    assignRetained(view_, view);
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size::ZERO;
}
Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size::ZERO;
}
Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setAnimationInterval(double seconds) {
    // Zero must not get through: Runner::advance adds this interval until its time is reached and
    // would never finish.
    if (seconds > 0) interval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    resetDelta_ = true;
}

void Director::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
}

float Director::computeDeltaTime(double now) {
    // With lastTime_ at 10.0, a reading of 10.1 gives 0.1, 10.4 is cut to 0.25 and 9.9 gives 0.
    float dt = 0;
    // A clock that steps back gives 0, never a negative step.
    if (!resetDelta_) dt = static_cast<float>(std::clamp(now - lastTime_, 0.0, double(kMaxDeltaTime)));
    resetDelta_ = false;
    lastTime_ = now;
    return dt;
}

bool Director::mainLoop() {
    if (ended_) return false;
    double now =
        clock_ ? clock_()
               : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (!animating_) return false;
    drawScene(computeDeltaTime(now));
    return true;
}

void Director::postInput(std::function<void()> event) {
    if (event) input_.push_back(std::move(event));
}

void Director::post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard<std::mutex> lock(postedMutex_);
    // The frame number is read under the lock, so the stamps in the queue never decrease from
    // front to back.
    posted_.push_back({frames_.load(), std::move(callback)});
}

void Director::runPosted() {
    const uint64_t current = frames_.load();
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(postedMutex_);
            // A callback stamped 5 runs in frame 6, while one posted during frame 6 is stamped 6
            // and stays. As stamps are in order, the first one too new ends the search.
            if (posted_.empty() || posted_.front().frame >= current) break;
            fn = std::move(posted_.front().fn);
            posted_.pop_front();
        }
        // Called with the mutex released, so the callback can itself post without deadlocking.
        fn();
    }
}

void Director::drawScene(float dt) {
    // A drawScene called from inside a frame does nothing, which keeps the steps from nesting.
    if (ended_ || inFrame_) return;
    inFrame_ = true;
    frames_.fetch_add(1);
    if (dt < 0) dt = 0;
    lastDt_ = dt;
    if (nextScene_) setNextScene();

    // 1. input
    if (inputHook_) inputHook_();
    // The frame's input leaves input_ (which hears the next) for a queue kept from frame to
    // frame: a local one would be made and freed every frame.
    inputRunning_.swap(input_);
    for (auto& e : inputRunning_) e();
    inputRunning_.clear();
    // 2. posted callbacks
    runPosted();
    // Read after input and posted callbacks, so a time scale they change applies to this frame; a
    // change made by an action or timer waits for the next.
    const float scaled = dt * scheduler_.getTimeScale();
    // 3. actions
    actionManager_.update(scaled);
    // 4. armatures
    if (armatureStep_) armatureStep_(scaled);
    // 5. timers
    scheduler_.update(scaled);
    // 6. render
    if (renderHook_ && runningScene_) renderHook_(runningScene_);
    // 7. autorelease drain
    AutoreleasePool::instance().drain();
    inFrame_ = false;
    if (endRequested_) purge();
}

void Director::reset() {
    // Scenes go first, so timers, actions or listeners added by their exit callbacks are removed
    // too. The view, clock, interval and frame count are kept.
    dropScenes();
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    dispatcher_.removeAllEventListeners();
    scheduler_.setTimeScale(1.0f);
    inputHook_ = nullptr;
    input_.clear();
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.clear();
    }
    armatureStep_ = nullptr;
    renderHook_ = nullptr;
    AutoreleasePool::instance().drain();
    endRequested_ = ended_ = false;
    animating_ = true;
    resetDelta_ = true;
}

}  // namespace engine
