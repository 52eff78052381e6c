#pragma once

#include "battle/monster.h"

namespace battle {

// A unit of type 2 that battles beside the hero and targets monsters; a teleporting ally
// vanishes towards its target and comes back on its animation events.
class Ally : public Monster {
public:
    // A new ally with the caller's one reference, or null.
    static Ally* create(int id, int level);

    Ally();
    ~Ally() override;

    using Monster::init;
    bool init(int id, int level);
    void destroy() override;
    void Tick(float dt) override;
    void onAnimationEvent(engine::anim::Armature* armature, engine::anim::MovementEventType kind,
                          const std::string& movementName) override;
    void onMoveArrived() override;

protected:
    engine::Vec2 teleportPos;  // where the ally appears at the end of "tele"
};

}  // namespace battle
