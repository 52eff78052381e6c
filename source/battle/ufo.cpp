// The flying saucer: theft, crossings, hits, the return of the goods and the crash.
#include "battle/ufo.h"

#include "engine/base/log.h"

namespace _battle {

UFO* UFO::create(int monsterId, int ufoLevel) {
    UFO* ufo = new UFO();
    if (ufo->init(monsterId, ufoLevel)) return ufo;
    delete ufo;
    return nullptr;
}

UFO::UFO() = default;

UFO::~UFO() {
    engine::log("---------------------~UFO");
}

bool UFO::init(int monsterId, int ufoLevel) {
    id = monsterId;
    stopped = false;
    guideAreaReached = false;
    return Monster::init(monsterId, ufoLevel, UNIT_UFO);
}

void UFO::destroy() {
    Monster::destroy();
}

void UFO::moveActoin(int action) {
    moveAction = action;
}

void UFO::Tick(float dt) {
    (void)dt;
}

void UFO::onMoveArrived() {}

void UFO::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                           const std::string& movementName) {
    (void)arm, (void)kind, (void)movementName;
}

int UFO::beenHit(int damage, int hitType) {
    return Monster::beenHit(damage, hitType);
}

}  // namespace _battle
