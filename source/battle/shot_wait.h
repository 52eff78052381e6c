#pragma once

#include <functional>

#include "engine/action/action.h"

namespace battle {

// The wait of an attack on a unit's body: the first shot lands once the wait has passed and
// each further shot of a multi-shot a gap later, as a sequence of delays and calls would land
// them. The unit keeps one and runs it again for every attack instead of making the sequence
// anew. A shot that stops the wait or starts it again ends this run of it. With one shot and
// no gap it is a kept delay and call (an effect waits out each frame with one).
class ShotWait : public engine::ActionInterval {
public:
    static constexpr int kMaxShots = 3;

    // shot is called for every shot that lands.
    explicit ShotWait(std::function<void()> shot) : onShot(std::move(shot)) {}
    // The next run: the wait (below 0 counts as none), the gap and the shots (1 to kMaxShots).
    void set(float wait, float gap, int shots);

    ShotWait* clone() const override;
    void startWithTarget(engine::Node* node) override;
    void step(float dt) override;

private:
    std::function<void()> onShot;
    float firstWait = 0.0f;
    float shotGap = 0.0f;
    double times[kMaxShots] = {};
    int count = 1;
    int next = 0;
    unsigned runs = 0;
};

}  // namespace battle
