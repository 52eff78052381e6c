/*
 * Implements the actions that take time and the composites that run others. A leaf action reads
 * its node's state in startWithTarget() and then sets absolute values from it in update(), so its
 * result depends on progress and not on the number of frames. The composites turn their own
 * progress back into time, work out which children are due and pass each its share, linear for
 * timing and eased for show. A child is started before it gets progress and stopped after it ends.
 * Any child may stop the whole action, so target_ is checked again after calls into one.
 */
#include "engine/action/actions_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace engine {

namespace {
// Slack for comparing times: frame steps that add up to just under a boundary still count as
// reaching it.
constexpr double kEpsilon = 1e-6;

template <class T>
T* finish(T* a, float d) {
    // setDuration() turns a negative duration into 0, so every action made through here has a
    // duration of at least 0 unless it is given a NaN.
    a->setDuration(d);
    a->autorelease();
    return a;
}
}  // namespace

// -- DelayTime ------------------------------------------------------------------------

DelayTime* DelayTime::create(float d) {
    return finish(new DelayTime(), d);
}
DelayTime* DelayTime::clone() const {
    return create(duration_);
}

// -- MoveBy / MoveTo ---------------------------------------------------------------------

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    auto* a = new MoveBy();
    a->delta_ = delta;
    return finish(a, d);
}
MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in create(), so a move inside a sequence sets out from where the
    // step before left the node.
    start_ = target->getPosition();
}
void MoveBy::update(float t) {
    // Computed from the start each time, so rounding does not build up. It also overwrites any
    // other change to the position, so of two moves on one node the last to update wins.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float d, const Vec2& position) {
    auto* a = new MoveTo();
    a->end_ = position;
    return finish(a, d);
}
MoveTo* MoveTo::clone() const {
    // Clones from the end point, since delta_ is only worked out once the action starts.
    return create(duration_, end_);
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// -- JumpBy / JumpTo -----------------------------------------------------------------------

JumpBy* JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->delta_ = delta;
    a->height_ = height;
    // At least one jump; with 0 the height would have no effect.
    a->jumps_ = std::max(1, jumps);
    return finish(a, d);
}
JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // The share of the current hop. With 2 jumps and a height of 50, t = 0.25 gives frac = 0.5 and
    // 50 * 4 * 0.5 * 0.5 = 50, the top of the first hop; t = 0.5 gives 0, the landing between the
    // two.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // An easing curve may pass 1, where fmod would begin another hop.
    if (t >= 1.0f) frac = 0;
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

JumpTo* JumpTo::create(float d, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return finish(a, d);
}
JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// -- BezierBy / BezierTo ------------------------------------------------------------------------

namespace {
Vec2 cubic(const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    // From the origin through p1 and p2 to p3.
    float u = 1 - t;
    // The start point is the origin, so its term drops out. At t = 0.5 the weights are 0.375,
    // 0.375 and 0.125.
    return p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}
}  // namespace

