// Launch, the start-up order, the game size and the game loop's autosave.
#include <cmath>

#include "app/main_scene.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/analytics/stats_client.h"
#include "engine/platform/plist_dict.h"
#include "engine/scheduler/scheduler.h"
#include "launch_fixture.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "services/net_manager.h"
#include "services/sdk_analytics.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

namespace {

// One screen: the frame size goes in, the last three values are the design width, design height
// and height scale expected back.
struct SizeCase {
    float frameW, frameH;
    float gameW, gameH, scale;
};

class GameSizeTest : public ::testing::TestWithParam<SizeCase> {};

// setGameSize rewrites the size it is handed: the width stays 1280 and the height becomes 1280 *
// frameH / frameW. A 1024x768 frame gives 1280 * 768 / 1024 = 960, and the scale is that height
// over the design's 720, so 960 / 720 = 1.3333.
TEST_P(GameSizeTest, WidthStaysAndHeightFollowsTheScreen) {
    const SizeCase& c = GetParam();
    engine::Director::getInstance()->setOpenGLView(
        engine::GLView::createWithRect("test", engine::Rect(0, 0, c.frameW, c.frameH)));
    engine::Size design(1280, 720);
    GameManager* game = GameManager::GetSingleton();
    game->setGameSize(design);
    EXPECT_FLOAT_EQ(design.width, c.gameW);
    // Near rather than equal, because the table holds rounded figures: 1280 * 1080 / 2340 is
    // 590.769..., written there as 590.77.
    EXPECT_NEAR(design.height, c.gameH, 0.01);
    EXPECT_NEAR(game->getGameHeightScale(), c.scale, 0.0001);
    EXPECT_FLOAT_EQ(game->getGameSize().height, design.height);
    EXPECT_FLOAT_EQ(game->getFrameSize().width, c.frameW);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSizeTest,
                         ::testing::Values(SizeCase{1920, 1080, 1280, 720, 1.0f},
                                           SizeCase{1024, 768, 1280, 960, 1.3333f},
                                           SizeCase{2340, 1080, 1280, 590.77f, 0.8205f},
                                           SizeCase{1280, 720, 1280, 720, 1.0f}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             // The frame size names the case, as in "1920x1080". Test names must
                             // be unique within a suite, so two rows may not share a frame size.
                             return std::to_string(static_cast<int>(info.param.frameW)) + "x" +
                                    std::to_string(static_cast<int>(info.param.frameH));
                         });

TEST_F(LaunchTest, LaunchMakesTheViewAndSetsTheAdaptedDesignResolution) {
    // A 4:3 frame is used because its adapted height, 960, differs from 720; on a 16:9 frame the
    // two would be equal and the height checks below would prove nothing.
    launch(1024, 768);
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = d->getOpenGLView();
    // The engine's own view is kept; only its design resolution is set, to the
    // adapted size rather than to 720.
    EXPECT_EQ(view->getViewName(), "test");
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 1280);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 960);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_FLOAT_EQ(designResolutionSize().height, 960);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_EQ(d->getProjection(), engine::Director::Projection::_2D);
    engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(d->getRunningScene(), MainScene::getInstance());
}

TEST_F(LaunchTest, WithoutAViewTheGameMakesItsOwn) {
    engine::Director* d = engine::Director::getInstance();
    // The director is shared by the whole process, and launch keeps a view that already exists, so
    // one left over from another test would make the name check below fail.
    ASSERT_EQ(d->getOpenGLView(), nullptr);
    launch();
    ASSERT_NE(d->getOpenGLView(), nullptr);
    EXPECT_EQ(d->getOpenGLView()->getViewName(), "Zavel");
    EXPECT_FLOAT_EQ(d->getOpenGLView()->getFrameSize().width, 1280);
    EXPECT_FLOAT_EQ(d->getOpenGLView()->getDesignResolutionSize().height, 720);
    EXPECT_FLOAT_EQ(GameManager::GetSingleton()->getGameHeightScale(), 1.0f);
}

