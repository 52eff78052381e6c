// Level set-up: the order of its checks, its result codes, the energy, and the loading of
// the level's avatars with its progress events.
#include "battle_fixture.h"

namespace battletest {

namespace {

constexpr int kPrice = 5;

struct PrepareCase {
    const char* name;
    int level;
    int energy;          // the player's energy before
    int result;          // prepareGame's result
    int energyAfter;
    const char* uiCall;  // the window call it makes ("" none)
};

}  // namespace

class PrepareTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        DataTable& game = config()->gameTable;
        auto level = [&](int id, const char* monsters) {
            addRow(game, {{"id", std::to_string(id)},
                          {"energy", std::to_string(kPrice)},
                          {"monsters", monsters},
                          {"conds", "0_2"},
                          {"levels", "1_1"},
                          {"drop_time", "30_30"}},
                   true);
        };
        level(9001, "1001_1002|1001");   // plays
        level(9002, "");                 // no waves
        level(9003, "|1001");            // an empty first wave
        level(9004, "1001_9999");        // a monster without a row
        // A monster whose avatar has no row can never be made.
        addRow(config()->monsterTable, {{"id", "9103"}, {"avatar", "9193"}, {"skill", "1"}, {"bodysize", "1"}}, true);
        level(9005, "9103|9103");        // nothing that can be made
    }
};

// Every refusal leaves the energy where it was; only a level that starts spends it.
TEST_F(PrepareTest, ResultsAndEnergyByCase) {
    const std::string errorText = "alert 1 " + config()->getMsgString("ui_error_data");
    const std::string shortText = "needbuy 1 " + config()->getMsgString("ui_energy_notenough") + " 3";
    const PrepareCase cases[] = {
        {"no level row", 8999, 20, 2, 20, errorText.c_str()},
        {"energy short", 9001, kPrice - 1, 1, kPrice - 1, shortText.c_str()},
        {"no waves", 9002, 20, 2, 20, errorText.c_str()},
        {"empty first wave", 9003, 20, 1, 20, errorText.c_str()},
        {"monster row missing", 9004, 20, 2, 20, errorText.c_str()},
        {"no monster can be made", 9005, 20, 2, 20, errorText.c_str()},
        {"starts", 9001, 20, 0, 20 - kPrice, "loading 1 1 9001"},
        {"starts with exactly the price", 9001, kPrice, 0, 0, "loading 1 1 9001"},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui.calls.clear();
        player()->setProp(3, c.energy);
        EXPECT_EQ(mgr()->prepareGame(c.level), c.result);
        EXPECT_EQ(player()->getProp(3), c.energyAfter);
        ASSERT_EQ(ui.calls.size(), 1u) << (ui.calls.empty() ? "" : ui.calls.back());
        EXPECT_EQ(ui.calls[0], c.uiCall);
        EXPECT_EQ(mgr()->getGameId(), c.level);
        step(10);  // any loading runs out before the next case
    }
}

