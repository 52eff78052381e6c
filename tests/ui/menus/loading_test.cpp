// The loading screen (window 1): the bar driven by loading progress, the least time it stays,
// the tips, opening the battle HUD (and the slot machine for a random battle), and that it
// keeps every touch from the screens beneath.

#include <cmath>
#include <memory>

#include "battle/battle_manager.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/ui/text.h"
#include "menu_fixture.h"
#include "progression/pve_manager.h"
#include "progression/weapon_manager.h"
#include "support/scripted_draws.h"
#include "widgets/rolling_bar.h"
#include "ui/menus/loading.h"

using namespace menutest;
using ui::window::Loading;

namespace {

class LoadingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        afterComic();
    }

    Loading* loading() { return dynamic_cast<Loading*>(windows->getWindow(WindowId::Loading)); }
    RollingBar* bar() { return loading()->getBar(); }
    bool open(int level) { return windows->open(WindowId::Loading, LOADING_BATTLE, 1, level); }
    static void progress(int type, int last, int index) {
        ASSERT_TRUE(EventsDispatcher::GetSingleton()->PushEvent(GameEvent::LoadingProgress, type, last, index,
                                                                 "loading..."));
    }
    // One frame of exactly one roll step (0.03 s); the game loop delivers queued events in it.
    void rollStep(int n = 1) {
        for (int i = 0; i < n; ++i) runner.step(Loading::kRollStep);
    }
    // Roll steps until the HUD is open, at most `most`; how many it took (-1: never).
    int stepsUntilHud(int most) {
        for (int i = 1; i <= most; ++i) {
            rollStep();
            if (windows->isOpen(WindowId::Battle)) return i;
        }
        return -1;
    }
};

TEST_F(LoadingTest, WithNothingToLoadTheHudOpensOneStepAfterTheBarReaches100) {
    struct Case {
        std::string wait;  // the setting "loading_wait"
        int steps;         // from the frame that delivers (1, 1, 1) to the HUD
    };
    // A step below 1 is used as 1: the bar always reaches 100 and the battle opens.
    for (const Case& c : {Case{"4", 26}, Case{"3", 35}, Case{"7", 16}, Case{"1", 101}, Case{"100", 2},
                          Case{"0", 101}, Case{"-5", 101}}) {
        SCOPED_TRACE("loading_wait " + c.wait);
        setIni("loading_wait", c.wait);
        windows->close(WindowId::Battle);
        if (Hud::instance()) Hud::instance()->posts.clear();
        ASSERT_TRUE(open(4));
        EXPECT_GE(loading()->getRollDelta(), 1);
        progress(1, 1, 1);
        rollStep();  // delivered: the target is 100 at once
        EXPECT_EQ(bar()->getTarget(), 100);
        EXPECT_EQ(loading()->getPercent(), 50);
        EXPECT_EQ(stepsUntilHud(200), c.steps);
        EXPECT_FALSE(windows->isOpen(WindowId::Loading));
        ASSERT_NE(Hud::instance(), nullptr);
        EXPECT_EQ(Hud::instance()->posts, std::vector<int>{4});
        EXPECT_FALSE(windows->isOpen(WindowId::SlotMachines));
    }
}

TEST_F(LoadingTest, ThreeAnimationsGiveTheTargetsInTurnAndOnlyTheLastArmsTheEnd) {
    setIni("loading_wait", "4");
    ASSERT_TRUE(open(4));
    const int expected[] = {0, 25, 50, 100};
    for (int index = 0; index <= 3; ++index) {
        progress(1, 3, index);
        rollStep();
        EXPECT_EQ(bar()->getTarget(), expected[index]) << "index " << index;
        if (index < 3) {
            // The bar catches up with an intermediate target and stops there: no HUD.
            rollStep(20);
            EXPECT_EQ(static_cast<int>(bar()->getPercent()), expected[index]);
            EXPECT_TRUE(windows->isOpen(WindowId::Loading));
            EXPECT_FALSE(windows->isOpen(WindowId::Battle));
        }
    }
    EXPECT_EQ(loading()->getPercent(), 75);
    // From 50 at 4 a step: 13 steps to 100, then the step that ends the roll.
    EXPECT_EQ(stepsUntilHud(100), 14);
}

TEST_F(LoadingTest, ProgressOfAnotherKindOrWithoutStepsChangesNothing) {
    ASSERT_TRUE(open(4));
    progress(2, 1, 1);  // another kind of loading
    progress(1, -1, 0);  // last + 1 is 0
    progress(1, -3, -3);
    rollStep(200);
    EXPECT_EQ(bar()->getTarget(), 0);
    EXPECT_EQ(static_cast<int>(bar()->getPercent()), 0);
    EXPECT_TRUE(windows->isOpen(WindowId::Loading));
    EXPECT_FALSE(windows->isOpen(WindowId::Battle));
}