BezierBy* BezierBy::create(float d, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->config_ = config;
    return finish(a, d);
}
BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void BezierBy::update(float t) {
    if (target_)
        target_->setPosition(start_ +
                             cubic(config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

BezierTo* BezierTo::create(float d, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->absolute_ = config;
    return finish(a, d);
}
BezierTo* BezierTo::clone() const {
    return create(duration_, absolute_);
}
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The curve is drawn relative to start_, so the absolute points are converted at each start.
    // absolute_ stays as given, which lets clone() and a restart from another position work.
    config_.controlPoint1 = absolute_.controlPoint1 - start_;
    config_.controlPoint2 = absolute_.controlPoint2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

// -- ScaleTo / ScaleBy ------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    auto* a = new ScaleTo();
    a->endX_ = sx;
    a->endY_ = sy;
    return finish(a, d);
}
ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The difference is taken at the start, so the end scale is the same whatever scale the node
    // begins with.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    auto* a = new ScaleBy();
    a->endX_ = sx;
    a->endY_ = sy;
    return finish(a, d);
}
ScaleBy* ScaleBy::clone() const {
    return create(duration_, endX_, endY_);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Here the end values are factors: a start of 2 with a factor of 1.5 gives a delta of 2 * 1.5
    // - 2 = 1 and an end scale of 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// -- RotateTo / RotateBy ------------------------------------------------------------------------

RotateTo* RotateTo::create(float d, float degrees) {
    auto* a = new RotateTo();
    a->end_ = degrees;
    return finish(a, d);
}
RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turns the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
    // node ends at 370, the same direction as 10. The second fmod brings end angles beyond a full
    // turn into range first: from 0 to 800 turns by 80. Exactly 180 either way is left as it is.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    diff_ = std::fmod(diff_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float d, float degrees) {
    auto* a = new RotateBy();
    a->delta_ = degrees;
    return finish(a, d);
}
RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    // The angle is not reduced, so 720 makes two full turns.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// -- fades and tint -------------------------------------------------------------------------

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    auto* a = new FadeTo();
    a->to_ = opacity;
    return finish(a, d);
}
FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // Easing can pass either end: going from 0 to 255 at t = 1.1 gives about 280, which is held at
    // 255. A bare cast to uint8_t would wrap to a low opacity.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    a->to_ = 255;
    return finish(a, d);
}
FadeIn* FadeIn::clone() const {
    // The duration is enough, since create() sets the end opacity itself.
    return create(duration_);
}

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->to_ = 0;
    return finish(a, d);
}
FadeOut* FadeOut::clone() const {
    return create(duration_);
}

TintTo* TintTo::create(float d, const Color3B& color) {
    auto* a = new TintTo();
    a->to_ = color;
    return finish(a, d);
}
TintTo* TintTo::clone() const {
    return create(duration_, to_);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is mixed, rounded and clamped by itself, for the same reason as in FadeTo: 100
    // to 200 at t = 0.5 gives 150.
    auto mix = [t](uint8_t a, uint8_t b) {
        float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

// -- Blink ------------------------------------------------------------------------------------

Blink* Blink::create(float d, int blinks) {
    auto* a = new Blink();
    a->blinks_ = std::max(1, blinks);
    return finish(a, d);
}
Blink* Blink::clone() const {
    return create(duration_, blinks_);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept so that the end of the action, or a stop halfway through a hidden phase, gives the node
    // back the visibility it had.
    originalVisible_ = target->isVisible();
}
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink is hidden in its first half and visible in its second. With 2 blinks a slice is
    // 0.5, so the node is hidden up to t = 0.25, visible until 0.5, and then the same again.
    float slice = 1.0f / static_cast<float>(blinks_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// -- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Sequence();
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        // Null entries in the list are skipped and add no time.
        if (!a) continue;
        s->steps_.pushBack(a);
        d += a->getDuration();
    }
    return finish(s, d);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        s->steps_.pushBack(a);
        d += a->getDuration();
    }
    return finish(s, d);
}

Sequence* Sequence::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : steps_) copies.pushBack(a->clone());
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No step is started here. progress() starts each one when its turn comes, so a step reads the
    // node as the steps before it left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the running step needs stopping: the earlier ones were stopped as they ended and the
    // later ones have not started.
    if (currentStarted_ && current_ < steps_.size()) steps_.at(current_)->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// One call may finish several steps. With durations 0.5, 0 and 1, linear = 0.4 means 0.6 of 1.5:
// the first step is ended, the second fires, and the third starts and gets 0.1. Which step runs
// depends on linear time alone.
void Sequence::progress(double linear, double eased) {
    if (!target_) return;
    const double total = duration_;
    const double now = linear * total, nowEased = eased * total;
    double start = 0;
    for (std::size_t i = 0; i < current_; ++i) start += steps_.at(i)->getDuration();
    while (current_ < steps_.size()) {
        FiniteTimeAction* s = steps_.at(current_);
        const double d = s->getDuration();
        const double end = start + d;
        if (!currentStarted_) {
            if (linear < 1.0 && now + kEpsilon < start) return;
            s->startWithTarget(target_);
            currentStarted_ = true;
        }
        // At the end every remaining step is completed, even where rounding puts the summed
        // durations slightly past the total.
        if (linear >= 1.0 || now + kEpsilon >= end) {
            s->progress(1.0, 1.0);
            if (!target_) return;  // stopped from inside the step
            s->stop();
            currentStarted_ = false;
            ++current_;
            start = end;
            continue;
        }
        // The step's end is still ahead here, so d is above 0. The eased share may lie outside 0
        // to 1, because the curve covers the whole sequence and not this step.
        s->progress((now - start) / d, (nowEased - start) / d);
        return;
    }
}

