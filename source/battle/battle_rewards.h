#pragma once

#include "core/cell_parser.h"
#include "engine/base/geometry.h"

class TableRow;

namespace battle {

class BattleManager;

// What a battle drops and what it has gathered: a reward rolled by the level's weights where a
// monster falls or the timed box is opened (event 31), the timed box itself every "drop_time"
// seconds (event 32), and the coins picked up in the battle, which reach the player with the
// level's result. Part of the battle manager, whose level row and kill count it reads.
class BattleRewards {
public:
    explicit BattleRewards(BattleManager& manager) : mgr(manager) {}

    // A level's set-up: the first timed box after a random wait of its "drop_time".
    void prepare(TableRow* gameConfig);
    // The battle's clean-up: no coins gathered.
    void reset() { rewardNum = 0; }

    void checkDropReward(engine::Vec2 pos, bool fromKill);
    int getDropRewardType();
    void getDropRewardIdNum(TypeIdNum& drop);
    void dropRewardTick(float dt);
    int addRewardNum(int coins);

    int getRewardNum() const { return rewardNum; }
    const IdNum& getDropTime() const { return dropTime; }
    float getDropTimer() const { return dropTimer; }

private:
    BattleManager& mgr;
    IdNum dropTime;
    float dropTimer = 0.0f;
    int rewardNum = 0;
};

}  // namespace battle
