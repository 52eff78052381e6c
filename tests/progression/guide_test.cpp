// The tutorial step machine: resuming, showing the overlay, completing steps.

#include <gtest/gtest.h>

#include <set>

#include "core/event_center.h"
#include "core/events_dispatcher.h"
#include "engine/ui/widget.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/prog_fixture.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui_port.h"


namespace {

GuideManager* guide() {
    return Singleton<GuideManager>::GetSingleton();
}

// A window manager that records what the tutorial asks of it.
struct FakeWindows : UiPort {
    std::set<int> windows{0, 2, 5, 6, 11};  // windows that have a class
    std::vector<int> stack;                 // open windows, top last
    std::set<int> waiting;                  // windows still loading their content
    std::vector<int> guideOpens;            // step ids the overlay was opened with
    std::vector<int> opens;                 // other windows opened
    int updates = 0;

    bool hasWindow(int id) override { return windows.count(id) != 0; }
    bool isOpen(int id) override { return std::find(stack.begin(), stack.end(), id) != stack.end(); }
    bool isTopWin(int id) override { return !stack.empty() && stack.back() == id; }
    bool isWaitLoading(int id) override { return waiting.count(id) != 0; }
    bool open(int id) override {
        opens.push_back(id);
        return true;
    }
    bool openGuide(int stepId) override {
        guideOpens.push_back(stepId);
        stack.push_back(11);
        return true;
    }
    void updateGuide() override { ++updates; }

    // The window manager's open and close, with the named events they post.
    void show(int id) {
        auto it = std::find(stack.begin(), stack.end(), id);
        if (it != stack.end()) stack.erase(it);
        stack.push_back(id);
        guide()->onOpenWindow(id);
    }
    void close(int id) {
        auto it = std::find(stack.begin(), stack.end(), id);
        if (it == stack.end()) return;
        stack.erase(it);
        guide()->onCloseWindow(id);
    }
};

class GuideTest : public ProgressionTest {
protected:
    GuideTest() : ProgressionTest(Data::Written) {}
    void SetUp() override {
        ProgressionTest::SetUp();
        writeStandardData();
        // id type next bindwin bindbtn value cond startid addid
        writeData("guide.txt",
                  table({
                      row({"id", "type", "next", "bindwin", "bindbtn", "value", "cond", "startid", "addid",
                           "girlpos", "girldir", "txt"}),
                      row({"1", "2", "2", "0", "0", "0", "0", "1", "0", "0_0", "0", "hi"}),
                      row({"2", "4", "3", "0", "0", "6", "0", "2", "0", "0_0", "0", "shop"}),
                      row({"3", "1", "4", "6", "1", "0", "0", "3", "0", "0_0", "0", "tap"}),
                      row({"4", "3", "5", "6", "2", "0", "0", "4", "0", "0_0", "0", "look"}),
                      row({"5", "2", "6", "5", "0", "3", "2", "1", "0", "0_0", "0", "won"}),
                      row({"6", "2", "7", "2", "0", "0", "1", "6", "0", "0_0", "0", "rage"}),
                      row({"7", "2", "8", "0", "0", "0", "0", "4", "0", "0_0", "0", "map"}),
                      row({"8", "5", "99", "7", "0", "0", "0", "8", "0", "0_0", "0", "die"}),
                      row({"9", "2", "10", "0", "0", "0", "0", "9", "0", "0_0", "0", "extra"}),
                      row({"10", "1", "11", "2", "2", "0", "1", "10", "0", "0_0", "0", "rage btn"}),
                      row({"11", "3", "12", "2", "2", "0", "3", "11", "0", "0_0", "0", "ufo"}),
                  }));
        UiPort::install(&ui);
    }
    void TearDown() override {
        UiPort::install(nullptr);
        ProgressionTest::TearDown();
    }

