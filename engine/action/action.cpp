/*
 * Turns frame time into progress: interval actions add up dt and show their share of the duration,
 * while instant ones run execute() once per start.
 */
#include "engine/action/action.h"

namespace engine {

namespace {
// Sums of frame steps that equal a duration count as reaching it.
constexpr double kEpsilon = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    done_ = false;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    if (!target_ || done_) return;
    elapsed_ += dt;
    double t = 1.0;
    // With a zero duration t stays 1, which avoids dividing by zero and ends the action on its
    // first pass.
    if (duration_ > 0 && elapsed_ + kEpsilon < duration_) t = elapsed_ / duration_;
    if (t >= 1.0) done_ = true;
    progress(t, t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::step(float) {
    if (!target_ || done_) return;
    done_ = true;
    progress(1.0, 1.0);
}

void ActionInstant::progress(double, double) {
    // A composite calls progress() without step(), so done_ alone would not stop a second firing.
    if (fired_ || !target_) return;
    fired_ = true;
    execute();
}

}  // namespace engine
