// The quit flow through the real confirm box: the back key on the desktop (no
// Java quit method), answers by tapping the box, and the windows at start-up.
#include <sys/wait.h>

#include <cstdio>
#include <utility>

#include "app/main_scene.h"
#include "app/quit_flow.h"
#include "core/common_config.h"
#include "core/event_center.h"
#include "engine/headless/runner.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "launch_fixture.h"
#include "services/sdk_analytics.h"
#include "services/sdk_login.h"
#include "support/recording_battle_port.h"
#include "ui/common/window_manager.h"

namespace {

// Takes the quit flow through the real confirm box, window 3, on a launched game. With no Java
// quit method defined, the back key opens the box directly, and the tests answer by tapping the
// middle of its buttons. The event listeners are added after the launch, so the windows opened at
// start-up are not in the list. Time has to be advanced around each tap, because the box animates
// in and answers only after the button's shrink.
class QuitBoxTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        launch();
        windows = Singleton<ui::WindowManager>::GetSingleton();
        EventCenter* center = EventCenter::GetSingleton();
        center->addEventListener(
            EventCenter::kOpenWindow, this,
            EventCenter::WindowCallback([this](int id) { events.push_back("OPEN " + std::to_string(id)); }));
        center->addEventListener(EventCenter::kCloseWindow, this,
                                 EventCenter::WindowCallback(
                                     [this](int id) { events.push_back("CLOSE " + std::to_string(id)); }));
    }
    void TearDown() override {
        // The callbacks hold this fixture, so they are removed before the game is reset and the
        // fixture goes away.
        EventCenter::GetSingleton()->removeEventListener(this, nullptr);
        LaunchTest::TearDown();
    }

    // Null when window 3 is not there, so callers check the result before using it.
    engine::ui::Widget* boxWidget(const char* name) {
        ui::WindowManager::BaseWindow* box = windows->getWindow(3);
        return box ? engine::ui::findWidget(box->getLayout(), name) : nullptr;
    }
    // Lets the pop-in end, then taps the widget's middle.
    void tapInBox(const char* name) {
        runner.advance(0.5);
        engine::ui::Widget* w = boxWidget(name);
        ASSERT_NE(w, nullptr) << name;
        engine::Size s = w->getContentSize();
        // The middle is given in the widget's own space, while a tap takes game coordinates, hence
        // the conversion.
        runner.tap(w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
        runner.advance(0.5);  // the shrink, then the answer
    }

    ui::WindowManager* windows = nullptr;
    engine::headless::Runner runner;
    std::vector<std::string> events;
    RecordingBattlePort battle;  // the battle as the quit flow sees it
};

TEST_F(QuitBoxTest, StartUpBuildsTheWindowLayerAndOpensTheFirstWindow) {
    ASSERT_NE(windows->getWindowLayer(), nullptr);
    EXPECT_EQ(windows->getWindowLayer()->getParent(), MainScene::getInstance());
    // The log sink is set before the launch, so this covers every line logged from its start.
    EXPECT_EQ(logCount("is not available"), 0);
    // A fresh profile: the intro comic, not the title screen.
    EXPECT_TRUE(windows->isOpen(18));
    EXPECT_FALSE(windows->isOpen(12));
}

