// The shipped tutorial walked from its first step to its end: every step of guide.txt is shown
// by the real overlay over the screen it belongs to and completed by a scripted tap on what it
// points at (the highlighted button's centre, or the girl's bubble for a message), or by the
// game moment that completes it. The title screen, the main menu, the battle screen, the result
// screen and the shop are stand-ins that register their tutorial buttons under the indices the
// real screens use; the game moments are called as the battle screen, the flying saucer, the
// result screen and the battle manager call them.

#include <set>

#include "engine/ui/image_view.h"
#include "overlay_fixture.h"
#include "ui/overlays/guide.h"

using namespace overlaytest;
using ui::window::Guide;

namespace {

using TitleScreen = StandIn<WindowId::Login>;
using MainMenu = StandIn<WindowId::MainUI>;
using BattleScreen = StandIn<WindowId::Battle, ui::window::Private::BaseWindow_1<int>>;
using ResultScreen = StandIn<WindowId::BattleResult, ui::window::Private::BaseWindow_1<int>>;
using ShopScreen = StandIn<WindowId::Shop>;

// The tutorial's game moments (window, cond, value) as their callers pass them.
constexpr int kCondRageDropLanded = 1;  // the battle screen: a dropped rage lands in the tutorial
constexpr int kCondResultShown = 2;     // the result screen's entry ends (value: the level)
constexpr int kCondSaucerTook = 3;      // the saucer has taken the goods
constexpr int kCondSaucerCrashed = 4;   // the saucer is down and gives them back
constexpr int kCondSaucerOut = 5;       // the saucer passes the point of the step's row
constexpr int kTypeEndsOnItsOwn = 5;

class GuideChainTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        MainMenu::buttons = {{5, "btn_a"}};  // the first level on the map
        BattleScreen::buttons = {{2, "btn_b"}};  // the rage button
        ResultScreen::buttons = {{0, "btn_a"}};  // back to the map
        // The shop's cards and its close button.
        ShopScreen::buttons = {{13, "btn_a"}, {2, "btn_b"}, {19, "btn_c"}, {9, "btn_d"}};
        // The level starts: the map makes way for the battle.
        MainMenu::actions = {{5, [this] {
                                  manager->close(WindowId::MainUI);
                                  manager->open(WindowId::Battle);
                              }}};
        ResultScreen::actions = {{0, [this] {
                                      manager->close(WindowId::BattleResult);
                                      manager->close(WindowId::Battle);
                                      manager->open(WindowId::MainUI);
                                  }}};
        ShopScreen::actions = {{9, [this] { manager->close(WindowId::Shop); }}};
        manager->registerWindow<TitleScreen>();
        manager->registerWindow<MainMenu>();
        manager->registerWindow<BattleScreen>();
        manager->registerWindow<ResultScreen>();
        manager->registerWindow<ShopScreen>();
    }
    void TearDown() override {
        for (auto* b : {&MainMenu::buttons, &BattleScreen::buttons, &ResultScreen::buttons, &ShopScreen::buttons})
            b->clear();
        MainMenu::actions.clear();
        ResultScreen::actions.clear();
        ShopScreen::actions.clear();
        OverlayTest::TearDown();
    }

    Guide* overlay() { return static_cast<Guide*>(manager->getWindow(WindowId::Guide)); }
    bool overlayOpen() { return manager->isOpen(WindowId::Guide); }
    int current() { return guide()->getCurGuideId(); }

    // Notes the step now current (once per step).
    void note() {
        if (visited.empty() || visited.back() != current()) visited.push_back(current());
    }
    // The player taps what the open overlay points at: the lights' centre over a button, the
    // girl's bubble for a message. The step it showed must end.
    void tapWhatItPointsAt() {
        ASSERT_TRUE(overlayOpen()) << "step " << current();
        const int shown = overlay()->getGuideId();
        ASSERT_EQ(shown, current());
        Vec2 where;
        if (overlay()->getStepType() == 2) {
            where = engine::ui::findWidget(overlay()->getLayout(), "img_chatBg")->getWorldPosition();
        } else {
            ASSERT_NE(overlay()->getCopyBtn(), nullptr) << "step " << shown << " shows no button";
            where = overlay()->getLightPos();
        }
        ASSERT_TRUE(tap(where));
        ASSERT_NE(current(), shown) << "the tap did not end step " << shown;
        note();
    }
    // A game moment as its caller reports it.
    void moment(int window, int cond, int value) {
        EXPECT_FALSE(guide()->checkWinGuide(window, cond, value));
        note();
    }
    std::vector<std::string> taps() { return only({"tap"}); }

    std::vector<int> visited;
};

}  // namespace

