/*
 * Grants, spends and reads the player's props and checks three results together: the value in
 * memory, the events sent to listeners, and what reaches the save file. Grants enter through
 * ItemGrant, which passes each item type on to the player, weapon, tool or level manager. The
 * fixture starts the managers before each test, and the shared recorder is drained with take(), so
 * every check on events covers what happened since the previous drain.
 */
#include "prog_fixture.h"
#include "progression/item_grant.h"
#include "progression/pve_manager.h"
#include "support/recording_battle_port.h"

namespace {

class PlayerItems : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        startAll();
        recorder.listen();
        // Drops what was recorded so far, so the event counts in the tests start from zero.
        recorder.take();
    }
};

// Every item type of the reward dispatcher: what it grants and whether event 10 follows.
TEST_F(PlayerItems, TheDispatcherGrantsEveryType) {
    PlayerManager* p = player();
    struct Case {
        int type, id, num;
        bool notify;
        int prop;       // the prop index that changes, 0 for none
        int propDelta;  // how much it changes
        bool event10;
    };
    // The rows run in order on one player and their effects add up, which is why the loop takes a
    // fresh snapshot per row. A false notify does not suppress event 10, it only travels as the
    // event's flag. Type 0 changes no prop and still sends the event.
    const Case cases[] = {
        {1, 0, 50, false, 1, 50, true},   {2, 0, 7, true, 2, 7, true},      {3, 0, 40, true, 3, 40, true},
        {4, 0, 2, true, 4, 2, true},      {5, 0, 30, true, 5, 30, true},    {6, 0, 11, true, 6, 11, true},
        {7, 1, 25, true, 0, 0, false},    {8, 3, 4, true, 0, 0, false},     {9, 2, 1, true, 0, 0, false},
        {10, 3, 5, true, 0, 0, false},    {11, 2001, 1, true, 0, 0, false}, {12, 1, 1, true, 0, 0, false},
        {13, 1001, 1, true, 0, 0, false}, {99, 1, 1, true, 0, 0, false},    {0, 0, 5, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int before[9];
        for (int i = 0; i < 9; ++i) before[i] = p->getProp(i);
        int writes = saveFileWriteCount();
        ItemGrant::grant(c.type, c.id, c.num, c.notify, 4);
        // All eight props are compared, so a grant that leaks into a second prop fails too. Type 3
        // with 40, for example, must lift prop 3 from 30 to 70 and leave the other seven as they
        // were.
        for (int i = 1; i < 9; ++i)
            EXPECT_EQ(p->getProp(i), before[i] + (i == c.prop ? c.propDelta : 0)) << i;
        std::vector<EventRecorder::Seen> seen = recorder.take();
        if (c.event10) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].id, 10);
            EXPECT_EQ(seen[0].flag, c.notify);
        } else if (c.type != 10) {
            EXPECT_TRUE(seen.empty());
        }
        if (c.prop != 0) {
            EXPECT_GT(saveFileWriteCount(), writes);
        }  // the profile is saved
    }
    // Type 7 raised the bonus by 25; the healer of type 11 changed the owned allies, and the
    // bonus was recounted from the boats (the raft's 50).
    EXPECT_EQ(p->getRoleProp(1), 50.0f);
    ASSERT_NE(tools()->getToolData(3), nullptr);
    EXPECT_EQ(tools()->getToolData(3)->num, 4);
    EXPECT_TRUE(tools()->getToolData(3)->flag);
    ASSERT_NE(weapons()->getWeaponData(2), nullptr);
    EXPECT_TRUE(weapons()->getWeaponData(2)->isNewUnlock);
    EXPECT_EQ(weapons()->getWeaponData(3)->amm, 25);  // 20 + 5, under the 50 cap
    ASSERT_NE(p->getAllyData(2001), nullptr);
    EXPECT_TRUE(p->getAllyData(2001)->flag);
    EXPECT_TRUE(p->getAllyData(2001)->isNewUnlock);
    EXPECT_EQ(p->getAllyData(1001), nullptr);
}

