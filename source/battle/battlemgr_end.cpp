// Battle manager: deaths, drops and rewards, and the end of a battle.
#include "battle/battlemgr.h"

#include "battle/ally.h"
#include "battle/monster.h"
#include "battle/ufo.h"

namespace _battle {

// Keeps the reward and end-of-battle state of the manager. addRewardNum holds the running total,
// while ufoIsCrashed, haveReward and haveFlyReward store flags handed in by the caller. The two
// reward flags are separate, so clearing one leaves the other as it was.
void BattleManager::someOneDead(int unitType, engine::Vec2 pos, int kind) {
    (void)unitType, (void)pos, (void)kind;
}

int BattleManager::getMonsterLeftPercent() {
    return 0;
}

void BattleManager::checkDropReward(engine::Vec2 pos, bool fromKill) {
    (void)pos, (void)fromKill;
}

int BattleManager::getDropRewardType() {
    return 0;
}

void BattleManager::getDropRewardIdNum(TypeIdNum& drop) {
    (void)drop;
}

void BattleManager::dropRewardTick(float dt) {
    (void)dt;
}

void BattleManager::pauseBattle(bool pause) {
    (void)pause;
}

int BattleManager::addRewardNum(int coins) {
    // The new total is returned, so 30 held and 5 added gives 35. Passing 0 reads the total
    // without changing it.
    rewardNum += coins;
    return rewardNum;
}

void BattleManager::gameOver(bool win) {
    (void)win;
}

void BattleManager::showUFOCrash() {}

void BattleManager::ufoIsCrashed(bool crashed) {
    ufoCrashed = crashed;
}

void BattleManager::haveReward(bool pending) {
    // Sets the flag and does not ask for it: pass false to clear it.
    rewardPending = pending;
}

void BattleManager::haveFlyReward(bool pending) {
    flyRewardPending = pending;
}

void BattleManager::gameOverEnd() {}

void BattleManager::showBattleResult() {}

void BattleManager::showBattleResultEnd() {}

void BattleManager::createAllys() {}

}  // namespace _battle
