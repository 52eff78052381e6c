// The wait of an attack, run again for every attack of a unit.
#include "battle/shot_wait.h"

namespace battle {

namespace {
// Sums of frame steps that equal a wait count as reaching it (as in the engine's sequences).
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

void ShotWait::set(float wait, float gap, int shots) {
    count = shots < 1 ? 1 : shots > kMaxShots ? kMaxShots : shots;
    // A wait below 0 from the data is no wait, as for a delay.
    firstWait = wait < 0.0f ? 0.0f : wait;
    shotGap = gap < 0.0f ? 0.0f : gap;
    wait = firstWait;
    gap = shotGap;
    // The times and the whole as the sequence adds them up: the whole in floats, the
    // starts of the steps in doubles.
    float whole = wait;
    double at = wait;
    times[0] = at;
    for (int i = 1; i < count; ++i) {
        whole += gap;
        at += static_cast<double>(gap);
        times[i] = at;
    }
    setDuration(whole);
}

ShotWait* ShotWait::clone() const {
    auto* copy = new ShotWait(onShot);
    copy->set(firstWait, shotGap, count);
    copy->autorelease();
    return copy;
}

void ShotWait::startWithTarget(engine::Node* node) {
    engine::ActionInterval::startWithTarget(node);
    next = 0;
    ++runs;
}

void ShotWait::step(float dt) {
    if (target_ == nullptr || done_) return;
    elapsed_ += dt;
    double t = 1.0;
    if (duration_ > 0 && elapsed_ + kWaitEpsilon < duration_) t = elapsed_ / duration_;
    if (t >= 1.0) done_ = true;
    const double now = t * duration_;
    const unsigned run = runs;
    while (next < count && (t >= 1.0 || now + kWaitEpsilon >= times[next])) {
        ++next;
        onShot();
        if (target_ == nullptr || runs != run) return;
    }
}

}  // namespace battle
