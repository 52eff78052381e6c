// Level progress: the level file, battle results and the saucer stash.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/callback_item.h"
#include "core/events_dispatcher.h"
#include "engine/analytics/stats_client.h"
#include "engine/platform/json.h"
#include "progression/player_manager.h"
#include "progression/prog_fixture.h"
#include "progression/pve_manager.h"
#include "progression/save_file.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sdk_analytics.h"
#include "support/recording_battle_port.h"


namespace {

struct EventCounter {
    int count = 0;
    void on() { ++count; }
};

class PveTest : public ProgressionTest {
protected:
    PveTest() : ProgressionTest(Data::Written) {}
    void SetUp() override {
        ProgressionTest::SetUp();
        writeStandardData();
    }

    // The start-up order of the game: configuration, then the managers.
    void startGame() {
        loadConfig();
        Singleton<EventsDispatcher>::GetSingleton()->Init();
        player()->Init();
        weapons()->Init();
        tools()->Init();
        pve()->Init();
    }

    Json::Value pveJson() {
        Json::Value v;
        engine::json::parse(pveText(), &v);
        return v;
    }

    // The counter lives as long as the fixture, which outlives the game's teardown.
    EventCounter* listen(unsigned id) {
        counters.push_back(std::make_unique<EventCounter>());
        EventCounter* counter = counters.back().get();
        CallbackItem* item = CallBackItemMaker(counter, &EventCounter::on);
        Singleton<EventsDispatcher>::GetSingleton()->RegisterEventProc(id, item);
        return counter;
    }
    std::vector<std::unique_ptr<EventCounter>> counters;

    void deliver() { Singleton<EventsDispatcher>::GetSingleton()->ProcessAllEvents(16); }
};

TEST_F(PveTest, NewPlayerGetsDefaultsSavedAtOnce) {
    startGame();
    EXPECT_EQ(pve()->getCurLevel(), 1);
    EXPECT_EQ(pve()->getRandLeftTimes(), 3);
    EXPECT_EQ(pve()->getRandLeftAdd(), 2);
    EXPECT_EQ(pve()->getLastSheepChangeTime(), 0);
    EXPECT_EQ(pve()->getLastRandAddTime(), (int)engine::Clock::now());

    Json::Value v = pveJson();
    EXPECT_TRUE(v["levelList"].isNull());
    EXPECT_TRUE(v["otherList"].isNull());
    EXPECT_EQ(v["curLevel"]["level"].asInt(), 1);
    EXPECT_EQ(v["rand_left"].asInt(), 3);
    EXPECT_EQ(v["rand_left_add"].asInt(), 2);
    EXPECT_EQ(v["last_sheep_change_time"].asInt(), 0);
    std::string text = pveText();
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find(' '), std::string::npos);
}

// The manager may be created before the configuration is read (its constructor loads the
// file): that load must not write defaults made from an empty configuration.
TEST_F(PveTest, EarlyLoadNeverWritesOverThePlayersFile) {
    writePve("{\"curLevel\":{\"level\":5},\"levelList\":[{\"id\":2,\"chat1\":1}],\"rand_left\":1}\n");
    std::string before = TempDir::read(pvePath());
    pve();  // constructed with no configuration loaded
    EXPECT_EQ(TempDir::read(pvePath()), before);
    pve()->saveData();  // not initialised yet: leaves the file alone
    EXPECT_EQ(TempDir::read(pvePath()), before);

    startGame();
    EXPECT_EQ(pve()->getCurLevel(), 5);
    EXPECT_EQ(pve()->getRandLeftTimes(), 1);
    ASSERT_EQ(pve()->getLevelList().size(), 1u);
    EXPECT_FALSE(pve()->needShowChat(2, 1));
}

TEST_F(PveTest, EarlyLoadWithoutFileCreatesNothing) {
    pve();
    EXPECT_FALSE(std::filesystem::exists(pvePath()));
    startGame();
    flushSaves();
    EXPECT_TRUE(std::filesystem::exists(pvePath()));
    EXPECT_EQ(pve()->getCurLevel(), 1);
}

