/*
 * Bends the progress that an inner interval action shows without changing when it runs. progress()
 * passes the linear share on untouched and sends only the eased share through the subclass's
 * ease(). The wrapper retains the inner action, copies its duration at creation and forwards start
 * and stop. Cloning clones the inner action as well, so the copies share no running state.
 */
#include "engine/action/actions_ease.h"

#include <cmath>

namespace engine {

namespace {
// Sets how far the back curves leave the range: EaseBackIn falls to about -0.1 near t = 0.42.
constexpr double kBackOvershoot = 1.70158;

}  // namespace

ActionEase::~ActionEase() {
    safeRelease(inner_);
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    setDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::progress(double linear, double eased) {
    if (!target_) return;
    // The last pass gets exactly 1, so rounding in a curve cannot leave the inner action short of
    // its end.
    inner_->progress(linear, linear >= 1.0 ? 1.0 : ease(eased));
}

#define ENGINE_EASE_BOILERPLATE(T)         \
    T* T::create(ActionInterval* action) { \
        if (!action) return nullptr;       \
        auto* e = new T();                 \
        e->initWithAction(action);         \
        e->autorelease();                  \
        return e;                          \
    }                                      \
    T* T::clone() const {                  \
        return create(inner_->clone());    \
    }

ENGINE_EASE_BOILERPLATE(EaseBackIn)
double EaseBackIn::ease(double t) const {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

ENGINE_EASE_BOILERPLATE(EaseBackOut)
double EaseBackOut::ease(double t) const {
    // EaseBackIn turned around, 1 - in(1 - t): it rises to about 1.1 near t = 0.58, then settles
    // at 1.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

ENGINE_EASE_BOILERPLATE(EaseBounceOut)
double EaseBounceOut::ease(double t) const {
    // Four parabolas that meet at 1. The second dips to 0.75 at t = 1.5 / 2.75, the later ones to
    // 0.9375 and 0.984375.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

ENGINE_EASE_BOILERPLATE(EaseExponentialOut)
double EaseExponentialOut::ease(double t) const {
    // The formula alone would end at 1 - 1/1024, hence the fixed 1.
    return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
}

ENGINE_EASE_BOILERPLATE(EaseSineOut)
double EaseSineOut::ease(double t) const {
    return std::sin(t * 1.5707963267948966);
}

#undef ENGINE_EASE_BOILERPLATE

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* e = new EaseOut();
    e->initWithAction(action);
    e->rate_ = rate;
    e->autorelease();
    return e;
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}
double EaseOut::ease(double t) const {
    // An outer curve may pass a negative t, for which pow() with a fractional exponent gives NaN.
    return t <= 0 ? 0 : std::pow(t, 1.0 / rate_);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* e = new EaseIn();
    e->initWithAction(action);
    e->rate_ = rate;
    e->autorelease();
    return e;
}
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}
double EaseIn::ease(double t) const {
    return t <= 0 ? 0 : std::pow(t, static_cast<double>(rate_));
}

}  // namespace engine