    // Starts the game with the saved tutorial position and level.
    void startAt(int savedGuide, int savedNext, int curLevel = 1) {
        writePve("{\"curLevel\":{\"level\":" + std::to_string(curLevel) + "}}\n");
        loadConfig();
        Singleton<EventsDispatcher>::GetSingleton()->Init();
        player()->Init();
        player()->setGuide(savedGuide, false);
        player()->setGuideNext(savedNext);
        Singleton<WeaponManager>::GetSingleton()->Init();
        Singleton<ToolManager>::GetSingleton()->Init();
        Singleton<PveManager>::GetSingleton()->Init();
        guide()->Init();
    }

    // A widget on screen, as a window registers it.
    engine::ui::Widget* liveWidget() {
        engine::ui::Widget* w = engine::ui::Widget::create();
        w->retain();
        w->onEnter();
        return w;
    }

    FakeWindows ui;
};

// (saved guide, saved guide_next, current level) -> (step after start, guide_next after start)
struct ResumeCase {
    int guide, next, level;
    int wantGuide, wantNext;
};

class GuideResume : public GuideTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(GuideResume, RestartRule) {
    const ResumeCase& c = GetParam();
    startAt(c.guide, c.next, c.level);
    EXPECT_EQ(player()->getGuide(), c.wantGuide);
    EXPECT_EQ(player()->getGuideNext(), c.wantNext);
    EXPECT_EQ(guide()->getCurGuideId(), c.wantGuide);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GuideResume,
    ::testing::Values(ResumeCase{0, 0, 1, 0, 0},    // no tutorial
                      ResumeCase{42, 3, 1, 42, 3},  // no row: kept as saved
                      ResumeCase{1, 0, 1, 1, 0},    // type 2 restarts at its own start
                      ResumeCase{3, 0, 1, 3, 0},    // type 1
                      ResumeCase{4, 0, 1, 4, 0},    // type 3
                      ResumeCase{2, 0, 1, 2, 0},    // type 4
                      ResumeCase{8, 0, 1, 8, 0},    // type 5
                      ResumeCase{5, 9, 3, 5, 0},    // cond 2, level not past "value": stays
                      ResumeCase{5, 9, 4, 1, 0},    // cond 2, level past it: restarts at "startid"
                      ResumeCase{6, 0, 1, 6, 0}));  // cond 1

TEST_F(GuideTest, AddedStepIsShownFirstAndGuideNextWins) {
    // Row 7 restarts at 4; make row 4 add step 9 in front.
    std::string text = TempDir::read(root + "/datas/guide.txt");
    std::string from = row({"4", "3", "5", "6", "2", "0", "0", "4", "0"});
    std::string to = row({"4", "3", "5", "6", "2", "0", "0", "4", "9"});
    text.replace(text.find(from), from.size(), to);
    writeData("guide.txt", text);
    startAt(7, 0);
    EXPECT_EQ(guide()->getCurGuideId(), 9);
    EXPECT_EQ(player()->getGuideNext(), 4);
    guide()->dealGuideDone();  // guide_next (4) wins over row 9's "next" (10)
    EXPECT_EQ(guide()->getCurGuideId(), 4);
    EXPECT_EQ(player()->getGuide(), 4);
    EXPECT_EQ(player()->getGuideNext(), 0);
    guide()->dealGuideDone();
    EXPECT_EQ(guide()->getCurGuideId(), 5);  // row 4's "next"
}

TEST_F(GuideTest, MessageStepShowsEachTimeItsWindowIsShownOrOnTop) {
    startAt(1, 0);
    EXPECT_EQ(guide()->getGuideType(), 2);
    EXPECT_EQ(guide()->getGuideBindWin(), 0);
    ui.show(5);  // another window: nothing
    EXPECT_TRUE(ui.guideOpens.empty());
    ui.close(5);  // nothing on top
    ui.show(0);
    ASSERT_EQ(ui.guideOpens, std::vector<int>{1});
    ui.show(0);  // while the overlay is open it never opens twice
    EXPECT_EQ(ui.guideOpens.size(), 1u);
    EXPECT_FALSE(guide()->checkWinGuide(0, 0, 0));
    EXPECT_EQ(ui.guideOpens.size(), 1u);

    ui.close(11);  // closed without completing: the main menu is on top again
    EXPECT_EQ(ui.guideOpens, (std::vector<int>{1, 1}));
    ui.show(6);
    ui.close(11);  // the shop is on top: nothing
    ui.close(6);   // the main menu is on top again
    EXPECT_EQ(ui.guideOpens, (std::vector<int>{1, 1, 1}));
}

TEST_F(GuideTest, NamedWindowEventsDriveTheOverlay) {
    Singleton<EventCenter>::GetSingleton()->init();  // before the manager starts, as at launch
    startAt(1, 0);
    EventCenter* center = Singleton<EventCenter>::GetSingleton();
    ui.stack.push_back(0);
    center->postWindowEvent(EventCenter::kOpenWindow, 0);
    EXPECT_EQ(ui.guideOpens, std::vector<int>{1});
    ui.stack = {0};  // the overlay closed without completing the step
    center->postWindowEvent(EventCenter::kCloseWindow, 11);
    EXPECT_EQ(ui.guideOpens, (std::vector<int>{1, 1}));
}

TEST_F(GuideTest, OpenWindowStepCompletesAndOpensTheShop) {
    startAt(1, 0);
    ui.show(0);
    guide()->onTouchChat();  // the overlay was tapped
    // The step after it (2, type 4 bound to the main menu) completes when the overlay
    // closes over the main menu and opens the shop.
    ui.close(11);
    EXPECT_EQ(ui.opens, std::vector<int>{6});
    EXPECT_EQ(guide()->getCurGuideId(), 3);
    EXPECT_EQ(player()->getGuide(), 3);
}

TEST_F(GuideTest, ButtonStepsWaitForTheirRegisteredWidget) {
    startAt(3, 0);  // type 1 on button 1 of the shop
    ui.show(6);
    EXPECT_TRUE(ui.guideOpens.empty());  // nothing registered

    engine::ui::Widget* button = liveWidget();
    guide()->setBtnFlag(6, 1, 1);  // flagged ready, but no widget: still waits
    guide()->onWindowReady(6);
    EXPECT_TRUE(ui.guideOpens.empty());

    guide()->registerWinBtn(6, 1, button);
    ui.waiting.insert(6);
    guide()->onWindowReady(6);  // still loading its content
    EXPECT_TRUE(ui.guideOpens.empty());
    ui.waiting.clear();
    guide()->onWindowReady(6);  // event 8 from the shop
    EXPECT_EQ(ui.guideOpens, std::vector<int>{3});
    ui.stack.pop_back();  // the overlay goes away without completing the step

    // The shop leaves: its widgets are forgotten, its flags stay.
    guide()->unRegisterWinBtn(6);
    EXPECT_EQ(guide()->getBtn(6, 1), nullptr);
    EXPECT_EQ(guide()->getBtnFlag(6, 1), 1);
    guide()->onWindowReady(6);
    EXPECT_EQ(ui.guideOpens.size(), 1u);

    // A registered widget that has left the screen is not pointed at either.
    guide()->registerWinBtn(6, 1, button);
    button->onExit();
    guide()->onWindowReady(6);
    EXPECT_EQ(ui.guideOpens.size(), 1u);
    button->onEnter();
    guide()->onWindowReady(6);
    EXPECT_EQ(ui.guideOpens.size(), 2u);
    button->release();
}

TEST_F(GuideTest, ShopReadyEventShowsTheButtonStep) {
    startAt(3, 0);
    engine::ui::Widget* button = liveWidget();
    guide()->registerWinBtn(6, 1, button);
    ui.stack.push_back(6);
    EventsDispatcher* events = Singleton<EventsDispatcher>::GetSingleton();
    ASSERT_TRUE(events->PushEvent(8, 6));  // the shop's item list is built
    EXPECT_TRUE(ui.guideOpens.empty());    // delivered with the next tick
    events->ProcessAllEvents(16);
    EXPECT_EQ(ui.guideOpens, std::vector<int>{3});
    button->release();
}

TEST_F(GuideTest, TapOnTheCopyCompletesAndReachesTheRealButton) {
    startAt(3, 0);
    engine::ui::Widget* button = liveWidget();
    std::vector<int> phases;
    button->addTouchEventListener([&](engine::Ref* sender, engine::ui::Widget::TouchEventType t) {
        EXPECT_EQ(sender, button);
        phases.push_back((int)t);
    });
    guide()->registerWinBtn(6, 1, button);
    guide()->onTouchBtn(6, 1, 0);
    guide()->onTouchBtn(6, 1, 1);
    guide()->onTouchBtn(6, 1, 3);
    EXPECT_EQ(guide()->getCurGuideId(), 3);
    EXPECT_TRUE(phases.empty());
    guide()->onTouchBtn(6, 9, 2);  // not registered
    EXPECT_EQ(guide()->getCurGuideId(), 3);
    guide()->onTouchBtn(6, 1, 2);
    EXPECT_EQ(guide()->getCurGuideId(), 4);
    EXPECT_EQ(player()->getGuide(), 4);
    EXPECT_EQ(phases, std::vector<int>{2});
    button->release();
}

TEST_F(GuideTest, GameMomentsOpenStepsThatWaitForThem) {
    startAt(6, 0);  // type 2, cond 1, value 0, window 2
    ui.show(2);
    EXPECT_TRUE(ui.guideOpens.empty());  // waits for its moment, not for the window
    EXPECT_FALSE(guide()->checkWinGuide(2, 3, 0));
    EXPECT_FALSE(guide()->checkWinGuide(2, 1, 5));
    EXPECT_FALSE(guide()->checkWinGuide(0, 1, 0));
    EXPECT_TRUE(ui.guideOpens.empty());
    EXPECT_FALSE(guide()->checkWinGuide(2, 1, 0));
    EXPECT_EQ(ui.guideOpens, std::vector<int>{6});
    EXPECT_FALSE(guide()->checkWinGuide(2, 1, 0));  // the overlay is open
    EXPECT_EQ(ui.guideOpens.size(), 1u);
    guide()->updateGuideShow();
    EXPECT_EQ(ui.updates, 1);
}

TEST_F(GuideTest, GameMomentForAButtonStepNeedsTheButton) {
    startAt(10, 0);  // type 1, cond 1, the HUD's rage button (2, 2)
    guide()->checkWinGuide(2, 1, 0);
    EXPECT_TRUE(ui.guideOpens.empty());
    engine::ui::Widget* rage = liveWidget();
    guide()->registerWinBtn(2, 2, rage);
    guide()->checkWinGuide(2, 1, 0);
    EXPECT_EQ(ui.guideOpens, std::vector<int>{10});
    rage->release();
}

TEST_F(GuideTest, StepThatEndsOnItsOwnNeverShows) {
    startAt(8, 0);  // type 5
    EXPECT_EQ(guide()->getGuideType(), 5);
    ui.windows.insert(7);
    ui.show(7);
    EXPECT_TRUE(ui.guideOpens.empty());
    guide()->dealGuideDone();                 // the revive window's countdown ended
    EXPECT_EQ(guide()->getCurGuideId(), 99);  // no row: the tutorial is over
    EXPECT_EQ(guide()->getGuideType(), 0);
    EXPECT_EQ(guide()->getGuideBindWin(), -1);
    EXPECT_EQ(guide()->getCurGuideConfig(), nullptr);
    EXPECT_EQ(player()->getGuide(), 99);
    guide()->dealGuideDone();  // nothing is current: nothing happens
    EXPECT_EQ(player()->getGuide(), 99);
}

}  // namespace
