// Battle manager: the tick, waves and spawning, the monster pool, rage and the stab line.
#include "battle/battlemgr.h"

#include "battle/monster.h"
#include "battle/ufo.h"

namespace _battle {

// Holds the manager's state for a running battle: the node the battle plays on, the called monster
// with its id, and the flags for the box and the role's rage. The setters overwrite what was
// there, so the last call counts.
void BattleManager::startGame(engine::Node* layer) {
    battleNode = layer;
}

void BattleManager::tick(float dt) {
    (void)dt;
}

void BattleManager::stopGameTick() {}

void BattleManager::showUFOTick(float dt) {
    (void)dt;
}

void BattleManager::refreshCreateTick(bool shortGap, bool newBurst) {
    (void)shortGap, (void)newBurst;
}

void BattleManager::createMonsters() {}

void BattleManager::createSpMonster() {}

Monster* BattleManager::createMonster(int id, int level) {
    (void)id, (void)level;
    return nullptr;
}

Monster* BattleManager::findCanUseMonster(int avatarId) {
    (void)avatarId;
    return nullptr;
}

void BattleManager::setMonsterDestPos(Monster* monster, bool atBirth) {
    (void)monster, (void)atBirth;
}

void BattleManager::setCallMonster(int id, Monster* monster) {
    // The id and the monster are stored together so that they stay a pair; a later call replaces
    // both.
    callMonsterId = id;
    callMonster = monster;
}

engine::Vec2 BattleManager::getRandBoatPos(int part) {
    (void)part;
    // The point is the x and y of boatHitArea whatever the part: an area at (40, 60) gives (40,
    // 60).
    return engine::Vec2(boatHitArea.x, boatHitArea.y);
}

engine::Vec2 BattleManager::getRandMonsterPos() {
    return engine::Vec2();
}

void BattleManager::createUFO() {}

engine::Sprite* BattleManager::findCanUseGuideTarget() {
    return nullptr;
}

void BattleManager::monsterDeadEnd(Monster* monster) {
    (void)monster;
}

void BattleManager::pauseMonster(bool freeze) {
    (void)freeze;
}

void BattleManager::boxIsShow() {
    // Only ever raised here, so repeated calls change nothing.
    boxShow = true;
}

void BattleManager::onRoleReborn() {}

void BattleManager::setRoleAngry(bool on) {
    // Also reached from outside the battle, through the port's setRoleAngry.
    roleAngry = on;
}

void BattleManager::throwAngryBullet() {}

void BattleManager::createStab(engine::Vec2 position) {
    (void)position;
}

void BattleManager::tickStab(float dt) {
    (void)dt;
}

void BattleManager::onStabEnd(engine::Node* node) {
    (void)node;
}

}  // namespace _battle