TEST_F(LaunchTest, StartUpRunsInOrderAndWritesTheFourFiles) {
    launch();
    std::vector<std::string> order = {"SdkAnalytics======================true", "---MainScene::init---",
                                      "---CResourceManager::Init---", "---MainScene::onEnter---",
                                      "-----CGameManager::onLoadingFinish-----"};
    // Each search starts where the previous banner was found, so a banner that is logged only too
    // early counts as missing.
    int at = 0;
    for (const std::string& banner : order) {
        int found = logIndex(banner, at);
        EXPECT_GE(found, at) << banner;
        // After a miss the old position is kept, so the remaining banners are still checked from a
        // valid index.
        at = found < 0 ? at : found;
    }
    // A fresh folder: each manager writes its defaults, in the start-up order.
    std::vector<std::string> firstWrites;
    // A file may be written more than once during start-up. Only its first write counts for the
    // order: a, b, a, c becomes a, b, c.
    for (const std::string& s : saves)
        if (std::find(firstWrites.begin(), firstWrites.end(), s) == firstWrites.end())
            firstWrites.push_back(s);
    EXPECT_EQ(firstWrites, theFourFiles());
    for (const std::string& f : theFourFiles())
        EXPECT_TRUE(engine::files::fileExists(dir + "data/" + f)) << f;
    // The tutorial manager comes last and listens for window content (event 8).
    EXPECT_TRUE(EventsDispatcher::GetSingleton()->hasHandlers(GameEvent::WindowReady));
    // The game loop is scheduled on the scene.
    EXPECT_TRUE(MainScene::getInstance()->isScheduled(&MainScene::gameLoop));
}

TEST_F(LaunchTest, TheFirstTickDeliversEvent19) {
    launch();
    GameManager* game = GameManager::GetSingleton();
    EXPECT_FALSE(game->isConfigLoaded());
    // Start-up only queues the event; its handler has not run yet, which is why the config flag
    // above is still false.
    EXPECT_EQ(EventsDispatcher::GetSingleton()->queuedCount(), 1);
    // The next frame's game-loop tick delivers it.
    engine::Director::getInstance()->drawScene(1.0f / 60.0f);
    EXPECT_TRUE(game->isConfigLoaded());
    EXPECT_EQ(EventsDispatcher::GetSingleton()->queuedCount(), 0);
    // Event 18 is listened to but never pushed.
    EXPECT_FALSE(game->isLoadingFinished());
    // The handler is registered, so the flag above is false because the event was not pushed and
    // not because nobody listens.
    EXPECT_TRUE(EventsDispatcher::GetSingleton()->hasHandlers(GameEvent::LoadingFinished));
}

TEST_F(LaunchTest, TheSceneTicksTheGameAFixedStepWhateverTimePassed) {
    launch();
    // One long frame of 0.2 s still advances the game by whole 0.016 s steps only.
    engine::Director::getInstance()->drawScene(0.2f);
    // The timer sums the steps taken since launch, so dividing it by the step length gives their
    // number.
    double timer = GameManager::GetSingleton()->getAutosaveTimer();
    double steps = timer / 0.016;
    // Zero is a whole number too, so this rules out a frame that did not tick at all; 0.99 leaves
    // room for rounding in the division.
    EXPECT_GE(steps, 0.99);
    EXPECT_NEAR(steps, std::round(steps), 1e-4);
}

// At 0.016 s a tick, 625 ticks make 10 s of game time.
TEST_F(LaunchTest, AutosaveWritesTheFourFilesInOrderOnThe625thTick) {
    launch();
    // Drops the writes of start-up, so that what is recorded from here on comes from the autosave
    // alone.
    clearSaves();
    ticks(624);
    EXPECT_TRUE(saves.empty());
    ticks(1);
    EXPECT_EQ(saves, theFourFiles());
    EXPECT_DOUBLE_EQ(GameManager::GetSingleton()->getAutosaveTimer(), 0.0);
    // The second round needs the full 625 ticks again, which shows that the timer restarts from 0
    // after a save.
    clearSaves();
    ticks(624);
    EXPECT_TRUE(saves.empty());
    ticks(1);
    EXPECT_EQ(saves, theFourFiles());
}

TEST_F(LaunchTest, NoTickWorkBeforeTheGameHasStarted) {
    // The game manager alone, as before the scene has entered.
    GameManager* game = GameManager::GetSingleton();
    // The dispatcher and the listeners are set up by hand, so the ticks run with events in working
    // order and only the game's start is left out.
    EventsDispatcher::GetSingleton()->Init();
    game->initEventListen();
    // More than three autosave periods (3 * 625 = 1875), so a timer that ran before the start
    // would have saved by now.
    ticks(2000);
    EXPECT_TRUE(saves.empty());
    EXPECT_DOUBLE_EQ(game->getAutosaveTimer(), 0.0);
    // Nor does a quit write the managers' empty state over the saves.
    game->saveAll();
    EXPECT_TRUE(saves.empty());
}

TEST_F(LaunchTest, GameStartTwiceInitialisesOnce) {
    launch();
    // A second Init would find no files and write every manager's defaults again.
    for (const std::string& f : theFourFiles()) std::filesystem::remove(dir + "data/" + f);
    clearSaves();
    GameManager::GetSingleton()->gameStart();
    EXPECT_TRUE(saves.empty());
    // The one banner comes from launch; the second call must not reach the point that logs it.
    EXPECT_EQ(logCount("-----CGameManager::onLoadingFinish-----"), 1);
    for (const std::string& f : theFourFiles())
        EXPECT_FALSE(engine::files::fileExists(dir + "data/" + f)) << f;
}

