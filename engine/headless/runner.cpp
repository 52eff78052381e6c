/*
 * Drives the shared Director synchronously: each input helper queues a closure with postInput and
 * then steps one frame, whose input step delivers it to the event dispatcher. The frame and time
 * totals belong to the Runner, while scenes, timers and the view live in the Director and carry
 * over between runners.
 */
#include "engine/headless/runner.h"

#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/input/event_dispatcher.h"

namespace engine::headless {

namespace {
void ensureView() {
    Director* d = Director::getInstance();
    // A view already installed, for instance by the application's launch handler, is left as it
    // is.
    if (d->getOpenGLView()) return;
    GLView* v = GLView::createWithRect("headless", Rect(0, 0, 1280, 720), 1.0f);
    v->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(v);
}
}  // namespace

Runner::Runner() {
    ensureView();
}

float Runner::frameDt(float dt) const {
    // Only a negative dt selects the interval; 0 passes through and gives a frame in which no time
    // elapses.
    return dt < 0 ? static_cast<float>(Director::getInstance()->getAnimationInterval()) : dt;
}

void Runner::step(float dt) {
    float d = frameDt(dt);
    Director::getInstance()->drawScene(d);
    ++frames_;
    elapsed_ += d;
}

void Runner::steps(int n, float dt) {
    for (int i = 0; i < n; ++i) step(dt);
}

int Runner::advance(double seconds) {
    const double interval = Director::getInstance()->getAnimationInterval();
    int n = 0;
    double done = 0;
    // The small tolerance keeps a rounding shortfall in the sum from costing an extra frame. At
    // the default interval, advance(0.05) runs 3 frames, and zero or negative seconds run none.
    while (done + 1e-9 < seconds) {
        step();
        // Adds the interval rounded to float, the same value step() passes to the frame.
        done += static_cast<float>(interval);
        ++n;
    }
    return n;
}

bool Runner::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    // One last check, so a condition met by the final frame still counts.
    return pred();
}

bool Runner::touchDown(const Vec2& p, int id) {
    bool claimed = false;
    Director::getInstance()->postInput(
        [&claimed, p, id] { claimed = Director::getInstance()->getEventDispatcher()->touchBegan(id, p); });
    step();
    return claimed;
}

void Runner::touchMove(const Vec2& p, int id) {
    Director::getInstance()->postInput(
        [p, id] { Director::getInstance()->getEventDispatcher()->touchMoved(id, p); });
    step();
}

void Runner::touchUp(const Vec2& p, int id) {
    Director::getInstance()->postInput(
        [p, id] { Director::getInstance()->getEventDispatcher()->touchEnded(id, p); });
    step();
}

void Runner::touchCancel(const Vec2& p, int id) {
    Director::getInstance()->postInput(
        [p, id] { Director::getInstance()->getEventDispatcher()->touchCancelled(id, p); });
    step();
}

bool Runner::tap(const Vec2& p, int id) {
    bool claimed = touchDown(p, id);
    touchUp(p, id);
    return claimed;
}

void Runner::pressBack() {
    // Both key events share one closure, so press and release arrive in order within the same
    // input step.
    Director::getInstance()->postInput([] {
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        d->keyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
        d->keyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    });
    step();
}

int runApplication(Application& app, int frames) {
    if (!app.launch()) return 1;
    ensureView();
    Runner runner;
    Director* d = Director::getInstance();
    // An end() called during a step is carried out before that step returns, so no further frame
    // is run.
    for (int i = 0; i < frames && !d->hasEnded(); ++i) runner.step();
    return 0;
}

}  // namespace engine::headless