TEST_F(PveTest, FileRoundTripsAndKeepsLevelsWithoutRowsAsTheyWere) {
    writePve(
        "{\"curLevel\":{\"level\":3},\"last_rand_add_time\":77,\"last_sheep_change_time\":66,"
        "\"levelList\":[{\"checknew\":1,\"chat1\":0,\"chat2\":2,\"id\":1},{\"id\":55,\"chat1\":1},"
        "{\"id\":2,\"chat1\":1}],"
        "\"otherList\":[{\"id\":2,\"num\":4},{\"id\":9,\"num\":7}],\"rand_left\":2,\"rand_left_add\":1}\n");
    startGame();
    EXPECT_EQ(pve()->getCurLevel(), 3);
    ASSERT_EQ(pve()->getLevelList().size(), 2u);  // level 55 has no row
    const PveData& first = *pve()->getLevelList()[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_FALSE(first.chat1);
    EXPECT_TRUE(first.chat2);
    EXPECT_TRUE(first.checknew);
    ASSERT_EQ(pve()->getOtherList().size(), 2u);
    EXPECT_NE(pve()->getOtherDataByType(2)->storeRow, nullptr);
    OtherToolData* unknown = pve()->getOtherDataByType(9);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->storeRow, nullptr);
    EXPECT_FALSE(pve()->useOtherItem(9, 1));  // an item without a store row is refused

    pve()->saveData();
    Json::Value v = pveJson();
    ASSERT_EQ(v["levelList"].size(), 3u);
    EXPECT_EQ(v["levelList"][0]["chat2"].asInt(), 1);  // flags are written as 0 or 1
    // Level 55 has no row: not in play, but kept in the file as it was, at its place.
    EXPECT_EQ(engine::json::writeCompact(v["levelList"][1]), "{\"chat1\":1,\"id\":55}\n");
    EXPECT_EQ(v["levelList"][2]["id"].asInt(), 2);
    EXPECT_EQ(v["otherList"][1]["id"].asInt(), 9);  // saved again unchanged
    EXPECT_EQ(v["otherList"][1]["num"].asInt(), 7);
    EXPECT_EQ(v["last_rand_add_time"].asInt(), 77);
    EXPECT_EQ(v["last_sheep_change_time"].asInt(), 66);
    EXPECT_EQ(v["rand_left"].asInt(), 2);
    EXPECT_EQ(v["rand_left_add"].asInt(), 1);
}

TEST_F(PveTest, UnchangedFileIsNotRewritten) {
    startGame();
    ASSERT_NE(pve()->getPveDataById(1), nullptr);  // creates and saves level 1's record
    recordWrites();
    pve()->saveData();
    pve()->saveData();
    flushSaves();
    EXPECT_EQ(writes.count("data_pve_0.dat"), 0u);
    pve()->setChatShowed(1, 1);
    flushSaves();
    EXPECT_EQ(writes["data_pve_0.dat"], 1);
}

TEST_F(PveTest, DamagedFileIsKeptAsideAndTheBackupLoaded) {
    startGame();
    pve()->setChatShowed(1, 1);
    flushSaves();  // on disk before the next save replaces it
    pve()->setChatShowed(2, 2);
    flushSaves();
    { std::ofstream(pvePath(), std::ios::binary | std::ios::trunc) << "<plist><dict><key>pve"; }
    forgetSaveWrites();
    pve()->setDefaultData();
    // The backup was written before the last change: level 1's dialogue flag is in it.
    EXPECT_FALSE(pve()->needShowChat(1, 1));
    bool keptAside = false;
    for (const auto& e : std::filesystem::directory_iterator(root + "/data"))
        keptAside |= e.path().filename().string().find("data_pve_0.dat.corrupt-") == 0;
    EXPECT_TRUE(keptAside);
}

// A damaged file met by the early load is left for Init, which keeps it aside and loads
// the backup: the player's progress never gives way to defaults.
TEST_F(PveTest, EarlyLoadOfADamagedFileLeavesItToInit) {
    writePve("{\"curLevel\":{\"level\":4}}\n");
    writePve("{\"curLevel\":{\"level\":5}}\n");  // the first version is now the backup
    { std::ofstream(pvePath(), std::ios::binary | std::ios::trunc) << "not a property list"; }
    pve();
    EXPECT_EQ(pve()->getCurLevel(), 4);  // read from the backup, nothing moved
    EXPECT_TRUE(std::filesystem::exists(pvePath()));
    startGame();
    EXPECT_EQ(pve()->getCurLevel(), 4);
    EXPECT_EQ(pveJson()["curLevel"]["level"].asInt(), 4);
}

