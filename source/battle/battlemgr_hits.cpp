// Battle manager: hits on monsters, tools, the boat and the saucer, and targets.
#include "battle/battlemgr.h"

#include "battle/monster.h"
#include "battle/role.h"
#include "battle/tool.h"
#include "battle/ufo.h"

namespace _battle {

// Gives the manager's answers on hits and targets as fixed values, with no state read or changed.
// A hitList passed in comes back as it was.
void BattleManager::hitMonster(engine::Rect rect, int hitType, RecoderItem* bulletRow, int level,
                               engine::Vector<engine::Ref*>& hitList, bool withAttack) {
    (void)rect, (void)hitType, (void)bulletRow, (void)level, (void)hitList, (void)withAttack;
}

bool BattleManager::hitTool(engine::Rect rect, int damage, int hitType, int side) {
    (void)rect, (void)damage, (void)hitType, (void)side;
    return false;
}

void BattleManager::hitBoat(engine::Rect rect, int damage, bool skipTools) {
    (void)rect, (void)damage, (void)skipTools;
}

void BattleManager::hitUFO(engine::Rect rect, int damage) {
    (void)rect, (void)damage;
}

void BattleManager::showUfoDrop(engine::Vec2 position) {
    (void)position;
}

void BattleManager::toolHitMonsters(engine::Rect rect, RecoderItem* toolRow, int level) {
    (void)rect, (void)toolRow, (void)level;
}

bool BattleManager::isTargetInAtkRange(Moveable* unit) {
    (void)unit;
    // The answer does not depend on the unit, and a null unit is accepted because the pointer is
    // not followed.
    return false;
}

bool BattleManager::findTarget(Moveable* unit) {
    (void)unit;
    return false;
}

float BattleManager::getRoleHpPercent() {
    // This value reaches the rest of the game as hpPercent, through the port's battleStats.
    return 0.0f;
}

}  // namespace _battle
