#pragma once

#include <vector>

#include "core/cell_parser.h"

class TableRow;

namespace battle {

// A level's waves of monsters, the wait after each ("conds": seconds and mode), the range of its
// monsters' levels, and the count of what was killed and summoned, from which the battle's
// progress is told. Part of the battle manager, whose spawning walks the waves.
class BattleWaves {
public:
    // The level's waves (the first one not empty) and the waits and levels of its row.
    void prepare(std::vector<GameMonsterData> levelWaves, TableRow* gameConfig);
    // The battle's clean-up: no waits left.
    void clearConds() { conds.clear(); }
    // A monster's death: a normal one counts one, a boss a thousand (which ends the count);
    // a summoned one counts nothing.
    void countKill(int kind);
    void countSummon() { summonNum += 1; }
    // The percentage of the level's monsters still to kill (0 for a level without any).
    int getMonsterLeftPercent() const;

    const std::vector<GameMonsterData>& getWaves() const { return waves; }
    const IdNum& getLevels() const { return levels; }
    const std::vector<IdNum>& getConds() const { return conds; }
    int getFirstWaveSize() const { return firstWaveSize; }
    int getMonsterTotal() const { return monsterTotal; }
    int getKillNum() const { return killNum; }
    int getSummonNum() const { return summonNum; }

private:
    std::vector<GameMonsterData> waves;
    IdNum levels;
    std::vector<IdNum> conds;  // per wave: id = seconds, num = wait mode
    int firstWaveSize = 0;
    int monsterTotal = 0;
    int killNum = 0;
    int summonNum = 0;
};

}  // namespace battle
