/*
 * Drives StatsClient through its static interface and compares what it recorded with the calls
 * made. The client keeps its state between calls, so the fixture resets it on both sides of a
 * test, and it also captures engine log lines. A call travels two ways: into an in-memory list
 * read through callTexts() and calls(), and, while a log file is set, into that file as one JSON
 * line. The last test covers where the application key comes from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/analytics/stats_client.h"
#include "engine/base/log.h"
#include "engine/director/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/json.h"
#include "support/temp_dir.h"

using analytics::StatsClient;

namespace {
// The client, the log sink and the clock are all shared by the whole process, so what a test
// changes in them has to be undone here or it would reach the next test.
class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        StatsClient::resetForTests();
        // The sink captures this fixture and copies the text, since a string_view need not outlive
        // the call.
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
    }
    void TearDown() override {
        StatsClient::resetForTests();
        // The sink must go before the fixture does, because the lambda would otherwise append to a
        // destroyed vector.
        engine::setLogSink({});
        engine::Clock::useSystem();
    }
    std::vector<std::string> logs;
    TempDir dir;
};

// A distinctive text that can be searched for in the log file, the log lines and the recorded
// calls.
const char* kKey = "0123456789abcdef01234567";
}  // namespace

// Pins the text form of a recorded call: strings are quoted, doubles keep a fraction (250.0) while
// integers do not (5), and the absent second argument of profileSignIn shows as null. The key
// given to start() is left out of its text. The two forms of bonus() share one name and differ
// only in their arguments.
TEST_F(Analytics, RecordsEveryCallInOrderWithItsArguments) {
    // Recorded although start() has not run yet, so it is the first entry in the list.
    analytics::StatsClientDelegate::installMainLoop();
    StatsClient::start(kKey, "pemrik");
    StatsClient::profileSignIn("desk-01");
    StatsClient::startLevel("7");
    StatsClient::finishLevel("7");
    StatsClient::bonus("weapon_12", 1, 1.0, 3);
    StatsClient::bonus(250.0, 5);
    StatsClient::use("reborn_0", 1, 0.0);
    StatsClient::buy("bullet_2", 30, 0.5);
    StatsClient::applicationDidEnterBackground();
    StatsClient::applicationWillEnterForeground();
    EXPECT_TRUE(StatsClient::started());
    StatsClient::profileSignOff();
    StatsClient::end();

    EXPECT_TRUE(analytics::StatsClientDelegate::mainLoopInstalled());
    EXPECT_FALSE(StatsClient::started());
    // Ending the session clears started() but not the knowledge that a key was given.
    EXPECT_TRUE(StatsClient::hasAppKey());
    EXPECT_EQ(StatsClient::callTexts(), (std::vector<std::string>{
                                            "installMainLoop()",
                                            "start(\"pemrik\")",
                                            "profileSignIn(\"desk-01\",null)",
                                            "startLevel(\"7\")",
                                            "finishLevel(\"7\")",
                                            "bonus(\"weapon_12\",1,1.0,3)",
                                            "bonus(250.0,5)",
                                            "use(\"reborn_0\",1,0.0)",
                                            "buy(\"bullet_2\",30,0.5)",
                                            "applicationDidEnterBackground()",
                                            "applicationWillEnterForeground()",
                                            "profileSignOff()",
                                            "end()",
                                        }));
}

TEST_F(Analytics, JsonLinesFileNeverHoldsTheKey) {
    // With the clock fixed, each line carries the same time, so the whole file can be compared as
    // text.
    engine::Clock::set(1766738400);
    std::string path = dir / "analytics.jsonl";
    // An existing line shows that setLogFile() appends to a file instead of truncating it.
    TempDir::write(path, "{\"call\":\"earlier run\"}\n");
    ASSERT_TRUE(StatsClient::setLogFile(path));
    StatsClient::start(kKey, "pemrik");
    StatsClient::bonus("tool_3", 2, 1.0, 4);
    ASSERT_TRUE(StatsClient::setLogFile(""));
    StatsClient::end();  // after the file was closed: recorded, not written

    std::string text = TempDir::read(path);
    EXPECT_EQ(text,
              "{\"call\":\"earlier run\"}\n"
              "{\"args\":[\"pemrik\"],\"call\":\"start\",\"time\":1766738400.0}\n"
              "{\"args\":[\"tool_3\",2,1.0,4],\"call\":\"bonus\",\"time\":1766738400.0}\n");
    EXPECT_EQ(text.find(kKey), std::string::npos);
    for (const auto& l : logs) EXPECT_EQ(l.find(kKey), std::string::npos) << l;
    for (const auto& c : StatsClient::callTexts()) EXPECT_EQ(c.find(kKey), std::string::npos) << c;
    // start, bonus and end make three: closing the file stops the writing but not the recording.
    EXPECT_EQ(StatsClient::calls().size(), 3u);

    // A log file that cannot be opened is reported, and recording goes on.
    EXPECT_FALSE(StatsClient::setLogFile(dir / "no/such/folder/a.jsonl"));
    // back() on an empty vector is undefined, so this has to stop the test rather than merely
    // fail.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("no/such/folder"), std::string::npos);
    StatsClient::startLevel("1");
    EXPECT_EQ(StatsClient::calls().size(), 4u);
}

// A long session keeps only its latest calls in memory, in order, while the log file keeps
// every one of them.
TEST_F(Analytics, ALongSessionKeepsItsLatestCallsAndTheFileEveryCall) {
    std::string path = dir / "long.jsonl";
    ASSERT_TRUE(StatsClient::setLogFile(path));
    // 5000 calls are far above the 1024 that may stay in memory, so older ones must have been
    // dropped.
    for (int i = 1; i <= 5000; ++i) StatsClient::startLevel(std::to_string(i));
    ASSERT_TRUE(StatsClient::setLogFile(""));
    const std::vector<std::string> kept = StatsClient::callTexts();
    ASSERT_GE(kept.size(), 512u);
    EXPECT_LE(kept.size(), 1024u);
    // The kept calls must be an unbroken run that ends at 5000. If 512 are kept, the first is 5000
    // - 512 + 1 = 4489 and the last, at i = 511, is 5000.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], "startLevel(\"" + std::to_string(5000 - kept.size() + 1 + i) + "\")");
    const std::string text = TempDir::read(path);
    // One line break per call, so the count of line breaks is the count of calls written.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5000);
}

// The variable's name is the second argument of setGameName() in capitals followed by
// _ANALYTICS_KEY, so "othergame" reads OTHERGAME_ANALYTICS_KEY. A non-empty variable wins over the
// argument, and a null argument gives an empty string instead of a crash.
TEST_F(Analytics, ApplicationKeyIsASettingWithAnEnvironmentOverride) {
    engine::Application::setGameName("Zavel", "zavel");
    ::unsetenv("ZAVEL_ANALYTICS_KEY");
    EXPECT_EQ(analytics::applicationKey("fromthebuild"), "fromthebuild");
    EXPECT_EQ(analytics::applicationKey(nullptr), "");
    ::setenv("ZAVEL_ANALYTICS_KEY", "", 1);
    EXPECT_EQ(analytics::applicationKey("fromthebuild"), "fromthebuild");
    ::setenv("ZAVEL_ANALYTICS_KEY", kKey, 1);
    EXPECT_EQ(analytics::applicationKey("fromthebuild"), kKey);
    // The variable is the game's: another game's name reads another one, no name none.
    engine::Application::setGameName("Other Game", "othergame");
    // ZAVEL_ANALYTICS_KEY is still set at this point, yet it no longer counts.
    EXPECT_EQ(analytics::applicationKey("fromthebuild"), "fromthebuild");
    ::setenv("OTHERGAME_ANALYTICS_KEY", kKey, 1);
    EXPECT_EQ(analytics::applicationKey("fromthebuild"), kKey);
    engine::Application::setGameName("", "");
    // Both variables are set here, so the fallback shows that neither is consulted without a name.
    EXPECT_EQ(analytics::applicationKey("fromthebuild"), "fromthebuild");
    ::unsetenv("OTHERGAME_ANALYTICS_KEY");
    ::unsetenv("ZAVEL_ANALYTICS_KEY");

    StatsClient::start("", "pemrik");
    EXPECT_FALSE(StatsClient::hasAppKey());
}
