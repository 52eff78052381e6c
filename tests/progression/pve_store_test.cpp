// Counted store items, the day change and the slot machine's plays.

#include <gtest/gtest.h>

#include "core/common_config.h"
#include "core/events_dispatcher.h"
#include "engine/platform/json.h"
#include "progression/player_manager.h"
#include "progression/prog_fixture.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui_port.h"


namespace {

TableRow* storeRow(int id) {
    return Singleton<CommonConfig>::GetSingleton()->storeTable.FindRowById(id);
}

struct ToastRecorder : UiPort {
    std::vector<std::pair<int, std::string>> toasts;
    void showAlertResult(int kind, const std::string& text) override { toasts.emplace_back(kind, text); }
};

class StoreTest : public ProgressionTest {
protected:
    StoreTest() : ProgressionTest(Data::Written) {}
    void SetUp() override {
        ProgressionTest::SetUp();
        writeStandardData();
        UiPort::install(&ui);
    }
    void TearDown() override {
        UiPort::install(nullptr);
        ProgressionTest::TearDown();
    }
    void startGame() {
        loadConfig();
        Singleton<EventsDispatcher>::GetSingleton()->Init();
        Singleton<PlayerManager>::GetSingleton()->Init();
        Singleton<WeaponManager>::GetSingleton()->Init();
        Singleton<ToolManager>::GetSingleton()->Init();
        pve()->Init();
    }
    void at(time_t t) { engine::Clock::set((double)t); }
    void later(double seconds) { engine::Clock::advance(seconds); }

    ToastRecorder ui;
};

TEST_F(StoreTest, AddingRowsCountsOneRecordPerKind) {
    startGame();
    pve()->addOtherData(storeRow(2));  // goods 1 + expend 2
    pve()->addOtherData(storeRow(2));
    ASSERT_EQ(pve()->getOtherList().size(), 1u);
    EXPECT_EQ(pve()->getOtherDataByType(2)->num, 6);
    pve()->addOtherData(storeRow(4));  // "type" 1: not a counted store item
    pve()->addOtherData(nullptr);
    EXPECT_EQ(pve()->getOtherList().size(), 1u);
    EXPECT_EQ(pve()->getOtherDataByType(4), nullptr);
}

TEST_F(StoreTest, SpendingRefillsAndDays) {
    startGame();
    pve()->addOtherData(storeRow(3));  // one tool refill
    EXPECT_TRUE(pve()->useOtherItem(3, 1));
    recordWrites();
    EXPECT_FALSE(pve()->useOtherItem(3, 1));  // none left: refused, nothing saved
    flushSaves();
    EXPECT_EQ(writes.count("data_pve_0.dat"), 0u);
    EXPECT_FALSE(pve()->useOtherItem(2, 1));  // a kind the player does not have

    pve()->addOtherData(storeRow(1));        // 5 days
    EXPECT_TRUE(pve()->useOtherItem(1, 9));  // days are spent down to 0
    EXPECT_EQ(pve()->getOtherDataByType(1)->num, 0);
}

TEST_F(StoreTest, DayChangeSpendsCalendarDays) {
    startGame();
    at(utc(2026, 3, 10, 22));
    pve()->Tick(0.016f);  // the first tick after the first start is a day change
    EXPECT_EQ(pve()->getLastSheepChangeTime(), (int)utc(2026, 3, 10, 22));
    pve()->addOtherData(storeRow(1));  // 5 days

    later(3600);  // same date: nothing spent
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getOtherDataByType(1)->num, 5);

    at(utc(2026, 3, 10, 22) + 50 * 3600);  // 50 h / 24 = 2, plus 1
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getOtherDataByType(1)->num, 2);
    EXPECT_EQ(pve()->getRandLeftTimes(), 3);

    later(7 * 86400.0);
    pve()->Tick(0.016f);
    ASSERT_NE(pve()->getOtherDataByType(1), nullptr);  // stays in the list at 0
    EXPECT_EQ(pve()->getOtherDataByType(1)->num, 0);
}

// With the coin bonus, spending its days is what writes the level file at a day change:
// that write must already hold the day's refilled plays, or an app killed before the next
// autosave comes back on the new day with yesterday's empty slot machine.
TEST_F(StoreTest, DayChangeWriteCarriesTheRefilledPlays) {
    writePve("{\"curLevel\":{\"level\":3}}\n");
    startGame();
    at(utc(2026, 3, 10, 12));
    pve()->Tick(0.016f);
    pve()->addOtherData(storeRow(1));  // 5 days of coin bonus
    for (int i = 0; i < 3; ++i) ASSERT_NE(pve()->getRandomGameId(), 0);
    ASSERT_EQ(pve()->getRandLeftTimes(), 0);

    at(utc(2026, 3, 11, 9));
    pve()->Tick(0.016f);  // a new day: one day of the bonus spent, the plays refilled
    Json::Value v;
    ASSERT_TRUE(engine::json::parse(pveText(), &v));
    EXPECT_EQ(v["otherList"][0]["num"].asInt(), 4);
    EXPECT_EQ(v["last_sheep_change_time"].asInt(), (int)utc(2026, 3, 11, 9));
    EXPECT_EQ(v["rand_left"].asInt(), 3);
    EXPECT_EQ(v["rand_left_add"].asInt(), 2);
    EXPECT_EQ(v["last_rand_add_time"].asInt(), (int)utc(2026, 3, 11, 9));
}