// A level section that is JSON but not an object (written by hand or by another program)
// is damage too: the file is kept aside and the backup loaded, instead of loading as a
// fresh start that the next save would write over the player's progress.
TEST_F(PveTest, SectionOfTheWrongKindIsDamage) {
    writePve("{\"curLevel\":{\"level\":4}}\n");
    writePve("[4]\n");  // the object version is now the backup
    startGame();
    EXPECT_EQ(pve()->getCurLevel(), 4);
    EXPECT_EQ(pveJson()["curLevel"]["level"].asInt(), 4);
    bool keptAside = false;
    for (const auto& e : std::filesystem::directory_iterator(root + "/data"))
        keptAside |= e.path().filename().string().find("data_pve_0.dat.corrupt-") == 0;
    EXPECT_TRUE(keptAside);
}

TEST_F(PveTest, FirstClearUnlocksGrantsRewardAndPushesEvent16) {
    startGame();
    EventCounter* cleared = listen(16);
    Singleton<SdkAnalytics>::GetSingleton()->tjStart(true);
    analytics::StatsClient::clearCalls();
    int coins = player()->getProp(1);
    pve()->setCurLevelData(1, true, {0.75f, 30});
    // Analytics: the finished level, the coins picked up (source 5), the reward's coins
    // (source 2), the level's coins (source 1).
    std::vector<std::string> reports;
    for (const analytics::Call& call : analytics::StatsClient::calls()) {
        if (call.name == "finishLevel") reports.push_back(call.text());
        if (call.name == "bonus" && call.args.size() == 2u)
            reports.push_back(std::to_string((int)call.args[0].asDouble()) + "/" +
                              std::to_string(call.args[1].asInt()));
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"finishLevel(\"1\")", "30/5", "50/2", "137/1"}));
    // 100 coins, +37 for health (37.5 cut), +30 picked up, +50 from the first-clear reward.
    EXPECT_EQ(player()->getProp(1), coins + 167 + 50);
    EXPECT_EQ(pve()->getCurLevel(), 2);
    EXPECT_TRUE(pve()->getIsFirstWin());
    EXPECT_EQ(pve()->getSheepDays(), 0);
    deliver();
    EXPECT_EQ(cleared->count, 1);
    EXPECT_EQ(pveJson()["curLevel"]["level"].asInt(), 2);

    // A replay pays coins only.
    coins = player()->getProp(1);
    pve()->setCurLevelData(1, true, {0.75f, 30});
    EXPECT_EQ(player()->getProp(1), coins + 167);
    EXPECT_EQ(pve()->getCurLevel(), 2);
    EXPECT_FALSE(pve()->getIsFirstWin());
    deliver();
    EXPECT_EQ(cleared->count, 1);
}

TEST_F(PveTest, DayBonusAddsItsPercentWhileDaysAreLeft) {
    startGame();
    pve()->addOtherData(Singleton<CommonConfig>::GetSingleton()->storeTable.FindRowById(1));
    pve()->useOtherItem(1, 2);                     // 3 days left, "prop" 20
    pve()->setCurLevelData(1, true, {0.75f, 30});  // unlocks level 2
    int coins = player()->getProp(1);
    pve()->setCurLevelData(1, true, {0.75f, 30});
    EXPECT_EQ(player()->getProp(1), coins + 167 + 33);  // 33.4 cut
    EXPECT_EQ(pve()->getSheepDays(), 3);

    pve()->useOtherItem(1, 3);  // 0 days left: no bonus
    coins = player()->getProp(1);
    pve()->setCurLevelData(1, true, {0.75f, 30});
    EXPECT_EQ(player()->getProp(1), coins + 167);
    EXPECT_EQ(pve()->getSheepDays(), 0);
}

TEST_F(PveTest, LossSavesTheGunFileAndNothingElse) {
    startGame();
    WeaponData* gun = weapons()->getWeaponData(2);
    ASSERT_NE(gun, nullptr);
    gun->amm -= 5;  // rounds spent in the battle
    int coins = player()->getProp(1);
    recordWrites();
    Singleton<SdkAnalytics>::GetSingleton()->tjStart(true);
    analytics::StatsClient::clearCalls();
    pve()->setCurLevelData(1, false, {1.0f, 40});
    EXPECT_EQ(analytics::StatsClient::callTexts(), std::vector<std::string>{"finishLevel(\"1\")"});
    flushSaves();
    EXPECT_EQ(writes["data_weapon_0.dat"], 1);
    EXPECT_EQ(writes.count("data_pve_0.dat"), 0u);
    EXPECT_EQ(writes.count("data_player_0.dat"), 0u);
    EXPECT_EQ(player()->getProp(1), coins);
    EXPECT_EQ(pve()->getCurLevel(), 1);
    EXPECT_FALSE(pve()->getIsFirstWin());
}

