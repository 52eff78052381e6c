// The back key and the quit flow with the Java side's answers.
#include "app/quit_flow.h"
#include "engine/analytics/stats_client.h"
#include "engine/headless/runner.h"
#include "launch_fixture.h"
#include "progression/weapon_manager.h"
#include "services/sdk_analytics.h"
#include "services/sdk_login.h"
#include "support/recording_battle_port.h"

namespace {

// Drives the quit flow of a launched game through the back key, doSdkLogOut() and answers given
// directly by the test. Once javaAsksLater() has run, a quit request only raises a counter and
// stays pending until onLogOutCallBack() or logOutSureCallback() settles it. The battle port
// records true for a pause and false for a resume, so {true, false} is one full round of asking
// and cancelling.
class QuitTest : public LaunchTest {
protected:
    // doSdkQuit exists and records the ask; the answer is the test's to give.
    void javaAsksLater() {
        engine::jni::defineStaticMethod("com/tavuno/sdk/SdkLogin", "doSdkQuit", "()V",
                                        [this] { ++quitAsks; });
    }
    int quitAsks = 0;
    RecordingBattlePort battle;  // the battle as the quit flow sees it
};

// The count goes 1, 1, 2: the second press meets a pending quit and is ignored, and answer 0
// clears it so that the third press asks again.
TEST_F(QuitTest, BackKeyTwiceBeforeTheAnswerAsksOnce) {
    launch();
    javaAsksLater();
    QuitFlow* sdk = QuitFlow::GetSingleton();
    engine::headless::Runner runner;
    runner.pressBack();
    runner.pressBack();
    EXPECT_EQ(quitAsks, 1);
    EXPECT_TRUE(sdk->isQuitPending());
    sdk->onLogOutCallBack(0);
    EXPECT_FALSE(sdk->isQuitPending());
    runner.pressBack();
    EXPECT_EQ(quitAsks, 2);
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
}

TEST_F(QuitTest, AnyAnswerButOneAndThreeCancelsAndResumesTheBattle) {
    launch();
    javaAsksLater();
    // Without a started battle the flow records no pauses at all, as the next test shows.
    battle.started = true;
    QuitFlow* sdk = QuitFlow::GetSingleton();
    for (int answer : {0, 2, -1, 4, 100}) {
        // Cleared each round so that every answer is judged on its own pair. For 4, the request
        // records true and the answer adds false.
        battle.pauses.clear();
        sdk->doSdkLogOut();
        EXPECT_EQ(battle.pauses, std::vector<bool>{true}) << answer;
        sdk->onLogOutCallBack(answer);
        EXPECT_EQ(battle.pauses, (std::vector<bool>{true, false})) << answer;
        EXPECT_FALSE(sdk->isQuitPending()) << answer;
    }
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
}

TEST_F(QuitTest, WithoutABattleNothingIsPausedOrResumed) {
    launch();
    javaAsksLater();
    QuitFlow* sdk = QuitFlow::GetSingleton();
    sdk->doSdkLogOut();
    sdk->onLogOutCallBack(0);
    EXPECT_TRUE(battle.pauses.empty());
}

TEST_F(QuitTest, AnswerOneSavesInOrderEndsAnalyticsAndTheDirector) {
    launch();
    javaAsksLater();
    QuitFlow* sdk = QuitFlow::GetSingleton();
    // Checked up front, so that finding it off later is the effect of the quit.
    ASSERT_TRUE(SdkAnalytics::GetSingleton()->isReporting());
    sdk->doSdkLogOut();
    // Comes after the request and just before the answer, so the list holds only the saves of the
    // quit itself, and unchanged data is written too.
    clearSaves();
    sdk->onLogOutCallBack(1);
    // There is no flushSaves() before this, so the four files must have been started, in this
    // order, by the time the answer returns.
    EXPECT_EQ(saves, theFourFiles());
    EXPECT_FALSE(SdkAnalytics::GetSingleton()->isReporting());
    EXPECT_FALSE(analytics::StatsClient::started());
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
    EXPECT_FALSE(sdk->isQuitPending());
    EXPECT_GE(logIndex("---MainScene::onExit---"), 0);
}

TEST_F(QuitTest, ConfirmedQuitKeepsWhatThePlayerDidSinceTheLastSave) {
    launch();
    // Ammunition spent in battle changes the gun records and waits for the next save.
    const WeaponManager::WeaponList& guns = WeaponManager::GetSingleton()->getWeaponList();
    ASSERT_FALSE(guns.empty());
    // Set straight on the record, with no save asked for, so only the quit can bring it to disk.
    guns.front()->amm = 4321;
    // The confirm answer is given with no request before it; it must save all the same.
    QuitFlow::GetSingleton()->logOutSureCallback(true);
    std::string text = engine::files::readTextAt(dir + "data/data_weapon_0.dat");
    EXPECT_NE(text.find("4321"), std::string::npos);
}

TEST_F(QuitTest, CancelledConfirmResumesTheBattleAndTheBackKeyWorksAgain) {
    launch();
    javaAsksLater();
    battle.started = true;
    QuitFlow* sdk = QuitFlow::GetSingleton();
    sdk->doSdkLogOut();
    clearSaves();
    // Refusing in the confirm step has to undo as much as a cancelling Java answer: resume, clear
    // the pending quit, write nothing.
    sdk->logOutSureCallback(false);
    EXPECT_EQ(battle.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sdk->isQuitPending());
    EXPECT_TRUE(saves.empty());
    sdk->doSdkLogOut();
    EXPECT_EQ(quitAsks, 2);
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
}

TEST_F(QuitTest, MoreGamesCallsJavaOnlyWhenItCan) {
    launch();
    // No Java method exists yet, so this call has to pass quietly; the one after the definition is
    // the one counted.
    SdkLogin::GetSingleton()->doSdkMoreGame();
    int shown = 0;
    engine::jni::defineStaticMethod("com/tavuno/sdk/SdkLogin", "doSdkMoreGame", "()V", [&shown] { ++shown; });
    SdkLogin::GetSingleton()->doSdkMoreGame();
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

TEST_F(QuitTest, WithoutTheConfirmBoxTheQuitIsDroppedNotLeftHanging) {
    // Shipped data without the layouts: the confirm box cannot be built.
    std::string assets = dir + "assets";
    std::filesystem::create_directories(assets);
    // Linking only the datas folder lets the launch load its tables while the layouts stay out of
    // reach.
    std::filesystem::create_directory_symlink(std::string(ZAVEL_SOURCE_DIR) + "/assert/datas",
                                              assets + "/datas");
    // Replaces the full folder set by SetUp, and must come before launch(), which loads from it.
    ResourceManager::setAssetsFolder(assets);
    launch();
    battle.started = true;
    QuitFlow* sdk = QuitFlow::GetSingleton();
    engine::headless::Runner runner;
    // With no Java quit method the press goes straight to the confirm box. Its failure counts as a
    // cancel, so the battle is paused and then resumed.
    runner.pressBack();
    EXPECT_FALSE(sdk->isQuitPending());
    EXPECT_EQ(battle.pauses, (std::vector<bool>{true, false}));
    EXPECT_GE(logIndex("quit confirm box could not be shown"), 0);
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
}

}  // namespace