TEST_F(PlayerItems, ByListAndStringAlwaysNotify) {
    // Bars separate the items and underscores separate type, id and count. Coins go from 800 to
    // 900, gold from 10 to 11, the lone 9 grants nothing, and tool 2 gains two. Two events follow
    // because tools send none.
    ItemGrant::grantText("1_0_100|2_0|9|8_2_2", 1);
    EXPECT_EQ(player()->getProp(1), 900);
    EXPECT_EQ(player()->getProp(2), 11);  // a missing count is 1
    EXPECT_EQ(tools()->getToolData(2)->num, 5);
    std::vector<EventRecorder::Seen> seen = recorder.take();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].flag);
    EXPECT_TRUE(seen[1].flag);
}

TEST_F(PlayerItems, RageIsCappedByAngerMaxUnlessItIsZero) {
    ItemGrant::grant(5, 0, 1000, true, 2);
    EXPECT_EQ(player()->getProp(5), 100);
    // With the cap at 0 the next grant is added in full: 100 + 1000 = 1100.
    setIni("anger_max", "0");
    ItemGrant::grant(5, 0, 1000, true, 2);
    EXPECT_EQ(player()->getProp(5), 1100);
}

TEST_F(PlayerItems, EnergyFromRewardsMayPassTheCap) {
    ItemGrant::grant(3, 0, 15, true, 4);
    EXPECT_EQ(player()->getProp(3), 45);
    // Ten intervals pass with the energy at 45 and the cap at 30. Regeneration must neither add
    // points nor cut the surplus, and the clock moves up to now so that this time is not credited
    // later.
    engine::Clock::advance(3000);
    player()->Tick(0.016f);
    EXPECT_EQ(player()->getProp(3), 45);
    EXPECT_EQ(player()->getLastAddEnergyTime(), kStart + 3000);
}

TEST_F(PlayerItems, StoreItemsGoToTheLevelManager) {
    Singleton<PveManager>::GetSingleton()->Init();
    ItemGrant::grant(14, 2, 1, true, 4);  // an ammunition refill: "goods" 1 + "expend" 2
    ItemGrant::grant(14, 2, 1, true, 4);
    ItemGrant::grant(14, 77, 1, true, 4);  // no such store row: nothing
    OtherToolData* refill = Singleton<PveManager>::GetSingleton()->getOtherDataByType(2);
    ASSERT_NE(refill, nullptr);
    // Each refill is worth 1 + 2 = 3, and the second grant adds to the entry of the first instead
    // of opening another.
    EXPECT_EQ(refill->num, 6);
    EXPECT_EQ(Singleton<PveManager>::GetSingleton()->getOtherList().size(), 1u);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(PlayerItems, PropsOutsideTheRangeReadZeroAndChangeNothing) {
    EXPECT_EQ(player()->getProp(9), 0);
    EXPECT_EQ(player()->getProp(-1), 0);
    // An index outside the range fails the check even for an amount of 0, although getProp reads 0
    // there. The role props follow the same rule.
    EXPECT_FALSE(player()->checkProp(9, 0));
    EXPECT_TRUE(player()->checkProp(1, 800));
    EXPECT_FALSE(player()->checkProp(1, 801));
    player()->subProp(9, 5);
    player()->addProp(-3, 5, 1);
    EXPECT_EQ(player()->getRoleProp(2), 0.0f);
    EXPECT_FALSE(player()->checkRoleProp(2, 0.0f));
    EXPECT_TRUE(player()->checkRoleProp(0, 1.0f));
    // subProp still saves and tells the displays.
    ASSERT_EQ(recorder.take().size(), 1u);
}

TEST_F(PlayerItems, SubPropTellsAndHasNoFloor) {
    player()->subProp(1, 1000);
    // 800 - 1000 is stored as it is, so a caller that must not overspend has to ask checkProp
    // first.
    EXPECT_EQ(player()->getProp(1), -200);
    std::vector<EventRecorder::Seen> seen = recorder.take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].flag);
    EXPECT_EQ(section(playerFile(), "player")["coin"].asInt(), -200);
}