TEST_F(PveTest, SlotLevelsPayButNeverUnlock) {
    startGame();
    int coins = player()->getProp(1);
    pve()->setCurLevelData(90, true, {1.0f, 0});
    EXPECT_EQ(player()->getProp(1), coins + 80 + 40);
    EXPECT_EQ(pve()->getCurLevel(), 1);
    EXPECT_FALSE(pve()->getIsFirstWin());
}

TEST_F(PveTest, WinBelowCurrentLevelChangesNoProgressAndUnknownLevelPaysNothing) {
    writePve("{\"curLevel\":{\"level\":3}}\n");
    startGame();
    pve()->setCurLevelData(1, true, {1.0f, 0});
    EXPECT_EQ(pve()->getCurLevel(), 3);
    EXPECT_FALSE(pve()->getIsFirstWin());

    int coins = player()->getProp(1);
    recordWrites();
    pve()->setCurLevelData(42, true, {1.0f, 10});
    EXPECT_EQ(player()->getProp(1), coins);
    flushSaves();
    EXPECT_EQ(writes.count("data_pve_0.dat"), 0u);
}

TEST_F(PveTest, BattleStatsComeFromTheBattlePort) {
    startGame();
    RecordingBattlePort battle;
    battle.stats = PveBattleStats{0.75f, 30};
    int coins = player()->getProp(1);
    pve()->setCurLevelData(3, true);  // level 3: 50 coins, +18 (18.75 cut), +30
    EXPECT_EQ(player()->getProp(1), coins + 98);
    EXPECT_EQ(battle.statsAsked, 1);
}

TEST_F(PveTest, DialogueAndNewMonsterFlags) {
    startGame();
    recordWrites();
    EXPECT_TRUE(pve()->needShowChat(1, 1));  // the first question creates and saves the record
    flushSaves();
    EXPECT_EQ(writes["data_pve_0.dat"], 1);
    EXPECT_TRUE(pve()->needShowChat(1, 2));
    EXPECT_FALSE(pve()->needShowChat(1, 3));
    pve()->setChatShowed(1, 1);
    EXPECT_FALSE(pve()->needShowChat(1, 1));
    EXPECT_TRUE(pve()->needShowChat(1, 2));
    pve()->setChatShowed(1, 7);  // any other phase is the closing dialogue
    EXPECT_FALSE(pve()->needShowChat(1, 2));

    EXPECT_EQ(pve()->needShowNewMonster(1), 7);
    pve()->setNewMonsterShowed(1);
    EXPECT_EQ(pve()->needShowNewMonster(1), 0);
    EXPECT_EQ(pve()->needShowNewMonster(3), 0);  // no type-13 entry

    // A level without a row gets no record.
    EXPECT_FALSE(pve()->needShowChat(42, 1));
    EXPECT_EQ(pve()->needShowNewMonster(42), 0);
    pve()->setChatShowed(42, 1);
    EXPECT_EQ(pve()->getPveDataById(42), nullptr);
    EXPECT_EQ(pve()->getLevelList().size(), 2u);
}

TEST_F(PveTest, SaucerStashIsTakenAndGivenBackOnce) {
    startGame();
    WeaponData* gun = weapons()->getWeaponData(2);
    ToolData* tool = tools()->getToolData(1);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(tool, nullptr);
    int amm = gun->amm;
    int num = tool->num;
    ASSERT_GT(amm, 0);
    ASSERT_GT(num, 0);

    pve()->takeAllThings();
    EXPECT_TRUE(pve()->isGoodsTaken());
    EXPECT_EQ(gun->amm, 0);
    EXPECT_EQ(tool->num, 0);
    pve()->takeAllThings();  // a second take must not empty the stash
    pve()->returnAllThings();
    EXPECT_EQ(gun->amm, amm);
    EXPECT_EQ(tool->num, num);
    tool->num = 1;
    pve()->returnAllThings();  // nothing taken: nothing given back
    EXPECT_EQ(tool->num, 1);
    EXPECT_FALSE(pve()->isGoodsTaken());
}

}  // namespace
