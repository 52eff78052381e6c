/*
 * Checks what the analytics layer reports by reading back the stats client's own record of the
 * calls it received. That record, the Java bridge's methods and its call log are shared by the
 * process, so the fixture clears them before each of its tests. Such a test may define the Java
 * method that answers with the device id, then calls tjStart, tjDoSDKinit and the report methods,
 * in that order. The remaining tests need no session: they call the static functions for item
 * names, the application key and masking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/analytics/stats_client.h"
#include "engine/platform/java_bridge.h"
#include "services/sdk_analytics.h"
#include "support/log_capture.h"

namespace {

// The singleton itself outlives each test, so every test sets reporting on or off through tjStart.
struct AnalyticsFixture : ::testing::Test {
    SdkAnalytics* sdk = nullptr;
    void SetUp() override {
        analytics::StatsClient::resetForTests();
        engine::jni::clearStaticMethods();
        engine::jni::clearCallLog();
        sdk = SdkAnalytics::GetSingleton();
    }
    void answerDeviceId(const std::string& id) {
        // The Java method returns nothing; the id comes back through onDeviceId, here while the
        // call is still running. The lambda copies the id because it runs after this function has
        // returned.
        engine::jni::defineStaticMethod("com/tavuno/sdk/SdkAnalyze", "getDeviceId", "()V",
                                        [id] { SdkAnalytics::GetSingleton()->onDeviceId(id); });
    }
};

}  // namespace

TEST_F(AnalyticsFixture, ReportingOffDoesNothing) {
    LogCapture log;
    // An answer stands ready, so the empty id below cannot be put down to a missing method.
    answerDeviceId("device-1234");
    sdk->tjStart(false);
    sdk->tjDoSDKinit("0123456789abcdef01234567", "pemrik");
    EXPECT_TRUE(log.contains("SdkAnalytics======================false"));
    // Even an id handed over directly is dropped while reporting is off.
    sdk->onDeviceId("abc");
    EXPECT_EQ(sdk->getDeviceId(), "");
    sdk->startLevel(1);
    sdk->winLevel(1);
    sdk->loseLevel(1);
    sdk->gainProp(9, 1, 1, 3);
    sdk->gainCoin(50, 5);
    sdk->useProp(4, 1, 1, 0);
    sdk->buyPropByCoin(8, 2, 1, 100);
    sdk->tjApplicationDidEnterBackground();
    sdk->tjApplicationWillEnterForeground();
    sdk->tjClose();
    EXPECT_TRUE(analytics::StatsClient::calls().empty());
    EXPECT_TRUE(engine::jni::callLog().empty());
    EXPECT_FALSE(analytics::StatsClientDelegate::mainLoopInstalled());
}

TEST_F(AnalyticsFixture, ReportTable) {
    // Defined before the session starts, because the id is needed for the sign-in report.
    answerDeviceId("device-98765");
    LogCapture log;
    sdk->tjStart(true);
    sdk->tjDoSDKinit("0123456789abcdef01234567", SdkAnalytics::kChannel);
    EXPECT_TRUE(analytics::StatsClientDelegate::mainLoopInstalled());
    EXPECT_TRUE(analytics::StatsClient::hasAppKey());
    EXPECT_EQ(sdk->getDeviceId(), "device-98765");
    EXPECT_TRUE(log.contains("SdkAnalytics======================true"));
    // The device id is logged masked, the key never.
    EXPECT_TRUE(log.contains("deviceId==========================********8765"));
    // Of the 12 characters the last four stay readable and the other eight become stars.
    EXPECT_FALSE(log.contains("device-98765"));
    EXPECT_FALSE(log.contains("0123456789abcdef01234567"));

    sdk->startLevel(7);
    sdk->winLevel(7);
    sdk->loseLevel(7);
    sdk->gainProp(9, 12, 1, 3);
    // Type 2 has no item name. The report still goes out, with an empty name and the count of 4.
    sdk->gainProp(2, 5, 4, 0);
    sdk->gainCoin(150, 5);
    sdk->useProp(4, 1, 1, 0);
    sdk->buyPropByCoin(10, 3, 20, 60);
    sdk->tjApplicationDidEnterBackground();
    sdk->tjApplicationWillEnterForeground();
    sdk->tjClose();
    // Closing also switches reporting off, so startLevel(8) must leave no trace in the list.
    EXPECT_FALSE(sdk->isReporting());
    sdk->startLevel(8);  // after the close: nothing

    // Compared position by position, so order matters: sign-in comes before any report, and
    // sign-off before the end. Winning and losing both give finishLevel, hence the two equal
    // lines.
    std::vector<std::string> want = {
        "start(\"pemrik\")",
        "profileSignIn(\"device-98765\",null)",
        "startLevel(\"7\")",
        "finishLevel(\"7\")",
        "finishLevel(\"7\")",
        "bonus(\"weapon_12\",1,1.0,3)",
        "bonus(\"\",4,1.0,0)",
        "bonus(150.0,5)",
        "use(\"reborn_1\",1,0.0)",
        "buy(\"bullet_3\",20,60.0)",
        "applicationDidEnterBackground()",
        "applicationWillEnterForeground()",
        "profileSignOff()",
        "end()",
    };
    std::vector<std::string> got = analytics::StatsClient::callTexts();
    // The main-loop hook may be recorded as a call of its own; compare the reports.
    got.erase(std::remove_if(got.begin(), got.end(),
                             [](const std::string& s) { return s.rfind("installMainLoop", 0) == 0; }),
              got.end());
    EXPECT_EQ(got, want);
}

TEST_F(AnalyticsFixture, MissingJavaMethodLeavesTheDeviceIdEmpty) {
    sdk->tjStart(true);
    sdk->tjDoSDKinit("key", "pemrik");
    EXPECT_EQ(sdk->getDeviceId(), "");
    // No Java method is defined here, yet sign-in must still happen, with an empty id.
    std::vector<std::string> got = analytics::StatsClient::callTexts();
    EXPECT_NE(std::find(got.begin(), got.end(), "profileSignIn(\"\",null)"), got.end());
}

TEST(Analytics, ItemNames) {
    struct Case {
        int type, id;
        const char* want;
    };
    // A name is the type's prefix, an underscore and the id: type 9 with id 12 gives "weapon_12".
    // Id 0 is valid. Types without a prefix, zero and negative ones included, give an empty
    // string.
    const Case cases[] = {{1, 0, "coin_0"},
                          {3, 2, "energy_2"},
                          {4, 1, "reborn_1"},
                          {5, 3, "anger_3"},
                          {8, 4, "tool_4"},
                          {9, 12, "weapon_12"},
                          {10, 1, "bullet_1"},
                          {11, 2000, "ally_2000"},
                          {12, 1, "blood_pack_1"},
                          {14, 5, "other_5"},
                          {20, 2, "role_2"},
                          {2, 5, ""},
                          {6, 1, ""},
                          {7, 1, ""},
                          {13, 1, ""},
                          {15, 1, ""},
                          {19, 1, ""},
                          {21, 1, ""},
                          {0, 1, ""},
                          {-3, 1, ""}};
    for (const Case& c : cases) EXPECT_EQ(SdkAnalytics::getStr(c.type, c.id), c.want) << c.type;
}

TEST(Analytics, KeyIsASettingWithAnEnvironmentOverride) {
    GameApp::nameTheGame();  // the variable is named after the game
    setenv("ZAVEL_ANALYTICS_KEY", "fedcba9876543210fedcba98", 1);
    EXPECT_EQ(SdkAnalytics::applicationKey(), "fedcba9876543210fedcba98");
    // The value changes back within one process, so the key must be looked up on each call and not
    // kept.
    unsetenv("ZAVEL_ANALYTICS_KEY");
    EXPECT_EQ(SdkAnalytics::applicationKey(), ZAVEL_ANALYTICS_KEY_DEFAULT);
    EXPECT_EQ(SdkAnalytics::maskedId("abcdefgh"), "****efgh");
    // Shorter than four characters: all of it is hidden, so a short id is never shown whole.
    EXPECT_EQ(SdkAnalytics::maskedId("abc"), "***");
    EXPECT_EQ(SdkAnalytics::maskedId(""), "");
}