TEST_F(StoreTest, PlaysComeBackUpToTheDaysLimit) {
    writePve("{\"curLevel\":{\"level\":3}}\n");
    startGame();
    pve()->Tick(0.016f);  // day change: 3 plays, 2 may come back
    ASSERT_EQ(pve()->getRandLeftTimes(), 3);
    EXPECT_EQ(pve()->getRandTickTime(), 0);

    later(100);
    pve()->Tick(0.016f);  // all plays left: the period start follows the clock
    EXPECT_EQ(pve()->getLastRandAddTime(), (int)engine::Clock::now());

    ASSERT_NE(pve()->getRandomGameId(), 0);
    EXPECT_EQ(pve()->getRandTickTime(), 600);  // the first play spent starts a full period
    ASSERT_NE(pve()->getRandomGameId(), 0);
    EXPECT_EQ(pve()->getRandLeftTimes(), 1);

    later(599);
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getRandLeftTimes(), 1);
    EXPECT_EQ(pve()->getRandTickTime(), 1);
    later(1);
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getRandLeftTimes(), 2);
    EXPECT_EQ(pve()->getRandLeftAdd(), 1);
    later(600);
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getRandLeftTimes(), 3);
    EXPECT_EQ(pve()->getRandLeftAdd(), 0);

    ASSERT_NE(pve()->getRandomGameId(), 0);
    later(3 * 600);
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getRandLeftTimes(), 2);  // none comes back before the next day change
    EXPECT_EQ(pve()->getRandTickTime(), 0);
}

TEST_F(StoreTest, SlotMachineRefusesBeforeItsLevel) {
    startGame();
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getRandomGameId(), 0);
    EXPECT_EQ(pve()->getRandLeftTimes(), 3);
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts[0].first, 2);
    EXPECT_EQ(ui.toasts[0].second, "Reach level 3 first");
    EXPECT_FALSE(pve()->checkUnlock(0, false));
    EXPECT_TRUE(pve()->checkUnlock(1, true));
    EXPECT_EQ(ui.toasts.size(), 1u);
}

TEST_F(StoreTest, SlotMachineRefusesWithoutPlays) {
    writePve("{\"curLevel\":{\"level\":3},\"rand_left\":0,\"last_sheep_change_time\":" +
             std::to_string((int)engine::Clock::now()) + "}\n");
    startGame();
    pve()->Tick(0.016f);  // same date: no refill
    EXPECT_EQ(pve()->getRandomGameId(), 0);
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts[0].first, 1);
    EXPECT_EQ(ui.toasts[0].second, "No plays left");
}

TEST_F(StoreTest, SlotMachineLendsOneGunAndPicksALevelOfTheRange) {
    writePve("{\"curLevel\":{\"level\":3}}\n");
    startGame();
    pve()->Tick(0.016f);
    for (int round = 0; round < 2; ++round) {
        int level = pve()->getRandomGameId();
        EXPECT_TRUE(level == 90 || level == 91) << level;
        ASSERT_EQ(pve()->getLotteryWeapons().size(), 1u);  // the last battle's gun is released
        const WeaponData& lent = *pve()->getLotteryWeapons()[0];
        EXPECT_EQ(lent.clip, 0);
        EXPECT_TRUE(lent.isUse);
        if (lent.id == 1)
            EXPECT_EQ(lent.amm, 5);
        else
            EXPECT_TRUE(lent.amm >= 20 && lent.amm <= 30) << lent.amm;
        EXPECT_TRUE(pve()->isHaveThisWeapon(lent.id));
        // The player's own gun is not changed.
        EXPECT_NE(Singleton<WeaponManager>::GetSingleton()->getWeaponData(lent.id), &lent);
    }
    EXPECT_EQ(pve()->getRandLeftTimes(), 1);
    EXPECT_FALSE(pve()->isHaveThisTool(1));
}

TEST_F(StoreTest, SlotMachineWithNoLevelInItsRangeSpendsNothing) {
    writeData("gameconfig.ini", TempDir::read(root + "/datas/gameconfig.ini") + "pve_lottery_id = 95_99\n");
    writePve("{\"curLevel\":{\"level\":3}}\n");
    startGame();
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getRandomGameId(), 0);
    EXPECT_EQ(pve()->getRandLeftTimes(), 3);
    EXPECT_TRUE(pve()->getLotteryWeapons().empty());
}

TEST_F(StoreTest, SlotMachineWithoutGunsSpendsNothing) {
    writeData("gameconfig.ini", TempDir::read(root + "/datas/gameconfig.ini") + "default_weapon = 7_1\n");
    writePve("{\"curLevel\":{\"level\":3}}\n");
    startGame();
    ASSERT_TRUE(Singleton<WeaponManager>::GetSingleton()->getWeaponList().empty());
    pve()->Tick(0.016f);
    EXPECT_EQ(pve()->getRandomGameId(), 0);
    EXPECT_EQ(pve()->getRandLeftTimes(), 3);
}

}  // namespace