TEST_F(LoadingTest, ReopeningShowsTheBarAtZeroAtOnceAndArmsNothing) {
    ASSERT_TRUE(open(4));
    progress(1, 1, 1);
    ASSERT_GT(stepsUntilHud(200), 0);
    ASSERT_EQ(static_cast<int>(bar()->getPercent()), 100);
    windows->close(WindowId::Battle);

    ASSERT_TRUE(open(5));
    EXPECT_EQ(static_cast<int>(bar()->getPercent()), 0);
    rollStep(200);  // no progress of its own yet: nothing opens
    EXPECT_EQ(static_cast<int>(bar()->getPercent()), 0);
    EXPECT_FALSE(windows->isOpen(WindowId::Battle));
    // Half-way through a second loading, a reopening starts from 0 again.
    progress(1, 1, 0);
    progress(1, 1, 1);
    rollStep(5);
    ASSERT_GT(static_cast<int>(bar()->getPercent()), 0);
    ASSERT_TRUE(open(6));
    EXPECT_EQ(static_cast<int>(bar()->getPercent()), 0);
    EXPECT_FALSE(bar()->isRolling());
    rollStep(200);
    EXPECT_FALSE(windows->isOpen(WindowId::Battle));
    EXPECT_EQ(Hud::instance()->posts, std::vector<int>{4});
}

TEST_F(LoadingTest, LevelOneShowsTheFirstTipOthersAnyOfTheRange) {
    auto tipText = [this] { return dynamic_cast<engine::ui::Text*>(widgetOf(WindowId::Loading, "txt"))->getString(); };
    ASSERT_TRUE(open(1));
    EXPECT_EQ(tipText(), config()->getMsgString("ui_help1"));
    EXPECT_FALSE(tipText().empty());
    {
        // Random(1, 8) takes one draw: 7 % 8 gives the last tip, 8 % 8 the first.
        ScriptedDraws draws({7});
        ASSERT_TRUE(open(4));
        EXPECT_EQ(tipText(), config()->getMsgString("ui_help8"));
        EXPECT_EQ(draws.used, 1);
    }
    {
        ScriptedDraws draws({8});
        ASSERT_TRUE(open(4));
        EXPECT_EQ(tipText(), config()->getMsgString("ui_help1"));
    }
    // No percentage text, and the text of the progress is never shown.
    progress(1, 1, 1);
    rollStep(3);
    EXPECT_FALSE(widgetOf(WindowId::Loading, "txt_percent")->isVisible());
    EXPECT_FALSE(widgetOf(WindowId::Loading, "bar")->isVisible());
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_NE(tipText(), "loading...");
}

TEST_F(LoadingTest, TapsReachNothingBeneath) {
    tutorialDone();
    player()->updateLastSignTime();
    ASSERT_TRUE(windows->open(WindowId::MainUI));
    advance(0.5);
    engine::ui::Widget* shopButton = widgetOf(WindowId::MainUI, "btn_shop");
    ASSERT_TRUE(open(4));
    audio->clearCalls();
    tap(shopButton);
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(windows->isOpen(WindowId::Shop));
    EXPECT_TRUE(windows->isTopWin(WindowId::Loading));
}

// The road through the battle manager: a level it sets up opens the loading screen, whose
// progress comes as the level's animations load, and ends with the HUD; a random bonus battle
// ends with the slot machine over the HUD.
TEST_F(LoadingTest, ALevelTheBattleManagerSetsUpEndsWithTheHud) {
    struct Case {
        int level;
        bool slotMachine;
    };
    for (const Case& c : {Case{2, false}, Case{31, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        events.clear();
        player()->setProp(ItemType::Energy, 30);
        ASSERT_EQ(battle::BattleManager::GetSingleton()->prepareGame(c.level), battle::PREPARE_STARTED);
        EXPECT_TRUE(windows->isOpen(WindowId::Loading));
        ASSERT_TRUE(runner.runUntil([this] { return windows->isOpen(WindowId::Battle); }, 600));
        EXPECT_EQ(Hud::instance()->posts.back(), c.level);
        EXPECT_EQ(windows->isOpen(WindowId::SlotMachines), c.slotMachine);
        if (c.slotMachine) {
            EXPECT_TRUE(windows->isTopWin(WindowId::SlotMachines));
        }
        std::vector<std::string> expected = {"OPEN 1", "CLOSE 1", "OPEN 2"};
        if (c.slotMachine) expected.push_back("OPEN 21");
        EXPECT_EQ(events, expected);
        windows->close(WindowId::SlotMachines);
        windows->close(WindowId::Battle);
    }
}

// The bar's end callback may clear itself while it runs (the screen closing itself does):
// the function and what it holds live until the call is over.
TEST(LoadingBarCallback, MayClearItselfWhileItRuns) {
    RollingBar* bar = RollingBar::create();
    ASSERT_NE(bar, nullptr);
    bar->retain();
    auto held = std::make_shared<std::vector<int>>(1000, 7);
    int sum = -1;
    bar->setCallback([bar, held, &sum](int value) {
        bar->setCallback({});  // drops this very function
        sum = value + (*held)[999];
    });
    held.reset();
    bar->setPercent(0, false);
    bar->setPercent(0, true);
    bar->update(0.01f);  // already at the target: the roll ends and calls back
    EXPECT_EQ(sum, 107);
    EXPECT_FALSE(bar->isRolling());
    bar->release();
}

}  // namespace
