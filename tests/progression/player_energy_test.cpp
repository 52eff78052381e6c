#include <cstdlib>
#include <ctime>

#include "prog_fixture.h"

namespace {

class PlayerEnergy : public ProgressionTest {
protected:
    // A profile with this energy, cap and clock, as a file on disk.
    void startWith(int energy, int cap, double lastAdd) {
        writePlayerFile(
            {{"player", "{\"energy\":" + std::to_string(energy) + ",\"energy_max\":" + std::to_string(cap) +
                            ",\"last_energy_add_time\":" + engine::json::writeCompact(Json::Value(lastAdd)) +
                            "}"}});
        player()->Init();
    }
};

TEST_F(PlayerEnergy, RegenerationTable) {
    struct Case {
        int energy, cap, interval;
        double elapsed;
        int energyAfter;
        double clockMoved;  // how far last_energy_add_time moves (from the start)
    };
    const Case cases[] = {
        {5, 10, 300, 650, 7, 600},       // 50 s stay counted toward the next point
        {9, 10, 300, 10000, 10, 10000},  // filled: the surplus time is dropped
        {5, 10, 300, 299, 5, 0},         // not a whole interval yet
        {12, 10, 300, 5000, 12, 5000},   // above the cap: the clock follows now
        {10, 10, 300, 100, 10, 100},     // full: the clock follows now
        {5, 10, 0, 5000, 5, 0},          // no interval: no regeneration
        {5, 10, 300, -500, 5, 0},        // the clock set back: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy * 100000 + c.elapsed);
        setIni("player_energy_interval", std::to_string(c.interval));
        engine::Clock::set(kStart);
        PlayerManager p;
        writePlayerFile({{"player", "{\"energy\":" + std::to_string(c.energy) + ",\"energy_max\":" +
                                        std::to_string(c.cap) + ",\"last_energy_add_time\":1766738400.0}"}});
        p.Init();
        engine::Clock::set(kStart + c.elapsed);
        p.Tick(0.016f);
        EXPECT_EQ(p.getProp(3), c.energyAfter);
        EXPECT_EQ(p.getLastAddEnergyTime(), kStart + c.clockMoved);
    }
}

TEST_F(PlayerEnergy, RegenerationCountsTheTimeTheGameWasClosed) {
    startWith(5, 30, kStart);
    engine::Clock::set(kStart + 100);
    player()->Tick(0.016f);
    player()->saveData();

    engine::Clock::set(kStart + 1000);  // the game starts again later
    PlayerManager again;
    again.Init();
    again.Tick(0.016f);
    EXPECT_EQ(again.getProp(3), 8);
    EXPECT_EQ(again.getLastAddEnergyTime(), kStart + 900);
    // The regenerated energy was saved.
    EXPECT_EQ(section(playerFile(), "player")["energy"].asInt(), 8);
}

TEST_F(PlayerEnergy, TheCapHoldsOverManyTicks) {
    startWith(28, 30, kStart);
    for (int i = 1; i <= 20; ++i) {
        engine::Clock::set(kStart + i * 300.0);
        player()->Tick(0.016f);
    }
    EXPECT_EQ(player()->getProp(3), 30);
}

// ---- daily sign-in -------------------------------------------------------------------------

class PlayerSignIn : public ProgressionTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadTz = old != nullptr;
        if (hadTz) oldTz = old;
        ::setenv("TZ", GetParam(), 1);
        ::tzset();
        ProgressionTest::SetUp();
        player()->Init();
    }
    void TearDown() override {
        ProgressionTest::TearDown();
        if (hadTz) {
            ::setenv("TZ", oldTz.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // Seconds of a local time on 2026-03-10 plus dayOffset days.
    static double local(int dayOffset, int hour, int minute) {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 2;
        tm.tm_mday = 10 + dayOffset;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_isdst = -1;
        return (double)std::mktime(&tm);
    }
    bool hadTz = false;
    std::string oldTz;
};

TEST_P(PlayerSignIn, ByCalendarDate) {
    EXPECT_FALSE(player()->checkSignIn());  // first start: the daily box is offered

    engine::Clock::set(local(0, 23, 59));
    player()->updateLastSignTime();
    EXPECT_TRUE(player()->checkSignIn());
    EXPECT_EQ(section(playerFile(), "player")["last_get_reward_time"].asInt(), (int)local(0, 23, 59));

    engine::Clock::set(local(1, 0, 1));  // two minutes later, another date
    EXPECT_FALSE(player()->checkSignIn());

    engine::Clock::set(local(0, 0, 30));
    player()->updateLastSignTime();
    engine::Clock::set(local(0, 23, 30));  // 23 hours later, the same date
    EXPECT_TRUE(player()->checkSignIn());

    // The clock set back to the previous date: offered while under a day back, then not.
    engine::Clock::set(local(-1, 23, 0));
    EXPECT_FALSE(player()->checkSignIn());
    engine::Clock::set(local(-2, 0, 0));
    EXPECT_TRUE(player()->checkSignIn());
}

INSTANTIATE_TEST_SUITE_P(Zones, PlayerSignIn, ::testing::Values("UTC0", "JST-9", "PST8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, 3);
                         });

TEST_F(PlayerEnergy, SignInCounters) {
    player()->Init();
    player()->addTotalDaysNum();
    player()->addTotalDaysNum();
    player()->addTotalDaysIndex();
    EXPECT_EQ(player()->getTotalDaysNum(), 2);
    player()->updateTotalDaysNum();
    EXPECT_EQ(player()->getTotalDaysNum(), 0);
    EXPECT_EQ(player()->getTotalDaysIndex(), 1);
    Json::Value p = section(playerFile(), "player");
    EXPECT_EQ(p["total_days_num"].asInt(), 0);
    EXPECT_EQ(p["total_days_index"].asInt(), 1);
}

}  // namespace
