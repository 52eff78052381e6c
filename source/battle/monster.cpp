// Monsters: set-up, properties, behaviour, attacks, hits and deaths.
#include "battle/monster.h"

#include "battle/buff.h"

namespace _battle {

Monster* Monster::create(int monsterId, int monsterLevel) {
    Monster* monster = new Monster();
    if (monster->init(monsterId, monsterLevel, UNIT_MONSTER)) return monster;
    delete monster;
    return nullptr;
}

Monster::Monster() = default;

Monster::~Monster() = default;

bool Monster::init(int monsterId, int monsterLevel, int unitType) {
    (void)monsterId, (void)monsterLevel, (void)unitType;
    return false;
}

void Monster::setProps() {}

bool Monster::setSkill(int skillId) {
    (void)skillId;
    return false;
}

void Monster::reset(int monsterId, int monsterLevel) {
    (void)monsterId, (void)monsterLevel;
}

void Monster::destroy() {
    Moveable::destroy();
}

void Monster::Tick(float dt) {
    (void)dt;
}

void Monster::doWaitAction(int index) {
    (void)index;
}

void Monster::onWaitActionEnd() {}

bool Monster::isToolTargetCanTake() {
    return false;
}

void Monster::atk() {}

void Monster::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                               const std::string& movementName) {
    (void)arm, (void)kind, (void)movementName;
}

void Monster::onMoveArrived() {}

int Monster::beenHit(int damage, int hitType) {
    return Moveable::beenHit(damage, hitType);
}

void Monster::dead() {}

int Monster::hitByRect(const engine::Rect& rect, int crit) {
    (void)rect, (void)crit;
    return 0;
}

bool Monster::canBeHit() {
    return true;
}

float Monster::getAtkRangeOffeset() {
    return 0.0f;
}

int Monster::getHitX(int side) {
    (void)side;
    return static_cast<int>(pos.x);
}

engine::Vec2 Monster::getMustHitPoint() {
    return pos;
}

void Monster::monsterDieEnd(engine::Node* picture) {
    (void)picture;
}

void Monster::showChangeToSheepEff(int casterLevel) {
    (void)casterLevel;
}

void Monster::onChangeSheepEnd(engine::Node* effect) {
    (void)effect;
}

void Monster::onSheepDeadEnd(engine::Node* effect) {
    (void)effect;
}

void Monster::changeBones(int kind) {
    (void)kind;
}

void Monster::setBarrel(bool on) {
    barrel = on;
}

void Monster::removeBarrel() {}

bool Monster::haveBarrel() {
    return false;
}

void Monster::setHideStatus() {}

void Monster::showGuideTarget(bool show) {
    (void)show;
}

void Monster::updateGuideTargetPos() {}

void Monster::onBirdHit(float x, float y) {
    (void)x, (void)y;
}

void Monster::onRoleReborn() {}

void Monster::onBossDead() {}

}  // namespace _battle