// -- Spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Spawn();
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->parts_.pushBack(a);
        // The longest part sets the duration; shorter ones end earlier.
        d = std::max(d, a->getDuration());
    }
    return finish(s, d);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        s->parts_.pushBack(a);
        d = std::max(d, a->getDuration());
    }
    return finish(s, d);
}

Spawn* Spawn::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : parts_) copies.pushBack(a->clone());
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    // All parts start before any of them gets progress, so they read the same state of the node.
    for (FiniteTimeAction* p : parts_) p->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) parts_.at(i)->stop();
    finished_.assign(parts_.size(), true);
    ActionInterval::stop();
}

void Spawn::progress(double linear, double eased) {
    if (!target_) return;
    const double now = linear * duration_, nowEased = eased * duration_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* p = parts_.at(i);
        const double d = p->getDuration();
        // Each part ends on its own time: with parts of 0.5 and 2, linear = 0.25 means a time of
        // 0.5, which ends the first and puts the second at a quarter. A part without duration ends
        // on the first pass, so the division below does not meet a zero.
        if (linear >= 1.0 || now + kEpsilon >= d) {
            p->progress(1.0, 1.0);
            if (!target_) return;
            p->stop();
            finished_[i] = true;
        } else {
            p->progress(now / d, nowEased / d);
            if (!target_) return;
        }
    }
}

// -- Repeat ----------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    action->retain();
    r->inner_ = action;
    // A count of 0 is raised to 1, so the action runs at least once.
    r->times_ = std::max(1u, times);
    return finish(r, action->getDuration() * static_cast<float>(r->times_));
}
Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}
Repeat::~Repeat() {
    safeRelease(inner_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The first round is started by progress(), as in Sequence.
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// A long frame can finish several rounds in one call. With an inner duration of 1 and 3 rounds,
// linear = 0.5 means a time of 1.5: round one is ended, round two is started and gets 0.5. An
// inner action without duration runs all its rounds on the first pass.
void Repeat::progress(double linear, double eased) {
    if (!target_) return;
    const double one = inner_->getDuration();
    const double now = linear * duration_, nowEased = eased * duration_;
    while (completed_ < times_) {
        if (!innerRunning_) {
            // Started anew for each round, so a relative action such as MoveBy goes on from where
            // the last round ended.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        const double base = completed_ * one;
        if (linear >= 1.0 || now + kEpsilon >= base + one) {
            inner_->progress(1.0, 1.0);
            if (!target_) return;
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->progress((now - base) / one, (nowEased - base) / one);
        return;
    }
}

// -- RepeatForever -----------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    action->retain();
    r->inner_ = action;
    r->autorelease();
    return r;
}
RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}
RepeatForever::~RepeatForever() {
    safeRelease(inner_);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    time_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const double d = inner_->getDuration();
    // Without a duration the loop below would never end, so such an inner action runs once per
    // frame instead.
    if (d <= 0) {
        inner_->progress(1.0, 1.0);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    time_ += dt;
    // Time left over goes to the next round. With d = 1, a time of 0.9 and a dt of 0.3, the round
    // ends, 0.2 remains, and the new round shows 0.2 in the same frame. A frame longer than d
    // completes several rounds.
    while (time_ + kEpsilon >= d) {
        inner_->progress(1.0, 1.0);
        if (!target_) return;
        inner_->stop();
        // The slack can end a round slightly early, which would leave a tiny negative time without
        // the max.
        time_ = std::max(0.0, time_ - d);
        inner_->startWithTarget(target_);
    }
    inner_->progress(time_ / d, time_ / d);
}

}  // namespace engine