TEST_F(GuideChainTest, EveryShippedStepIsCompletedByATapOnWhatItPointsAt) {
    // A new player starts the tutorial at its first step.
    ASSERT_EQ(current(), 1);
    note();

    // 1: the title screen shows (after the intro comic): the step ends on its own.
    ASSERT_TRUE(manager->open(WindowId::Login));
    note();
    EXPECT_FALSE(overlayOpen());
    manager->close(WindowId::Login);

    // 2: the map points at the first level.
    ASSERT_TRUE(manager->open(WindowId::MainUI));
    EXPECT_EQ(current(), 2);
    tapWhatItPointsAt();
    EXPECT_EQ(taps(), std::vector<std::string>{"tap 0 5"});
    EXPECT_TRUE(manager->isOpen(WindowId::Battle));

    // 3: the battle waits for the dropped rage to land, then explains it; 4: the rage button.
    EXPECT_EQ(current(), 3);
    EXPECT_FALSE(overlayOpen());
    moment(WindowId::Battle, kCondRageDropLanded, 0);
    tapWhatItPointsAt();
    EXPECT_EQ(current(), 4);
    tapWhatItPointsAt();
    EXPECT_EQ(taps().back(), "tap 2 2");

    // 5: won when the battle's result display ends, as the battle manager completes it.
    EXPECT_EQ(current(), 5);
    EXPECT_FALSE(overlayOpen());
    ASSERT_EQ(guide()->getGuideType(), kTypeEndsOnItsOwn);
    guide()->dealGuideDone();
    note();

    // 6: the result screen, once its entry has ended after level 1, points back to the map;
    // 7 ends as the map shows and opens the shop; 8 to 11: two cards, the tools, the close.
    ASSERT_TRUE(manager->open(WindowId::BattleResult));
    EXPECT_FALSE(overlayOpen());
    moment(WindowId::BattleResult, kCondResultShown, 1);
    tapWhatItPointsAt();
    EXPECT_TRUE(manager->isOpen(WindowId::MainUI));
    EXPECT_TRUE(manager->isOpen(WindowId::Shop));
    EXPECT_EQ(current(), 8);
    note();
    for (int card : {8, 9, 10, 11}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(current(), card);
        tapWhatItPointsAt();
    }
    EXPECT_FALSE(manager->isOpen(WindowId::Shop));

    // 12: back on the map, a message.
    EXPECT_EQ(current(), 12);
    tapWhatItPointsAt();

    // 13 to 15: the saucer level's battle: taken, passing by, crashed.
    EXPECT_EQ(current(), 13);
    manager->close(WindowId::MainUI);
    ASSERT_TRUE(manager->open(WindowId::Battle));
    EXPECT_FALSE(overlayOpen());
    moment(WindowId::Battle, kCondSaucerTook, 0);
    tapWhatItPointsAt();
    EXPECT_EQ(current(), 14);
    moment(WindowId::Battle, kCondSaucerCrashed, 0);  // not this step's moment
    EXPECT_FALSE(overlayOpen());
    moment(WindowId::Battle, kCondSaucerOut, 0);
    tapWhatItPointsAt();
    EXPECT_EQ(current(), 15);
    moment(WindowId::Battle, kCondSaucerCrashed, 0);
    tapWhatItPointsAt();

    // The tutorial is over, for good: nothing shows any more.
    EXPECT_EQ(guide()->getCurGuideConfig(), nullptr);
    EXPECT_EQ(player()->getGuide(), 0);
    EXPECT_FALSE(overlayOpen());
    manager->open(WindowId::MainUI);
    moment(WindowId::Battle, kCondSaucerTook, 0);
    EXPECT_FALSE(overlayOpen());

    EXPECT_EQ(taps(), (std::vector<std::string>{"tap 0 5", "tap 2 2", "tap 5 0", "tap 6 13", "tap 6 2",
                                                "tap 6 19", "tap 6 9"}));
    // Step 7 ends inside the closing of step 6's overlay (the map shows and the shop opens), so
    // it is never current between two taps; every other step was.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
    std::set<int> seen(visited.begin(), visited.end());
    DataTable& table = config()->guideTable;
    for (int i = 1; i < table.GetRowCount(); ++i) {
        TableRow* row = table.GetRow(i);
        const int id = row->Get("id").toInt();
        if (seen.count(id)) continue;
        EXPECT_EQ(row->Get("type").toInt(), 4) << "step " << id << " was never current";
        EXPECT_EQ(row->Get("value").toInt(), WindowId::Shop) << "step " << id;
    }
    EXPECT_EQ(table.GetRowCount() - 1, 15);
}
