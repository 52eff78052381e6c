// A level's waves and the count of its monsters killed.
#include "battle/battle_waves.h"

#include "battle/battle_manager.h"
#include "core/data_table.h"

namespace battle {

void BattleWaves::prepare(std::vector<GameMonsterData> levelWaves, TableRow* gameConfig) {
    summonNum = 0;
    conds.clear();
    // levelWaves is given up here, so the counts below must read the member.
    waves = std::move(levelWaves);
    CellParser::readStringData(gameConfig->Get("conds").str(), conds);
    CellParser::readStringData(gameConfig->Get("levels").str(), levels);
    monsterTotal = 0;
    for (const GameMonsterData& wave : waves) monsterTotal += static_cast<int>(wave.ids.size());
    killNum = 0;
    // Reads waves[0] unchecked, so the level must have at least one wave.
    firstWaveSize = static_cast<int>(waves[0].ids.size());
}

void BattleWaves::countKill(int kind) {
    if (kind == DEAD_NORMAL) {
        killNum += 1;
    } else if (kind == DEAD_BOSS) {
        killNum += 1000;
    }
}

// The result is truncated: 1 kill of 3 gives 66. A boss's 1000 can carry killNum past the total
// and the result below 0, as 1000 of 40 gives -2400.
int BattleWaves::getMonsterLeftPercent() const {
    if (monsterTotal == 0) return 0;
    float killed = static_cast<float>(killNum) / static_cast<float>(monsterTotal);
    return static_cast<int>(100.0 - static_cast<double>(killed) * 100.0);
}

}  // namespace battle