TEST_F(LaunchTest, FirstWindowIsTheIntroComicOnlyOnTutorialStep1) {
    EXPECT_EQ(MainScene::firstWindowFor(1), 18);
    // Steps 0 and -1 pin the test to exactly 1: a check for "1 or less" would pass for 1 and 2 but
    // fail here.
    EXPECT_EQ(MainScene::firstWindowFor(0), 12);
    EXPECT_EQ(MainScene::firstWindowFor(2), 12);
    EXPECT_EQ(MainScene::firstWindowFor(-1), 12);
}

// Start-up with the two start windows standing in: each records that it was asked for and is
// not built, so the game goes on without it.
class FirstWindowTest : public LaunchTest {
protected:
    static bool isOpen(int id) { return ui::WindowManager::GetSingleton()->isOpen(id); }
};

TEST_F(FirstWindowTest, AFreshProfileOpensTheIntroComicFirst) {
    launch();
    // The default tutorial step of a new profile is 1, the value for which firstWindowFor picks
    // the comic.
    EXPECT_EQ(PlayerManager::GetSingleton()->getGuide(), 1);
    EXPECT_TRUE(isOpen(WindowId::Video));
    EXPECT_FALSE(isOpen(WindowId::Login));
}

TEST_F(FirstWindowTest, AResumedProfileOpensTheTitleScreenFirst) {
    // A player past the intro comic: the tutorial is on its second step.
    ASSERT_TRUE(engine::files::makeDirs(dir + "data/"));
    engine::plist::Dict dict;
    // Each value is JSON text held in a plist string, not a nested dictionary.
    dict["player"] = "{\"guide\":2,\"level\":1,\"energy\":10,\"energy_max\":10}";
    dict["role"] = "{}";
    for (const char* list : {"ally", "role_list", "code"}) dict[list] = "null";
    ASSERT_TRUE(engine::plist::writeDict(dict, dir + "data/data_player_0.dat"));
    launch();
    // Shows that the file was really read: a profile built from defaults would be on step 1.
    EXPECT_EQ(PlayerManager::GetSingleton()->getGuide(), 2);
    EXPECT_TRUE(isOpen(WindowId::Login));
    EXPECT_FALSE(isOpen(WindowId::Video));
}

TEST_F(LaunchTest, NetTimeIsWholeSeconds) {
    // The fraction is above one half on purpose: rounding would give 1800000124, while dropping it
    // gives 1800000123.
    engine::Clock::set(1800000123.75);
    EXPECT_DOUBLE_EQ(NetManager::GetSingleton()->getTime(), 1800000123.0);
}

TEST_F(LaunchTest, LeavingTheSceneIsLogged) {
    launch();
    engine::Director::getInstance()->end();
    // logIndex gives a negative number for a line that was not logged, so 0 or more means found.
    EXPECT_GE(logIndex("---MainScene::onExit---"), 0);
}

}  // namespace

namespace {

// Names alone, in the order of the calls, so a test can compare a whole sequence without the
// calls' other contents.
std::vector<std::string> statsNames() {
    std::vector<std::string> names;
    for (const analytics::Call& c : analytics::StatsClient::calls()) names.push_back(c.name);
    return names;
}

TEST_F(LaunchTest, AnalyticsStartsWithItsChannelBeforeTheScene) {
    launch();
    // Kept in a local variable because the iterator found below points into it and is used until
    // the end of the test.
    std::vector<analytics::Call> calls = analytics::StatsClient::calls();
    auto start =
        std::find_if(calls.begin(), calls.end(), [](const analytics::Call& c) { return c.name == "start"; });
    // An assertion that stops the test, because the next line dereferences the iterator.
    ASSERT_NE(start, calls.end());
    EXPECT_NE(start->text().find("pemrik"), std::string::npos) << start->text();
    // Reporting is up before the game's first banner.
    EXPECT_LT(logIndex("SdkAnalytics======================true"), logIndex("---MainScene::init---"));
    EXPECT_TRUE(SdkAnalytics::GetSingleton()->isReporting());
}

TEST_F(LaunchTest, BackgroundStopsTheFramesAndForegroundRestartsThem) {
    launch();
    engine::Director* d = engine::Director::getInstance();
    // Drops the calls made during launch, since the list at the end is compared as a whole and
    // must hold just the two state changes in order.
    analytics::StatsClient::clearCalls();
    app.enterBackground();
    EXPECT_FALSE(d->isAnimating());
    app.enterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(statsNames(),
              (std::vector<std::string>{"applicationDidEnterBackground", "applicationWillEnterForeground"}));
}

}  // namespace
