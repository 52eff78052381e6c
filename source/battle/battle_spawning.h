#pragma once

#include <optional>

namespace battle {

class BattleWaves;
class Monster;

// When the next monster of the level's waves comes: the wave and the monster in it, the wait
// after a wave (a timer, or until no monster is alive), the ticks counted to the next gap and
// the bursts the gaps come in, and a summons a monster asked for. Part of the battle manager,
// which makes the monsters it hands out.
class BattleSpawning {
public:
    // A new level: the first wave, no wait and no summons, a fresh burst drawn.
    void prepare();
    // The battle begins: the first wave comes.
    void startWaves() { waveMonsterIndex = 0; }
    // Draws the next gap (a short one or a long one); a new burst draws its size as well.
    void refreshCreateTick(bool shortGap, bool newBurst);
    // One tick of spawning with `alive` monsters on the field: the wait after a wave runs down
    // and the gap is counted; true when the gap is over and the next monster is due.
    bool tickWait(float dt, int alive);
    // The next monster of the waves, when one is due now; a wave that is out starts the wait
    // for the next one instead.
    std::optional<int> nextMonster(const BattleWaves& waves);
    // A monster of the burst came; the last one of it starts a long gap and a new burst.
    void countBurst();

    // A monster's summons: the id it calls and the summoner, until the battle makes it.
    void setCallMonster(int id, Monster* monster) {
        callMonsterId = id;
        callMonster = monster;
    }
    void clearSummons() { setCallMonster(0, nullptr); }
    int getCallMonsterId() const { return callMonsterId; }
    Monster* getCallMonster() const { return callMonster; }

    int getWaveIndex() const { return waveIndex; }
    int getWaveMonsterIndex() const { return waveMonsterIndex; }
    double getWaveWaitTimer() const { return waveWaitTimer; }
    int getWaveWaitMode() const { return waveWaitMode; }
    int getSpawnTickCount() const { return spawnTickCount; }
    int getSpawnGap() const { return spawnGap; }
    int getBurstSize() const { return burstSize; }
    int getBurstCount() const { return burstCount; }

private:
    int waveIndex = 0;
    int waveMonsterIndex = 0;       // -1 while the wait after a wave runs
    double waveWaitTimer = 0.0;
    int waveWaitMode = 0;           // 1 a timer, 2 until no monster is alive
    int spawnTickCount = 0;
    int spawnGap = 0;
    int burstSize = 0;
    int burstCount = 0;
    int callMonsterId = 0;
    Monster* callMonster = nullptr;  // not owned
};

}  // namespace battle
