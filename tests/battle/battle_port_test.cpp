// What the managers learn of the battle through the battle port: the hero's rage, and the
// hero's health and the coins picked up that a won level pays.
#include "battle/role.h"
#include "battle_flow_fixture.h"
#include "battle_port.h"

namespace battletest {

class BattlePortTest : public BattleFlowTest {};

// The port answers from the running battle: the hero's health fraction and the coins picked
// up so far; a battle set up anew starts from no pickups.
TEST_F(BattlePortTest, BattleStatsAreTheHerosHealthAndThePickups) {
    addLevel(kLevel, {{"monsters", "1001_1001"}});
    startBattle(kLevel);
    battle::Role* hero = mgr()->getRole();
    ASSERT_NE(hero, nullptr);
    PveBattleStats full = BattlePort::get().battleStats();
    EXPECT_FLOAT_EQ(full.hpPercent, 1.0f);
    EXPECT_EQ(full.rewardNum, 0);

    int maxHp = static_cast<int>(hero->getMaxHp());
    hero->beenHit(maxHp / 2, battle::HIT_PLAIN);
    mgr()->rewards().addRewardNum(12);
    mgr()->rewards().addRewardNum(18);
    PveBattleStats hurt = BattlePort::get().battleStats();
    EXPECT_FLOAT_EQ(hurt.hpPercent, static_cast<float>(maxHp - maxHp / 2) / static_cast<float>(maxHp));
    EXPECT_EQ(hurt.rewardNum, 30);

    layer()->finish();
    startBattle(kLevel);
    EXPECT_EQ(BattlePort::get().battleStats().rewardNum, 0);
}

// Rage asked and set through the port is the battle's own: on, it loads the rage ally's
// volleys; the tick then throws them and switches rage off after the last.
TEST_F(BattlePortTest, RageThroughThePortIsTheBattlesRage) {
    setCell(config()->monsterTable, 2000, "buff_def", "2");
    addLevel(kLevel, {{"monsters", "1001_1001"}});
    startBattle(kLevel);
    BattlePort& port = BattlePort::get();
    EXPECT_FALSE(port.isRoleAngry());
    port.setRoleAngry(true);
    EXPECT_TRUE(mgr()->isRoleAngry());
    EXPECT_TRUE(port.isRoleAngry());
    EXPECT_EQ(mgr()->getVolleyNum(), 2);
    EXPECT_GE(ticksUntil([&] { return !port.isRoleAngry(); }, 600), 2);
    EXPECT_EQ(mgr()->getVolleyNum(), -1);

    port.setRoleAngry(true);
    port.setRoleAngry(false);
    EXPECT_FALSE(mgr()->isRoleAngry());
}

// The quit flow pauses and resumes a started battle through the port.
TEST_F(BattlePortTest, PausingThroughThePort) {
    BattlePort& port = BattlePort::get();
    EXPECT_FALSE(port.isBattleStart());
    addLevel(kLevel, {{"monsters", "1001_1001"}});
    startBattle(kLevel);
    EXPECT_TRUE(port.isBattleStart());
    port.pauseBattle(true);
    EXPECT_TRUE(mgr()->isBattlePause());
    port.pauseBattle(false);
    EXPECT_FALSE(mgr()->isBattlePause());
}

}  // namespace battletest
