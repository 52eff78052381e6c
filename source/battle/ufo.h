#pragma once

#include "battle/monster.h"

namespace battle {

// The flying saucer: takes the player's ammunition and tools on saucer levels, crosses the
// field now and then, and flies home and crashes when the battle is won.
class UFO : public Monster {
public:
    // Flight scripts.
    enum Action : int { ACTION_STEAL = 0, ACTION_CROSS = 1, ACTION_HOME = 2 };

    // A new saucer with the caller's one reference, or null. The battle uses (4000, 1).
    static UFO* create(int monsterId, int level);

    UFO();
    ~UFO() override;

    using Monster::init;
    bool init(int monsterId, int level);
    void destroy() override;
    // Starts a flight script (0 theft, 1 crossing, 2 flying home and crashing).
    void startMove(int action);
    int getActionType() const { return moveAction; }
    bool isStopped() const { return stopped; }
    int getLeg() const { return leg; }
    bool isGuideAreaReached() const { return guideAreaReached; }

    void Tick(float dt) override;
    void onMoveArrived() override;
    void onAnimationEvent(engine::anim::Armature* armature, engine::anim::MovementEventType kind,
                          const std::string& movementName) override;
    int beenHit(int damage, int hitType) override;

protected:
    // The skill row's "speed" (0 without a skill).
    float skillSpeed() const;

    int leg = 0;          // stops reached in the current flight
    int moveAction = ACTION_STEAL;
    bool stopped = false;  // the return flight is over
    bool guideAreaReached = false;
};

}  // namespace battle