TEST_F(PlayerItems, HugeRewardsDoNotOverflow) {
    // The player already holds 800 coins, so a plain int sum would overflow; the total stops at
    // the largest int instead.
    ItemGrant::grant(1, 0, 2147483647, true, 4);
    EXPECT_EQ(player()->getProp(1), 2147483647);
}

TEST_F(PlayerItems, SpendingFromAFullEnergyBarRestartsTheClock) {
    engine::Clock::set(kStart + 250);
    // The bar is full at 30, so this first spend starts the wait for the next point at 250. The
    // spend at 400 leaves 23 and does not touch the clock, and at 550 one whole interval of 300 s
    // has passed, which gives 24.
    player()->subProp(3, 6);
    EXPECT_EQ(player()->getLastAddEnergyTime(), kStart + 250);
    engine::Clock::set(kStart + 400);
    player()->subProp(3, 1);  // not full any more: the clock stays
    EXPECT_EQ(player()->getLastAddEnergyTime(), kStart + 250);
    engine::Clock::set(kStart + 550);
    player()->Tick(0.016f);
    EXPECT_EQ(player()->getProp(3), 24);
}

TEST_F(PlayerItems, RoleProps) {
    EXPECT_EQ(player()->getRoleProp(1), 50.0f);  // the default raft's bonus
    player()->addRoleProp(1, 50.0f);
    EXPECT_EQ(player()->getRoleProp(1), 100.0f);
    player()->subRoleProp(1, 20.0f);
    EXPECT_EQ(player()->getRoleProp(1), 80.0f);
    player()->setRoleProp(0, 3.0f);
    EXPECT_EQ(player()->getRoleProp(0), 3.0f);
    // Role props wait for the next save of the file.
    EXPECT_EQ(section(playerFile(), "role")["hp_max"].asDouble(), 50.0);
    player()->saveData();
    EXPECT_EQ(section(playerFile(), "role")["hp_max"].asDouble(), 80.0);
}

TEST_F(PlayerItems, ReviveOffer) {
    setIni("ui_reborn_breadnum", "0");
    // The result is 1 when the price is set to 0, 2 when the player holds too few, and 0 when the
    // price was paid. Only the paid case takes from prop 4 and sends events, first 10 and then 37.
    EXPECT_EQ(player()->reborn(), 1);
    EXPECT_EQ(player()->getProp(4), 2);
    setIni("ui_reborn_breadnum", "3");
    EXPECT_EQ(player()->reborn(), 2);
    EXPECT_EQ(player()->getProp(4), 2);
    EXPECT_TRUE(recorder.take().empty());
    setIni("ui_reborn_breadnum", "2");
    EXPECT_EQ(player()->reborn(), 0);
    EXPECT_EQ(player()->getProp(4), 0);
    std::vector<EventRecorder::Seen> seen = recorder.take();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, 10);
    EXPECT_EQ(seen[1].id, 37);
}

TEST_F(PlayerItems, UseAnger) {
    RecordingBattlePort battle;
    // With no rage the call is refused with -1. A later call returns 1 while the battle is already
    // in rage, and that check has to come before the spending, or the refilled 100 would be lost.
    EXPECT_EQ(player()->useAnger(), -1);
    player()->fillAnger();
    EXPECT_EQ(player()->getProp(5), 100);
    EXPECT_EQ(player()->useAnger(), 0);
    EXPECT_EQ(battle.rageSets, std::vector<bool>{true});
    EXPECT_EQ(player()->getProp(5), 0);
    player()->fillAnger();
    EXPECT_EQ(player()->useAnger(), 1);  // already in rage: nothing spent
    EXPECT_EQ(player()->getProp(5), 100);
    EXPECT_EQ(battle.rageSets.size(), 1u);
}

}  // namespace
