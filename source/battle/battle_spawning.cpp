// When the next monster of the level's waves comes.
#include "battle/battle_spawning.h"

#include <vector>

#include "battle/battle_config.h"
#include "battle/battle_waves.h"
#include "core/base_function.h"
#include "core/cell_parser.h"

namespace battle {

namespace {

int randRange(const IdNum& range) {
    return BaseFunction::Random(range.id, range.num);
}

// The spawn ranges of the INI file, read again whenever a new burst starts (at set-up and
// after every burst and wave) and kept for the short gaps drawn in between, so a tick that
// only draws a gap reads no setting.
struct SpawnRanges {
    IdNum burst;
    IdNum shortGap;
    IdNum longGap;
    bool read = false;

    void load() {
        CellParser::readStringData(BattleConfig::iniText("create_monster_tick_num"), burst);
        CellParser::readStringData(BattleConfig::iniText("create_monster_tick"), shortGap);
        CellParser::readStringData(BattleConfig::iniText("create_monster_tick_long"), longGap);
        read = true;
    }
};

SpawnRanges& spawnRanges() {
    static SpawnRanges ranges;
    return ranges;
}

}  // namespace

void BattleSpawning::prepare() {
    clearSummons();
    waveWaitMode = 0;
    waveWaitTimer = -100.0;
    waveIndex = 0;
    refreshCreateTick(true, true);
}

void BattleSpawning::refreshCreateTick(bool shortGap, bool newBurst) {
    SpawnRanges& ranges = spawnRanges();
    if (newBurst || !ranges.read) ranges.load();
    if (newBurst) {
        burstSize = randRange(ranges.burst);
        burstCount = 0;
    }
    spawnGap = randRange(shortGap ? ranges.shortGap : ranges.longGap);
}

bool BattleSpawning::tickWait(float dt, int alive) {
    if (waveWaitMode == 1) {
        waveWaitTimer -= dt;
        if (waveWaitTimer <= 0) waveMonsterIndex = 0;
    } else if (waveWaitMode == 2) {
        if (alive < 1) waveMonsterIndex = 0;
    }
    spawnTickCount += 1;
    if (spawnTickCount < spawnGap) return false;
    refreshCreateTick(true, false);
    return true;
}

std::optional<int> BattleSpawning::nextMonster(const BattleWaves& waveState) {
    const std::vector<GameMonsterData>& waves = waveState.getWaves();
    const std::vector<IdNum>& conds = waveState.getConds();
    if (waveMonsterIndex < 0) return std::nullopt;
    if (waveIndex >= static_cast<int>(waves.size())) {
        waveWaitMode = 0;  // every wave is out
        return std::nullopt;
    }
    spawnTickCount = 0;
    const std::vector<int>& wave = waves[static_cast<std::size_t>(waveIndex)].ids;
    if (waveMonsterIndex < static_cast<int>(wave.size())) {
        waveWaitMode = 0;
        int monsterId = wave[static_cast<std::size_t>(waveMonsterIndex)];
        waveMonsterIndex += 1;
        return monsterId;
    }
    // The wave is exhausted: the next one waits by its condition (entry i of "conds" is the
    // wait after wave i; without one, until no monster is alive).
    refreshCreateTick(true, true);
    waveWaitMode = 2;
    if (waveIndex < static_cast<int>(conds.size())) {
        const IdNum& cond = conds[static_cast<std::size_t>(waveIndex)];
        waveWaitMode = cond.num;
        if (cond.num == 1) waveWaitTimer = cond.id;
    }
    waveIndex += 1;
    waveMonsterIndex = -1;
    return std::nullopt;
}

void BattleSpawning::countBurst() {
    burstCount += 1;
    if (burstCount >= burstSize) refreshCreateTick(false, true);
}

}  // namespace battle