TEST_F(PrepareTest, MissingHeroRoleRefusesWithoutSpending) {
    player()->setRoleProp(0, 77.0f);  // no such role row
    player()->setProp(3, 20);
    EXPECT_EQ(mgr()->prepareGame(9001), 1);
    EXPECT_EQ(player()->getProp(3), 20);
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(PrepareTest, ShortEnergyPlaysTheRefusalSound) {
    player()->setProp(3, 0);
    EXPECT_EQ(mgr()->prepareGame(9001), 1);
    EXPECT_EQ(effectPlays("sounds/refuse.wav"), 1);
    EXPECT_EQ(mgr()->loading().getLoadTotal(), 0);  // nothing was set up
    EXPECT_TRUE(mgr()->waves().getWaves().empty());
}

TEST_F(PrepareTest, TheTutorialBattleIsLevelOneAtItsStep) {
    int step = config()->ini["guide_battle_id"];
    struct {
        int level, guide;
        bool tutorial;
    } cases[] = {{1, step, true}, {1, step + 1, false}, {2, step, false}};
    for (auto& c : cases) {
        player()->setGuide(c.guide, true);
        player()->setProp(3, 100);
        ASSERT_EQ(mgr()->prepareGame(c.level), 0);
        EXPECT_EQ(mgr()->isGuideBattle(), c.tutorial) << c.level << " at step " << c.guide;
        EXPECT_EQ(mgr()->canDropTool(), !c.tutorial);
        runner->steps(30);
    }
}

TEST_F(PrepareTest, WavesCountsAndTimersFromTheRow) {
    ASSERT_EQ(prepareLevel(9001), 0);
    ASSERT_EQ(mgr()->waves().getWaves().size(), 2u);
    EXPECT_EQ(mgr()->waves().getFirstWaveSize(), 2);
    EXPECT_EQ(mgr()->getMonsterTotal(), 3);
    EXPECT_EQ(mgr()->getKillNum(), 0);
    EXPECT_EQ(mgr()->spawning().getWaveIndex(), 0);
    EXPECT_DOUBLE_EQ(mgr()->spawning().getWaveWaitTimer(), -100.0);
    EXPECT_FLOAT_EQ(mgr()->rewards().getDropTimer(), 30.0f);  // "30_30"
    const RectData& boat = mgr()->getBoatHitArea();
    float scale = GameManager::GetSingleton()->getGameHeightScale();
    EXPECT_FLOAT_EQ(boat.x, 30.0f);
    EXPECT_FLOAT_EQ(boat.y, 120.0f * scale);
    EXPECT_FLOAT_EQ(boat.h, 260.0f * scale);
    EXPECT_FALSE(mgr()->isRandBattle());
}

TEST_F(PrepareTest, ARandomDropIntervalDrawsWithinItsRange) {
    TableRow* row = config()->gameTable.FindRowById(9001);
    row->Get("drop_time") = TableCell("20_40");
    // Fixed spawn ranges: the set-up's burst and gap take no draw before the drop time's.
    setIni("create_monster_tick_num", "2_2");
    setIni("create_monster_tick", "50_50");
    ScriptedDraws draws({7});  // Random(20, 40) = 20 + 7 % 21
    ASSERT_EQ(prepareLevel(9001), 0);
    EXPECT_FLOAT_EQ(mgr()->rewards().getDropTimer(), 27.0f);
}

TEST_F(PrepareTest, IsRandBattleOnlyWithARowOfBossMinusOne) {
    EXPECT_FALSE(mgr()->isRandBattle());  // before any level
    TableRow* row = config()->gameTable.FindRowById(9001);
    row->Get("isboss") = TableCell("-1");
    ASSERT_EQ(prepareLevel(9001), 0);
    EXPECT_TRUE(mgr()->isRandBattle());
}

// The avatars are loaded one at a time; the progress goes 0..n of n, one event per step.
TEST_F(PrepareTest, ProgressEventsCountEveryAvatarOnce) {
    listenLoading();
    ASSERT_EQ(prepareLevel(9001), 0);
    const std::vector<int>& want = mgr()->loading().getAvatarsToLoad();
    // The hero's avatar, monsters 1001 and 1002 (1001 twice in the waves, once here), and 200.
    int n = static_cast<int>(want.size());
    ASSERT_GE(n, 4);
    EXPECT_EQ(std::count(want.begin(), want.end(), 200), 1);
    std::vector<std::string> expected;
    for (int i = 0; i <= n; ++i) expected.push_back("1 " + std::to_string(n) + " " + std::to_string(i) + " loading...");
    EXPECT_EQ(progress.seen, expected);
    for (int id : want) EXPECT_NE(std::find(mgr()->loading().getLoadedAvatars().begin(), mgr()->loading().getLoadedAvatars().end(), id),
                                  mgr()->loading().getLoadedAvatars().end()) << id;

    // Set up again: everything is loaded, so one event carries 1 of 1.
    progress.seen.clear();
    ASSERT_EQ(prepareLevel(9001), 0);
    step(3);
    EXPECT_EQ(progress.seen, std::vector<std::string>{"1 1 1 loading..."});
    EXPECT_EQ(mgr()->getLoadMode(), battle::LOAD_BATTLE_DONE);
}

TEST_F(PrepareTest, AvatarTwoHundredIsLoadedEvenWhenNoMonsterUsesIt) {
    ASSERT_EQ(prepareLevel(9001), 0);
    const std::vector<int>& loaded = mgr()->loading().getLoadedAvatars();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), 200), loaded.end());
}

