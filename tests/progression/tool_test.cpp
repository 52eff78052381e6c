/*
 * Exercises the tool inventory against a save file: creation of defaults, loading, damage
 * recovery, purchases, rewards, equipping and random picks. Tests that prepare a file write it
 * before startAll, because that is when the manager loads it. The rest use a fixture that has
 * already started with the default tools. Many tests edit a ToolData through its pointer, then
 * call a manager method that saves the list. A second ToolManager initialised from the same file
 * plays the part of a restart.
 */
#include "prog_fixture.h"
#include "progression/item_grant.h"

namespace {

using ToolFile = ProgressionTest;

TEST_F(ToolFile, FirstStartCreatesTheDefaultTools) {
    startAll();
    const ToolManager::ToolList& list = tools()->getToolList();
    ASSERT_EQ(list.size(), 2u);  // default_tool 1_5|2_3|9_4: tool 9 is not listed ("cost_type" 0)
    EXPECT_EQ(list[0]->id, 1);
    EXPECT_EQ(list[0]->num, 5);
    EXPECT_EQ(list[0]->level, 1);
    EXPECT_TRUE(list[0]->isUse);  // the first tool ever added is equipped
    EXPECT_EQ(list[1]->id, 2);
    EXPECT_EQ(list[1]->num, 3);
    EXPECT_FALSE(list[1]->isUse);
    EXPECT_FALSE(list[1]->isNewUnlock);
    // Compares the exact stored text, so a renamed key, a flag written as true instead of 1, or a
    // missing realNum fails here.
    EXPECT_EQ(readDict(toolFile())["tools"],
              "[{\"id\":1,\"isNewUnlock\":0,\"isuse\":1,\"level\":1,\"num\":5,\"realNum\":0},"
              "{\"id\":2,\"isNewUnlock\":0,\"isuse\":0,\"level\":1,\"num\":3,\"realNum\":0}]\n");
}

// A stash left in realNum moves back to num on load: num 0 with realNum 4 becomes 4 and 0. Record
// 55 is dropped, which leaves two tools from three records.
TEST_F(ToolFile, RoundTripAndTheStashGivenBack) {
    writeFile(toolFile(), {{"tools",
                            "[{\"id\":3,\"level\":2,\"num\":0,\"realNum\":4,\"isuse\":1,\"isNewUnlock\":1},"
                            "{\"id\":9,\"level\":1,\"num\":2},"  // not listed, but a saved record loads
                            "{\"id\":55,\"num\":2}]\n"}});
    startAll();
    ASSERT_EQ(tools()->getToolList().size(), 2u);
    ToolData* mine = tools()->getToolData(3);
    EXPECT_EQ(mine->num, 4);
    EXPECT_EQ(mine->realNum, 0);
    EXPECT_EQ(mine->level, 2);
    EXPECT_TRUE(mine->isUse);
    EXPECT_TRUE(mine->isNewUnlock);
    EXPECT_EQ(tools()->getToolData(9)->num, 2);

    // A direct field write saves nothing by itself. Equipping tool 9 next writes the whole list,
    // and that carries the 6 to disk.
    mine->num = 6;
    tools()->useTool(9, true);
    ToolManager again;
    again.Init();
    EXPECT_EQ(again.getToolData(3)->num, 6);
    EXPECT_TRUE(again.getToolData(9)->isUse);
    EXPECT_EQ(again.getToolData(55), nullptr);
}

// A stored null means the player owns no tools, which differs from having no file: the defaults
// must not come back.
TEST_F(ToolFile, AnEmptyListIsNullAndLoadsWithoutDefaults) {
    writeFile(toolFile(), {{"tools", "null\n"}});
    startAll();
    EXPECT_TRUE(tools()->getToolList().empty());
    EXPECT_EQ(tools()->getDropToolRandomId(), -1);
    EXPECT_EQ(tools()->getBoxToolRandomId(), -1);
    // Starts from values other than the expected ones, to show that a failed pick overwrites both
    // outputs with -1 and 0.
    int id = 0, count = 3;
    EXPECT_EQ(tools()->lotteryOneTool(id, count), nullptr);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(count, 0);
    tools()->saveData();
    EXPECT_EQ(readDict(toolFile())["tools"], "null\n");
}

TEST_F(ToolFile, ADamagedFileWithoutBackupGivesTheDefaultsAndIsKept) {
    writeFile(toolFile(), {});
    TempDir::write(toolFile(), "not a property list");
    startAll();
    EXPECT_EQ(tools()->getToolList().size(), 2u);
    // The unreadable content is moved aside under a new name, so creating the defaults does not
    // destroy it.
    EXPECT_EQ(TempDir::read(toolFile() + ".corrupt-1766738400"), "not a property list");
}

TEST_F(ToolFile, ADamagedFileFallsBackToItsBackupAndIsPutBack) {
    startAll();
    tools()->useTool(2, true);   // the backup holds this change...
    flushSaves();                // (on disk before the next save replaces it)
    tools()->useTool(1, false);  // ...the file the next one
    flushSaves();
    TempDir::write(toolFile(), "not a property list");
    ToolManager again;
    again.Init();
    ASSERT_EQ(again.getToolList().size(), 2u);
    // Tool 1 equipped proves the backup was read, since the lost file had it unequipped. Tool 2
    // equipped rules out the defaults.
    EXPECT_TRUE(again.getToolData(1)->isUse);
    EXPECT_TRUE(again.getToolData(2)->isUse);
    EXPECT_EQ(TempDir::read(toolFile() + ".corrupt-1766738400"), "not a property list");
    // A restart with no save in between finds the same tools, not the defaults.
    ToolManager restarted;
    restarted.Init();
    ASSERT_NE(restarted.getToolData(2), nullptr);
    EXPECT_TRUE(restarted.getToolData(2)->isUse);
}

class Tools : public ProgressionTest {
protected:
    // The base set-up must run before startAll. Each test then begins with tool 1 (5 pieces,
    // equipped) and tool 2 (3 pieces, not equipped).
    void SetUp() override {
        ProgressionTest::SetUp();
        startAll();
    }
    void setCurrency(int coins, int gold) {
        player()->setProp(1, coins);
        player()->setProp(2, gold);
    }
    static TableRow* tool(int id) { return config()->toolTable.FindRowById(id); }
};

// Money before a call, its result code, and money after. Code 0 means done, 1 already at the top
// level, -1 not possible and -2 too little money; only 0 changes the amounts.
struct ToolOp {
    const char* name;
    int coins, gold, result, coinsAfter, goldAfter;
};

// The rows run in order on one inventory, so moving one breaks those after it: buy_done raises
// tool 1 from 5 to 6 pieces, and the later upgrade rows expect 6. Money is checked before the
// level limit, so at level 3 a player with 399 coins gets -2 and one with 400 gets 1, unpaid.
TEST_F(Tools, BuyUpgradeAndUnlockResultCodes) {
    // Tool 4 has no price, so even an owned one is refused with -1 rather than handed out free.
    tools()->addToolData(4, 1, 1, false, false);
    const struct {
        ToolOp op;
        char kind;  // b buy, u upgrade, l unlock
        int id;     // 0: no row (unlock)
        // Zero in both stands for a tool that is not owned.
        int numAfter, levelAfter;
    } cases[] = {
        {{"buy_not_owned", 500, 50, -1, 500, 50}, 'b', 3, 0, 0},
        {{"buy_free_is_invalid", 500, 50, -1, 500, 50}, 'b', 4, 1, 1},
        {{"buy_short", 29, 50, -2, 29, 50}, 'b', 1, 5, 1},
        {{"buy_done", 30, 50, 0, 0, 50}, 'b', 1, 6, 1},
        {{"upgrade_not_owned", 500, 50, -1, 500, 50}, 'u', 3, 0, 0},
        {{"upgrade_free_is_invalid", 500, 50, -1, 500, 50}, 'u', 4, 1, 1},
        {{"upgrade_short", 199, 50, -2, 199, 50}, 'u', 1, 6, 1},
        {{"upgrade_done", 200, 50, 0, 0, 50}, 'u', 1, 6, 2},
        {{"upgrade_again", 300, 50, 0, 0, 50}, 'u', 1, 6, 3},
        {{"upgrade_at_max", 400, 50, 1, 400, 50}, 'u', 1, 6, 3},
        {{"upgrade_at_max_short", 399, 50, -2, 399, 50}, 'u', 1, 6, 3},
        {{"unlock_no_row", 500, 50, -1, 500, 50}, 'l', 0, 0, 0},
        {{"unlock_unlisted", 500, 50, -1, 500, 50}, 'l', 9, 0, 0},
        {{"unlock_free_is_invalid", 500, 50, -1, 500, 50}, 'l', 4, 1, 1},
        {{"unlock_short", 500, 9, -2, 500, 9}, 'l', 3, 0, 0},
        {{"unlock_done", 500, 10, 0, 500, 0}, 'l', 3, 3, 1},
        {{"unlock_owned_adds_three", 200, 0, 0, 0, 0}, 'l', 2, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        // Money is reset for each row, while tool counts and levels carry over.
        setCurrency(c.op.coins, c.op.gold);
        int result = c.kind == 'b'   ? tools()->buyToolNum(c.id)
                     : c.kind == 'u' ? tools()->upgradeTool(c.id)
                                     : tools()->unlockTool(c.id ? tool(c.id) : nullptr);
        EXPECT_EQ(result, c.op.result);
        EXPECT_EQ(player()->getProp(1), c.op.coinsAfter);
        EXPECT_EQ(player()->getProp(2), c.op.goldAfter);
        ToolData* t = c.id ? tools()->getToolData(c.id) : nullptr;
        EXPECT_EQ(t ? t->num : 0, c.numAfter);
        EXPECT_EQ(t ? t->level : 0, c.levelAfter);
    }
    ToolData* mine = tools()->getToolData(3);
    EXPECT_FALSE(mine->isUse);
    EXPECT_FALSE(mine->isNewUnlock);
    // Reloading shows that the upgrades and the unlock reached the file without an explicit save
    // here.
    ToolManager again;
    again.Init();
    EXPECT_EQ(again.getToolData(1)->level, 3);
    EXPECT_EQ(again.getToolData(3)->num, 3);
}

TEST_F(Tools, RewardsSpendingAndRefills) {
    // The count goes from 5 to 10, while the two true flags are ignored because the tool is
    // already owned.
    tools()->addToolData(1, 1, 5, true, true);  // owned: pieces only
    ToolData* bomb = tools()->getToolData(1);
    EXPECT_EQ(bomb->num, 10);
    EXPECT_FALSE(bomb->flag);
    EXPECT_FALSE(bomb->isNewUnlock);
    ItemGrant::grant(8, 3, 2, true, 4);  // not owned: created, not equipped (others exist)
    ToolData* mine = tools()->getToolData(3);
    EXPECT_EQ(mine->num, 2);
    EXPECT_TRUE(mine->flag);
    EXPECT_TRUE(mine->isNewUnlock);
    EXPECT_FALSE(mine->isUse);
    EXPECT_EQ(mine->level, 1);

    mine->num = 0;
    // Spending at zero must stay at zero and not go negative.
    tools()->expendTool(3);
    EXPECT_EQ(mine->num, 0);
    tools()->expendTool(1);
    EXPECT_EQ(bomb->num, 9);
    bomb->num = 7;
    // The refill sets the count instead of adding to it, so 7 drops to 3.
    tools()->addToolByOther(bomb);  // "store_count" 3
    EXPECT_EQ(bomb->num, 3);
    tools()->addToolByOther(nullptr);
    EXPECT_EQ(section(toolFile(), "tools")[0]["num"].asInt(), 3);
}

TEST_F(Tools, EquippingListsAndNewFlags) {
    tools()->addToolData(3, 1, 1, true, true);
    EXPECT_TRUE(tools()->haveToolIsNew());
    // Showing the tools clears their new marks, hence the opposite answer on the next line.
    tools()->haveShowTool();
    EXPECT_FALSE(tools()->haveToolIsNew());
    tools()->useTool(3, true);
    // An equipped tool with no pieces left must still be listed.
    tools()->getToolData(1)->num = 0;
    std::vector<ToolData*> list;
    tools()->getUseToolList(list);  // whatever their counts
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, 1);
    EXPECT_EQ(list[1]->id, 3);
}

TEST_F(Tools, TheSaucerStash) {
    ToolData* bomb = tools()->getToolData(1);    // equipped, 5
    ToolData* barrel = tools()->getToolData(2);  // not equipped, 3
    // Only equipped tools are stashed: tool 1 moves its 5 pieces to realNum, and tool 2 keeps its
    // 3.
    tools()->removeAllTools();
    EXPECT_EQ(bomb->num, 0);
    EXPECT_EQ(bomb->realNum, 5);
    EXPECT_EQ(barrel->num, 3);
    ToolManager again;
    again.Init();
    EXPECT_EQ(again.getToolData(1)->num, 5);

    // Pieces gained while the stash is out are replaced, not added: 2 becomes 5, not 7.
    bomb->num = 2;
    tools()->addAllTools();
    EXPECT_EQ(bomb->num, 5);
    EXPECT_EQ(bomb->realNum, 0);
    EXPECT_EQ(barrel->num, 3);
}

TEST_F(Tools, RandomPicksWithAScriptedSource) {
    tools()->addToolData(3, 1, 1, false, false);
    tools()->useTool(3, true);
    // Drops: the equipped tools [1, 3]; boxes: every tool [1, 2, 3].
    struct Case {
        int draw, drop, box;
    };
    // The draw is taken modulo the list size plus one, and an index past the end becomes the last.
    // With two equipped tools, draw 2 gives index 2, cut to 1, so tool 3; with three tools, draw 3
    // also gives tool 3. The last tool therefore comes up twice as often.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 3, 2}, Case{2, 3, 3}, Case{3, 1, 3}, Case{4, 3, 1}}) {
        SCOPED_TRACE(c.draw);
        scriptRandom({c.draw});
        EXPECT_EQ(tools()->getDropToolRandomId(), c.drop);
        EXPECT_EQ(tools()->getBoxToolRandomId(), c.box);
    }
    // The tool is drawn before the count. In the opposite order, the same script would give tool 2
    // and 3 pieces.
    scriptRandom({5, 1});  // index 5 % 3 = 2: the mine; Random(1, 3) = 1 + 1 % 3
    int id = 0, count = 0;
    EXPECT_EQ(tools()->lotteryOneTool(id, count), tools()->getToolData(3));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(count, 2);
}

}  // namespace