TEST_F(QuitBoxTest, BackKeyShowsTheBoxWithTheQuitTexts) {
    battle.started = true;
    runner.pressBack();
    ASSERT_TRUE(windows->isOpen(3));
    EXPECT_EQ(events, std::vector<std::string>{"OPEN 3"});
    CommonConfig* config = CommonConfig::GetSingleton();
    // The cast gives null both for a missing widget and for one of another type, so the checks
    // below catch either.
    auto* title = dynamic_cast<engine::ui::Text*>(boxWidget("txt_1"));
    auto* question = dynamic_cast<engine::ui::Text*>(boxWidget("txt_2"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(title->getString(), config->getMsgString("ui_notice"));
    EXPECT_EQ(question->getString(), config->getMsgString("ui_quit_sure"));
    // Without this, two empty strings would satisfy the comparison above.
    EXPECT_FALSE(title->getString().empty());
    EXPECT_EQ(battle.pauses, std::vector<bool>{true});
    // A second press while the box is up does nothing.
    runner.pressBack();
    EXPECT_EQ(events, std::vector<std::string>{"OPEN 3"});
    EXPECT_TRUE(QuitFlow::GetSingleton()->isQuitPending());
}

TEST_F(QuitBoxTest, CancelResumesThePausedBattleAndTheBackKeyWorksAgain) {
    battle.started = true;
    runner.pressBack();
    ASSERT_TRUE(windows->isOpen(3));
    // Starts the list afresh, so its being empty after the tap shows that cancelling writes
    // nothing.
    clearSaves();
    tapInBox("btn_cancle");
    EXPECT_FALSE(windows->isOpen(3));
    EXPECT_EQ(battle.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(QuitFlow::GetSingleton()->isQuitPending());
    EXPECT_TRUE(saves.empty());
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    runner.pressBack();
    EXPECT_TRUE(windows->isOpen(3));
    EXPECT_EQ(events, (std::vector<std::string>{"OPEN 3", "CLOSE 3", "OPEN 3"}));
}

TEST_F(QuitBoxTest, ConfirmClosesAllWithoutEventsSavesInOrderAndEnds) {
    // A second open window, so that closing all has more to close than the box itself.
    ASSERT_TRUE(windows->open(4, 1, "a toast", -1));
    runner.pressBack();
    ASSERT_TRUE(windows->isOpen(3));
    ASSERT_TRUE(windows->isOpen(4));
    events.clear();
    // The steps of tapInBox() are spelled out here because that helper runs on for half a second
    // after the tap, while this test stops as soon as the director has ended.
    runner.advance(0.5);
    engine::ui::Widget* ok = boxWidget("btn_ok");
    ASSERT_NE(ok, nullptr);
    engine::Size s = ok->getContentSize();
    clearSaves();
    runner.tap(ok->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    // The limit keeps a quit that never comes from looping forever; the next check then fails.
    runner.runUntil([] { return engine::Director::getInstance()->hasEnded(); }, 120);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
    EXPECT_EQ(saves, theFourFiles());
    // The box's own close comes first (it closes before answering); the rest go at
    // once, without events.
    EXPECT_EQ(events, std::vector<std::string>{"CLOSE 3"});
    EXPECT_FALSE(windows->isOpen(4));
    EXPECT_EQ(windows->getWindowOpenNum(), 0);
    EXPECT_FALSE(SdkAnalytics::GetSingleton()->isReporting());
}

TEST_F(QuitBoxTest, JavaAnswerThreeShowsTheBoxAndAnswerOneQuitsWithoutIt) {
    int asks = 0;
    engine::jni::defineStaticMethod("com/tavuno/sdk/SdkLogin", "doSdkQuit", "()V", [&asks] { ++asks; });
    QuitFlow* sdk = QuitFlow::GetSingleton();
    runner.pressBack();
    EXPECT_EQ(asks, 1);
    EXPECT_FALSE(windows->isOpen(3));
    // Answer 3 hands the question over to the box and leaves the quit pending, so a further answer
    // is still accepted.
    sdk->onLogOutCallBack(3);
    EXPECT_TRUE(windows->isOpen(3));
    EXPECT_TRUE(sdk->isQuitPending());
    events.clear();
    clearSaves();
    sdk->onLogOutCallBack(1);
    EXPECT_EQ(saves, theFourFiles());
    // Here even the box goes without a CLOSE event, unlike after a tap on OK, where it closes
    // itself before answering.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(windows->isOpen(3));
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

}  // namespace

namespace {

// A whole play-through replayed by the host: the back key, then OK on the box.
TEST(QuitBoxScript, ScriptedBackAndOkQuitsBeforeTheFrameLimit) {
    const std::string host = std::string(ZAVEL_BINARY_DIR) + "/host/zavel";
    // The host is a separate program, so a build without it skips the test instead of failing.
    if (!std::filesystem::exists(host)) GTEST_SKIP() << "the host is not built";
    TempDir tmp("zavel_qbox");
    const std::string dir = tmp.folder();
    ASSERT_FALSE(dir.empty());
    // The box's OK button: the 560 x 340 panel in the middle of 1280 x 720, the
    // button at 410, 62 inside it. The pop-in is over by frame 40.
    for (const auto& [x, quits] : {std::pair<int, bool>{770, true}, std::pair<int, bool>{510, false}}) {
        // Each line is a frame number and an action. The stream is a temporary, destroyed at the
        // end of the statement, so the script is complete on disk before the host starts.
        std::ofstream(dir + "/play.txt") << "2 back\n40 down " << x << " 252\n41 up " << x << " 252\n";
        // The quotes keep paths with spaces whole in the shell, and 2>&1 brings the error output
        // into the same pipe, so the searches below see both.
        std::string cmd = "'" + host + "' --headless --frames 200 --data-dir '" + dir + "/d' --script '" +
                          dir + "/play.txt' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[4096];
        // Reads to the end before pclose(), which waits for the host: a host blocked on a full
        // pipe would never exit.
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        int st = pclose(p);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
        // Both sides are booleans: for 770 the limit message must be absent, for 510 it must be
        // present.
        EXPECT_EQ(out.find("quitting: frame limit reached") == std::string::npos, quits) << x << "\n" << out;
        // The main scene has to be left properly in both runs, whether the player or the frame
        // limit ended them.
        EXPECT_NE(out.find("---MainScene::onExit---"), std::string::npos) << out;
    }
}

}  // namespace