// A monster whose avatar has no row, and an avatar whose files do not load, never stall the
// loading: each counts as done, is logged once, and the battle gets to its start.
TEST_F(PrepareTest, AMissingAvatarRowOrAFailedLoadStillEndsTheLoading) {
    addRow(config()->monsterTable, {{"id", "9101"}, {"avatar", "9191"}, {"skill", "1"}, {"bodysize", "1"}}, true);
    addRow(config()->avatarTable,
           {{"id", "9192"}, {"role", "broken_one"}, {"xml", "anim/no_such_file.json"}, {"plist", ""}, {"png", ""}},
           true);
    addRow(config()->monsterTable, {{"id", "9102"}, {"avatar", "9192"}, {"skill", "1"}, {"bodysize", "1"}}, true);
    addRow(config()->gameTable,
           {{"id", "9010"}, {"energy", "1"}, {"monsters", "9101_9102"}, {"conds", "0_2"}, {"levels", "1_1"}}, true);
    listenLoading();
    ASSERT_EQ(prepareLevel(9010), 0);
    EXPECT_EQ(mgr()->getLoadMode(), battle::LOAD_BATTLE_DONE);
    int n = mgr()->loading().getLoadTotal();
    ASSERT_FALSE(progress.seen.empty());
    EXPECT_EQ(progress.seen.back(), "1 " + std::to_string(n) + " " + std::to_string(n) + " loading...");
    // The monster that cannot be made is left out of the waves and of the level's count.
    EXPECT_EQ(logCount("level 9010: monster 9101 has avatar 9191, which has no row in avatar.txt; the level goes on "
                       "without it"),
              1);
    EXPECT_EQ(logCount("placeholder"), 0);
    EXPECT_EQ(mgr()->getMonsterTotal(), 1);
    ASSERT_EQ(mgr()->waves().getWaves().size(), 1u);
    EXPECT_EQ(mgr()->waves().getWaves()[0].ids, std::vector<int>{9102});
    EXPECT_EQ(logCount("avatar 9192: skeleton \"broken_one\" did not load"), 1);
    const std::vector<int>& loaded = mgr()->loading().getLoadedAvatars();
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), 9191), loaded.end());
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), 9192), loaded.end());
}

TEST_F(PrepareTest, RoleAvatarsForTheMenusEndWithEvent22) {
    listenLoading();
    EXPECT_FALSE(mgr()->loadRoleAvatars());
    ASSERT_TRUE(stepUntil([this] { return progress.heroLoaded > 0; }, 300));
    EXPECT_EQ(progress.heroLoaded, 1);
    EXPECT_TRUE(progress.seen.empty());  // no progress events in this mode
    // Now every role avatar is loaded: nothing to do, nothing pushed.
    EXPECT_TRUE(mgr()->loadRoleAvatars());
    step(5);
    EXPECT_EQ(progress.heroLoaded, 1);
}

}  // namespace battletest

namespace battletest {

TEST_F(PrepareTest, StartGameBeginsTheBattleAndClearsItsHolds) {
    ASSERT_EQ(prepareLevel(9001), 0);
    BattleState::setPaused(true);
    BattleState::setBoxShow(true);
    mgr()->startGame(layer());
    EXPECT_TRUE(mgr()->isBattleStart());
    EXPECT_FALSE(mgr()->isBattlePause());
    EXPECT_FALSE(mgr()->isBoxShow());
    EXPECT_FALSE(mgr()->isMonsterPause());
    mgr()->finishGame();
    EXPECT_FALSE(mgr()->isBattleStart());
    EXPECT_EQ(mgr()->getGameId(), 0);
}

TEST_F(PrepareTest, TheTutorialStartEndsEvenWhenItsWaveNeverRunsOut) {
    player()->setGuide(config()->ini["guide_battle_id"], true);
    ASSERT_EQ(prepareLevel(1), 0);
    ASSERT_TRUE(mgr()->isGuideBattle());
    mgr()->startGame(layer());  // returns: the first wave is brought out, however spawning goes
    EXPECT_TRUE(mgr()->isBattleStart());
}

}  // namespace battletest
