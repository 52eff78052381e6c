// Allies: the units that battle beside the hero.
#include "battle/ally.h"

namespace _battle {

Ally* Ally::create(int allyId, int allyLevel) {
    Ally* ally = new Ally();
    if (ally->init(allyId, allyLevel)) return ally;
    delete ally;
    return nullptr;
}

Ally::Ally() = default;

Ally::~Ally() = default;

bool Ally::init(int allyId, int allyLevel) {
    id = allyId;
    return Monster::init(allyId, allyLevel, UNIT_ALLY);
}

void Ally::destroy() {
    Monster::destroy();
}

void Ally::Tick(float dt) {
    (void)dt;
}

void Ally::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                            const std::string& movementName) {
    (void)arm, (void)kind, (void)movementName;
}

void Ally::onMoveArrived() {}

}  // namespace _battle
