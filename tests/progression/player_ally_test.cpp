/*
 * Drives the player manager through unlocking, upgrading, adding and equipping allies, boats and
 * roles, and checks the result code and both currencies after the paid operations. The
 * table-driven tests run their rows in order on one player, so a row can depend on what an earlier
 * one bought or raised. Owned boats also feed the hero's maximum hp, which is recounted as the set
 * of allies or their levels change. Some tests load a second manager from the profile file to see
 * what was really saved or recomputed.
 */
#include "prog_fixture.h"
#include "progression/item_grant.h"

namespace {

class PlayerAllies : public ProgressionTest {
protected:
    // Listening starts after the managers are up, and the first take drops what is already
    // recorded, so later counts start from nothing.
    void SetUp() override {
        ProgressionTest::SetUp();
        startAll();
        recorder.listen();
        recorder.take();
    }
    static TableRow* monster(int id) { return config()->monsterTable.FindRowById(id); }
    static TableRow* role(int id) { return config()->roleTable.FindRowById(id); }
    static TableRow* store(int id) { return config()->storeTable.FindRowById(id); }
    // Sets both amounts outright instead of adding to them, so what one case leaves over cannot
    // change the next. Property 1 is coins and property 2 is gold.
    void setCurrency(int coins, int gold) {
        player()->setProp(1, coins);
        player()->setProp(2, gold);
    }
};

// One buy, unlock or upgrade: the result and the currencies after it.
struct Op {
    const char* name;
    int coins, gold;  // before
    // 0 is done, 1 is already at the maximum level, -1 is refused as invalid and -2 is too little
    // currency. In the tables below, every code but 0 leaves both currencies as they were.
    int result;       // expected code
    int coinsAfter, goldAfter;
};

// The cost depends on the current level: 100 coins at level 1, then 150 at level 2, so 1000
// becomes 850. The last two rows fix the order of the checks: an ally at its maximum level with
// only 10 coins gives -2, not 1, so the price is looked at before the level limit.
TEST_F(PlayerAllies, UpgradeAllyResultCodes) {
    // archer 2000: upgrade_cost 100|2_50 in coins, max_level 3; starts owned at level 1.
    const struct {
        Op op;
        int id;
        int levelBefore, levelAfter;
    } cases[] = {
        {{"not_owned", 5000, 50, -1, 5000, 50}, 2001, 0, 0},
        {{"free_upgrade_is_invalid", 5000, 50, -1, 5000, 50}, 7000, 1, 1},
        {{"short_of_coins", 99, 50, -2, 99, 50}, 2000, 1, 1},
        {{"done", 100, 50, 0, 0, 50}, 2000, 1, 2},
        {{"done_again", 1000, 50, 0, 850, 50}, 2000, 2, 3},
        {{"at_max", 1000, 50, 1, 1000, 50}, 2000, 3, 3},
        {{"at_max_short", 10, 50, -2, 10, 50}, 2000, 3, 3},
    };
    // Owned beforehand, so that its row is refused for the missing cost and not for being unowned.
    player()->addAlly(7000, 1, false, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        setCurrency(c.op.coins, c.op.gold);
        // Fetched before the upgrade and read again after it, so the upgrade must change this
        // entry in place. It is null for the unowned ally, whose levels of 0 in the table are then
        // not compared.
        AllyData* ally = player()->getAllyData(c.id);
        if (ally) {
            EXPECT_EQ(ally->level, c.levelBefore);
        }
        EXPECT_EQ(player()->upgradeAlly(c.id), c.op.result);
        EXPECT_EQ(player()->getProp(1), c.op.coinsAfter);
        EXPECT_EQ(player()->getProp(2), c.op.goldAfter);
        if (ally) {
            EXPECT_EQ(ally->level, c.levelAfter);
        }
    }
    // Saved at once.
    PlayerManager again;
    // A second manager reads the profile from disk. Nothing here asks for a save, so level 3 can
    // be seen only if the upgrade wrote it.
    again.Init();
    EXPECT_EQ(again.getAllyData(2000)->level, 3);
}

TEST_F(PlayerAllies, AnAllyAboveItsMaxLevelIsSetBack) {
    // Written straight into the entry, past the checks of an upgrade. The upgrade then brings 7
    // down to the maximum of 3, answers 1 and takes no coins.
    player()->getAllyData(2000)->level = 7;
    setCurrency(5000, 0);
    EXPECT_EQ(player()->upgradeAlly(2000), 1);
    EXPECT_EQ(player()->getAllyData(2000)->level, 3);
    EXPECT_EQ(player()->getProp(1), 5000);
}

// Ally 2001 costs 20 gold: with 19 it is refused and stays unowned, which the next row needs in
// order to buy it with exactly 20.
TEST_F(PlayerAllies, UnlockAllyResultCodes) {
    const struct {
        Op op;
        int id;  // 0: no row
        bool ownedAfter;
    } cases[] = {
        {{"no_row", 5000, 50, -1, 5000, 50}, 0, false},
        {{"already_owned", 5000, 50, -1, 5000, 50}, 2000, true},
        {{"not_an_ally", 5000, 50, -1, 5000, 50}, 1001, false},
        {{"skill_row_missing", 5000, 50, -1, 5000, 50}, 2002, false},
        {{"free_unlock_is_invalid", 5000, 50, -1, 5000, 50}, 2003, false},
        {{"short_of_gold", 5000, 19, -2, 5000, 19}, 2001, false},
        {{"done_in_gold", 5000, 20, 0, 5000, 0}, 2001, true},
        {{"done_rage_ally", 100, 0, 0, 0, 0}, 4000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        setCurrency(c.op.coins, c.op.gold);
        // Id 0 stands for a null row, which must be refused with -1 like any other invalid
        // request.
        EXPECT_EQ(player()->unlockAlly(c.id ? monster(c.id) : nullptr), c.op.result);
        EXPECT_EQ(player()->getProp(1), c.op.coinsAfter);
        EXPECT_EQ(player()->getProp(2), c.op.goldAfter);
        if (c.id) {
            EXPECT_EQ(player()->getAllyData(c.id) != nullptr, c.ownedAfter);
        }
    }
    AllyData* healer = player()->getAllyData(2001);
    EXPECT_EQ(healer->level, 1);
    EXPECT_FALSE(healer->isUse);  // "is_puton_self" 0
    EXPECT_FALSE(healer->flag);
    // An unlocked ally is not marked as new, whereas an unlocked role is.
    EXPECT_FALSE(healer->isNewUnlock);
}

using PlayerBoats = ProgressionTest;

TEST_F(PlayerBoats, TheBoatOfType101NeedsABoatOfType100) {
    // The file must exist before Init reads it. Its null ally list leaves the player without the
    // raft that a new player owns, so the need for a type 100 boat can be seen.
    writePlayerFile({{"player", "{\"coin\":1000}\n"}, {"ally", "null\n"}});
    player()->Init();
    TableRow* sloop = config()->monsterTable.FindRowById(3001);
    EXPECT_EQ(player()->unlockAlly(sloop), -1);
    EXPECT_EQ(player()->getProp(1), 1000);
    EXPECT_EQ(player()->unlockAlly(config()->monsterTable.FindRowById(3000)), 0);
    EXPECT_EQ(player()->unlockAlly(sloop), 0);
    // The two boats cost 700 together, and the refused first try took nothing.
    EXPECT_EQ(player()->getProp(1), 300);
    EXPECT_EQ(player()->getRoleProp(1), 90.0f);
}

TEST_F(PlayerAllies, BoatsRaiseTheHerosMaxHp) {
    // 3000 (type 100) is owned from the start at level 1: "hp" 50|2_25.
    player()->updateRoleMaxHp();
    EXPECT_EQ(player()->getRoleProp(1), 50.0f);

    // Refilled before each purchase, so that a lack of coins cannot be what stops it.
    setCurrency(1000, 0);
    // With a boat of type 100 owned, the boat of type 101 may be had.
    EXPECT_EQ(player()->unlockAlly(monster(3001)), 0);
    EXPECT_EQ(player()->getRoleProp(1), 90.0f);

    player()->addAlly(3005, 3, false, false);    // type 105, "hp" 10|9_10 gives 30 at level 3
    player()->addAlly(3010, 1, false, false);    // type 110 adds nothing
    player()->addAlly(5000, 1, false, false);    // the stab trap adds nothing
    EXPECT_EQ(player()->getRoleProp(1), 120.0f);  // recounted whenever an ally is added
    setCurrency(1000, 0);
    EXPECT_EQ(player()->upgradeAlly(3000), 0);  // level 2: 75
    // Raft 75 at level 2, sloop 40, junk 10 + 2 * 10 = 30: 145 in all.
    EXPECT_EQ(player()->getRoleProp(1), 75.0f + 40.0f + 30.0f);
    player()->useAlly(3000, true);
    player()->useAlly(3005, false);
    // The flags now differ, one boat on and one off. The recount is asked for directly, so the
    // total is tested whether or not equipping triggers one itself.
    player()->updateRoleMaxHp();
    EXPECT_EQ(player()->getRoleProp(1), 145.0f);  // equipped or not
}

// The bonus is the boats': recounted whenever the owned allies change (an unlock, a reward,
// a pack's items, an upgrade) and when the profile loads, whatever the file says.
TEST_F(PlayerAllies, TheBoatBonusFollowsEveryChangeOfTheOwnedAllies) {
    EXPECT_EQ(player()->getRoleProp(1), 50.0f);  // a new player's default raft, level 1
    setCurrency(1000, 0);
    ASSERT_EQ(player()->unlockAlly(monster(3001)), 0);  // the sloop: 40
    EXPECT_EQ(player()->getRoleProp(1), 90.0f);
    ItemGrant::grant(11, 3005, 1, true, 4);  // a reward: the junk, 10 at level 1
    EXPECT_EQ(player()->getRoleProp(1), 100.0f);
    // Kind 11 is an ally, and one text grants three of them. None adds hp, so the total must stay
    // 100 even though the owned list changes.
    ItemGrant::grantText("11_3010_1|11_5000_1|11_2001_1", 1);  // a barge, a trap, an ally: nothing
    EXPECT_EQ(player()->getRoleProp(1), 100.0f);
    setCurrency(1000, 0);
    ASSERT_EQ(player()->upgradeAlly(3000), 0);  // the raft at level 2: 75
    EXPECT_EQ(player()->getRoleProp(1), 125.0f);
    // Raft 75, sloop 40 and junk 10 at level 1 make 125. The file must already hold the new total,
    // not the one from before the upgrade.
    EXPECT_EQ(section(playerFile(), "role")["hp_max"].asDouble(), 125.0);

    // A file written with a stale bonus loads with the boats' own.
    writePlayerFile({{"role", "{\"id\":1.0,\"hp_max\":7.0}\n"},
                     {"ally", "[{\"id\":3000,\"isNewUnlock\":0,\"isUse\":1,\"level\":2,\"type\":100},"
                              "{\"id\":3005,\"isNewUnlock\":0,\"isUse\":0,\"level\":3,\"type\":0}]\n"}});
    // The saved 7 is ignored and the sum is made from the levels: 75 for the raft and 30 for the
    // junk. The junk counts although its saved type is 0, so the sum does not rely on the type in
    // the file.
    PlayerManager again;
    again.Init();
    EXPECT_EQ(again.getRoleProp(1), 75.0f + 30.0f);
}

TEST_F(PlayerAllies, AddAllyRefusals) {
    size_t owned = player()->getAllyList().size();
    player()->addAlly(1001, 1, true, true);  // isAlly 0
    player()->addAlly(2002, 1, true, true);  // skill row missing
    player()->addAlly(9999, 1, true, true);  // no row
    // Adding an owned ally is no way to raise its level: 3 is asked for and it stays at 1.
    player()->addAlly(2000, 3, true, true);  // owned: unchanged
    EXPECT_EQ(player()->getAllyList().size(), owned);
    EXPECT_EQ(player()->getAllyData(2000)->level, 1);
    // A level below 1 is raised to 1. The entry is kept with a null skill row, so code that reads
    // the skill of an owned ally must allow for null.
    player()->addAlly(4000, -2, true, false);  // the rage ally needs no skill row
    ASSERT_NE(player()->getAllyData(4000), nullptr);
    EXPECT_EQ(player()->getAllyData(4000)->level, 1);
    EXPECT_EQ(player()->getAllyData(4000)->skillRow, nullptr);
}

// Allies and boats have separate new marks: showing one group clears its own and leaves the
// other's.
TEST_F(PlayerAllies, NewFlagsOfAlliesAndBoats) {
    EXPECT_FALSE(player()->haveAllyIsNew());
    EXPECT_FALSE(player()->haveBoatIsNew());
    player()->addAlly(6000, 1, false, true);  // type 50 counts for neither
    EXPECT_FALSE(player()->haveAllyIsNew());
    EXPECT_FALSE(player()->haveBoatIsNew());
    player()->addAlly(5000, 1, false, true);  // type 200: a boat for the new flags
    EXPECT_FALSE(player()->haveAllyIsNew());
    EXPECT_TRUE(player()->haveBoatIsNew());
    player()->addAlly(4000, 1, false, true);  // type 3: an ally
    EXPECT_TRUE(player()->haveAllyIsNew());
    player()->haveShowAlly();
    EXPECT_FALSE(player()->haveAllyIsNew());
    EXPECT_TRUE(player()->haveBoatIsNew());
    player()->haveShowBoat();
    EXPECT_FALSE(player()->haveBoatIsNew());
    // Type 50 belongs to neither group, so its mark survives both calls.
    EXPECT_TRUE(player()->getAllyData(6000)->isNewUnlock);
}

TEST_F(PlayerAllies, LookupsAndEquipping) {
    player()->addAlly(7000, 1, false, false);
    EXPECT_EQ(player()->getAllyByType(1)->id, 2000);  // the first acquired
    EXPECT_EQ(player()->getAllyByType(2), nullptr);
    EXPECT_FALSE(player()->useAlly(2001, true));  // not owned
    EXPECT_TRUE(player()->useAlly(7000, true));
    // The result is the state after the call, so false means either unequipped or not owned. A
    // caller that must tell them apart has to look the ally up.
    EXPECT_FALSE(player()->useAlly(7000, false));
    EXPECT_FALSE(player()->getAllyData(7000)->isUse);
}

TEST_F(PlayerAllies, TheMagePack) {
    // The pack costs 50 gold, so 49 is one short.
    setCurrency(0, 49);
    EXPECT_EQ(player()->unlockMage(store(6)), -2);
    EXPECT_EQ(player()->unlockMage(nullptr), -1);
    EXPECT_EQ(player()->unlockMage(store(1)), -1);  // cost 0
    EXPECT_FALSE(player()->haveChangeSheep());
    recorder.take();

    setCurrency(0, 100);
    EXPECT_EQ(player()->unlockMage(store(6)), 0);
    EXPECT_TRUE(player()->haveChangeSheep());
    EXPECT_EQ(player()->getProp(2), 50);
    EXPECT_EQ(player()->getProp(1), 500);
    EXPECT_EQ(tools()->getToolData(1)->num, 7);
    EXPECT_EQ(recorder.count(20), 1);

    // Owned already: paid, the items granted again, the event pushed.
    EXPECT_EQ(player()->unlockMage(store(6)), 0);
    // Each purchase takes 50 gold and grants 500 coins: gold goes 100, 50, 0 while coins go 0,
    // 500, 1000. Owning the mage does not block a second payment.
    EXPECT_EQ(player()->getProp(2), 0);
    EXPECT_EQ(player()->getProp(1), 1000);
    EXPECT_EQ(recorder.count(20), 1);
}

// Role 2 costs 1000 coins, so 999 fails and leaves it unowned for the next row. Once bought, it is
// refused with -1 even though the coins would suffice.
TEST_F(PlayerAllies, UnlockRoleResultCodes) {
    const struct {
        Op op;
        int id;
    } cases[] = {
        {{"no_row", 5000, 100, -1, 5000, 100}, 0},
        {{"already_owned", 5000, 100, -1, 5000, 100}, 1},
        {{"free_is_invalid", 5000, 100, -1, 5000, 100}, 4},
        {{"short_of_coins", 999, 100, -2, 999, 100}, 2},
        {{"done", 1000, 100, 0, 0, 100}, 2},
        {{"done_again_is_refused", 5000, 100, -1, 5000, 100}, 2},
        {{"done_in_gold", 0, 50, 0, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        setCurrency(c.op.coins, c.op.gold);
        EXPECT_EQ(player()->unlockRole(c.id ? role(c.id) : nullptr), c.op.result);
        EXPECT_EQ(player()->getProp(1), c.op.coinsAfter);
        EXPECT_EQ(player()->getProp(2), c.op.goldAfter);
    }
    RoleData* tomo = player()->getRoleData(2);
    ASSERT_NE(tomo, nullptr);
    EXPECT_FALSE(tomo->isUse);
    EXPECT_TRUE(tomo->isNewUnlock);
    // Unlocking does not switch roles: property 0, the current role's id, is still 1 until useRole
    // is called.
    EXPECT_EQ(player()->getRoleProp(0), 1.0f);
}

TEST_F(PlayerAllies, UseRole) {
    player()->addRole(2, false, false);
    // The second argument is not an on/off switch as it is in useAlly: role 2 is equipped with
    // false, and role 1 is unequipped in the same call.
    player()->useRole(2, false);
    EXPECT_TRUE(player()->getRoleData(2)->isUse);
    EXPECT_FALSE(player()->getRoleData(1)->isUse);
    EXPECT_EQ(player()->getRoleProp(0), 2.0f);
    player()->useRole(3, true);  // not owned: every role unequipped, the current id stays
    EXPECT_FALSE(player()->getRoleData(1)->isUse);
    EXPECT_FALSE(player()->getRoleData(2)->isUse);
    // After a call with an unowned id, property 0 still names role 2 although no role is in use,
    // so the property alone does not prove that a role is equipped.
    EXPECT_EQ(player()->getRoleProp(0), 2.0f);
}

}  // namespace
