// The daily sign-in: the weighted draw of the day's reward, the row of the day, a pick and
// what it stamps and saves, the seventh day and its big box, the bar over a week, and the
// days whose row gives nothing.

#include "core/cell_parser.h"
#include "engine/ui/image_view.h"
#include "item_types.h"
#include "progression/save_file.h"
#include "support/scripted_draws.h"
#include "widgets/rolling_bar.h"
#include "ui/meta/login_reward.h"
#include "ui/meta/meta_fixture.h"
#include "ui/meta/reward_box.h"

namespace {

using ui::window::LoginReward;
using metatest::MetaTest;

bool sameRewards(const std::vector<TypeIdNum>& a, const std::vector<TypeIdNum>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].id != b[i].id || a[i].num != b[i].num) return false;
    return true;
}

std::string show(const std::vector<TypeIdNum>& list) {
    std::string out;
    for (const TypeIdNum& r : list)
        out += std::to_string(r.type) + "_" + std::to_string(r.id) + "_" + std::to_string(r.num) + " ";
    return out;
}

class SignInTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        win = dynamic_cast<LoginReward*>(windows->getWindow(WindowId::LoginReward));
        ASSERT_NE(win, nullptr);
    }
    // The sign-in table: one "reward" cell per row, in order.
    static void setTable(const std::vector<std::string>& cells) {
        std::string text = "login_reward\nid\treward\n";
        for (size_t i = 0; i < cells.size(); ++i) text += std::to_string(i + 1) + "\t" + cells[i] + "\n";
        replaceTable(config()->loginRewardTable, text);
    }
    // The player's tools: bomb (sign-in weight 30, 2 to 3 pieces) and ice bomb (25, 1 to 3).
    static void ownTwoTools() {
        tools()->clearData();
        tools()->addToolData(1, 1, 5, false, false);
        tools()->addToolData(2, 1, 3, false, false);
    }
    void open() {
        ASSERT_TRUE(windows->open(WindowId::LoginReward));
        advance(0.4);  // the pop-in
    }
    // A tap on a box with the draws scripted for its release, where the pick is made.
    void tapWithDraws(const engine::Node* node, std::initializer_list<int> draws) {
        const engine::Vec2 p = middleOf(node);
        runner.touchDown(p);
        ScriptedDraws scripted(draws);
        runner.touchUp(p);
    }
    // A tap on the backdrop, outside the panel.
    void tapBackdrop() { tapAt(engine::Vec2(20, 20)); }
    const std::vector<TypeIdNum>& revealed() const { return ui::WindowManager::GetSingleton()->findWindow<ui::window::RewardBox>()->getRewardList(); }
    static void setDays(int count) {
        player()->updateTotalDaysNum();
        for (int i = 0; i < count; ++i) player()->addTotalDaysNum();
    }

    LoginReward* win = nullptr;
};

TEST_F(SignInTest, TheDaysRewardIsDrawnByTheRunningSumOfItsWeights) {
    ownTwoTools();
    const struct {
        const char* cell;
        std::initializer_list<int> draws;
        TypeIdNum want;
        const char* why;
    } cases[] = {
        // total 10, r = 0: the tool of weight 0 wins; the count comes from the bomb's own range
        {"8_0_5_5|1_10_100_100", {0, 0, 1}, {ItemType::Tool, 1, 3}, "weight 0 at r 0"},
        {"8_0_5_5|1_10_100_100", {1}, {ItemType::Coin, 0, 100}, "r 1"},
        {"8_0_5_5|1_10_100_100", {10}, {ItemType::Coin, 0, 100}, "r 10"},
        {"3_0_7_7|1_0_100_100", {}, {ItemType::Energy, 0, 7}, "all weights 0: the first entry"},
        // 1.5 and 1.5 make a total of 2 (truncated after each addition): a draw of 3 is r 0
        {"1_1.5_1_1|3_1.5_2_2", {3}, {ItemType::Coin, 0, 1}, "truncated total"},
        {"1_1.5_1_1|3_1.5_2_2", {2}, {ItemType::Energy, 0, 2}, "second of the fractions"},
        {"1_5_10_20", {0, 4}, {ItemType::Coin, 0, 14}, "count within min and max"},
        // the tools' draw: bomb 30, ice bomb 25 (total 55)
        {"8_1_0_0", {0, 30, 0}, {ItemType::Tool, 1, 2}, "tool sum reaches 30 at the bomb"},
        {"8_1_0_0", {0, 31, 2}, {ItemType::Tool, 2, 3}, "tool sum passes the bomb"},
        {"", {}, {0, 0, 0}, "an empty cell gives nothing"},
    };
    for (const auto& c : cases) {
        setTable({c.cell});
        ScriptedDraws draws(c.draws);
        const TypeIdNum got = win->getRewardIdNum();
        EXPECT_TRUE(sameRewards({got}, {c.want})) << c.why << ": got " << show({got});
        EXPECT_TRUE(draws.draws.empty()) << c.why << ": draws left";
    }

    // Only an owned tool can be given: without one a tool entry gives nothing.
    tools()->clearData();
    setTable({"8_10_1_1"});
    ScriptedDraws draws({});
    const TypeIdNum none = win->getRewardIdNum();
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(win->getToolId(), 0);
}

TEST_F(SignInTest, TheDayIndexPicksTheRowModuloSeven) {
    std::vector<std::string> rows;
    for (int k = 1; k <= 7; ++k) rows.push_back("1_1_" + std::to_string(k) + "_" + std::to_string(k));
    setTable(rows);
    int index = 0;
    for (int want : {0, 6, 7, 13, 14}) {
        while (index < want) {
            player()->addTotalDaysIndex();
            ++index;
        }
        ScriptedDraws draws({0});
        EXPECT_EQ(win->getRewardIdNum().num, want % 7 + 1) << "day index " << want;
    }
}

TEST_F(SignInTest, APickGrantsStampsCountsSavesAndOpensTheReveal) {
    setTable({"1_10_100_100|3_10_5_5"});
    const int coins = player()->getProp(ItemType::Coin);
    ASSERT_FALSE(player()->checkSignIn());
    open();
    // Before a pick the window stays.
    tapBackdrop();
    EXPECT_TRUE(windows->isOpen(WindowId::LoginReward));
    const int clicks = heard(LoginReward::kClickSound);

    engine::ui::ImageView* box = win->getDayBox(1);
    tapWithDraws(box, {3});  // r = 3 of 0..20: the coins
    EXPECT_EQ(heard(LoginReward::kClickSound), clicks + 1);
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + 100);
    EXPECT_TRUE(player()->checkSignIn());
    EXPECT_EQ(player()->getLastGetRewardTime(), static_cast<int>(kNow));
    EXPECT_EQ(player()->getTotalDaysNum(), 1);
    EXPECT_EQ(player()->getTotalDaysIndex(), 1);
    EXPECT_TRUE(windows->isOpen(WindowId::RewardBox));
    EXPECT_TRUE(sameRewards(revealed(), {{ItemType::Coin, 0, 100}})) << show(revealed());
    EXPECT_FALSE(box->isTouchEnabled());
    EXPECT_EQ(box->getTextureFile(), LoginReward::kGrayBack);
    EXPECT_TRUE(engine::ui::findWidget(box, "box_down")->isVisible());
    EXPECT_FALSE(engine::ui::findWidget(box, "icon")->isVisible());
    EXPECT_FALSE(win->getCanPick());
    EXPECT_TRUE(win->getCanClose());
    frames(1);
    ASSERT_FALSE(taps.props.empty());
    EXPECT_FALSE(taps.props.front());  // the grant's props event does not ask for a refresh

    // A restart the same day finds the day signed, from the save.
    flushSaves();
    {
        PlayerManager again;
        again.Init();
        EXPECT_TRUE(again.checkSignIn());
        EXPECT_EQ(again.getTotalDaysNum(), 1);
        EXPECT_EQ(again.getTotalDaysIndex(), 1);
        EXPECT_EQ(again.getProp(ItemType::Coin), coins + 100);
    }

    // Once the reveal has gone, a second box is silent and gives nothing.
    advance(2.5);
    ASSERT_FALSE(windows->isOpen(WindowId::RewardBox));
    tap(win->getDayBox(2));
    EXPECT_EQ(heard(LoginReward::kClickSound), clicks + 1);
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + 100);
    EXPECT_EQ(player()->getTotalDaysNum(), 1);
    EXPECT_EQ(windowEventCount("OPEN 13"), 1);
    // The next day it is not signed.
    engine::Clock::set(kNow + 86400);
    EXPECT_FALSE(player()->checkSignIn());
    engine::Clock::set(kNow);

    tapBackdrop();
    EXPECT_FALSE(windows->isOpen(WindowId::LoginReward));
    EXPECT_EQ(windowEventCount("CLOSE 8"), 1);
}

TEST_F(SignInTest, OnTheSeventhDayTheWindowWaitsForTheBigBox) {
    setTable({"1_10_100_100"});
    setIni("login_big_box", "1_5_5|2_6_6|3_7_7");
    setIni("login_big_boxNum", "2");
    setDays(6);
    open();
    EXPECT_FALSE(win->getBigBox()->isTouchEnabled());
    tapWithDraws(win->getDayBox(0), {0});
    EXPECT_EQ(player()->getTotalDaysNum(), 7);
    EXPECT_FALSE(win->getCanClose());
    advance(2.5);  // the day's reveal
    ASSERT_FALSE(windows->isOpen(WindowId::RewardBox));
    tapBackdrop();
    EXPECT_TRUE(windows->isOpen(WindowId::LoginReward));

    // The big box is offered: touchable, yellow, with rising stars.
    engine::ui::ImageView* big = win->getBigBox();
    EXPECT_TRUE(big->isTouchEnabled());
    EXPECT_EQ(big->getTextureFile(), LoginReward::kYellowBack);
    auto* bigIcon = engine::ui::findWidget<engine::ui::ImageView>(big, "icon");
    int stars = 0;
    for (engine::Node* child : bigIcon->getChildren())
        stars += dynamic_cast<engine::ui::ImageView*>(child) &&
                         static_cast<engine::ui::ImageView*>(child)->getTextureFile() == LoginReward::kStarPicture
                     ? 1
                     : 0;
    EXPECT_GE(stars, 3);

    const int coins = player()->getProp(ItemType::Coin);
    const int gold = player()->getProp(ItemType::Gold);
    tapWithDraws(big, {0, 3});  // the pool's first entry, then (of the two left) the first again
    EXPECT_TRUE(sameRewards(revealed(), {{ItemType::Coin, 0, 5}, {ItemType::Gold, 0, 6}})) << show(revealed());
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + 5);
    EXPECT_EQ(player()->getProp(ItemType::Gold), gold + 6);
    EXPECT_EQ(player()->getTotalDaysNum(), 0);
    EXPECT_TRUE(win->getCanClose());
    EXPECT_FALSE(big->isTouchEnabled());
    EXPECT_EQ(big->getTextureFile(), LoginReward::kGrayBack);
    advance(1.0);
    EXPECT_EQ(static_cast<int>(win->getDaysBar()->getPercent()), 0);

    // A second tap on the opened big box gives nothing more.
    tap(big);
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + 5);
    advance(3.5);
    ASSERT_FALSE(windows->isOpen(WindowId::RewardBox));
    tapBackdrop();
    EXPECT_FALSE(windows->isOpen(WindowId::LoginReward));
}

TEST_F(SignInTest, BigBoxPicksAreDistinctAndNeverMoreThanThePool) {
    setIni("login_big_box", "1_5_5|2_6_6|3_7_7|4_8_8");
    setIni("login_big_boxNum", "9");
    {
        // A draw of the pool's size is its last entry (which so has two chances).
        ScriptedDraws draws({4});
        const std::vector<TypeIdNum> got = win->getBigBoxIdNum();
        EXPECT_TRUE(sameRewards(got, {{ItemType::Bread, 0, 8},
                                      {ItemType::Coin, 0, 5},
                                      {ItemType::Gold, 0, 6},
                                      {ItemType::Energy, 0, 7}}))
            << show(got);
    }
    {
        ScriptedDraws draws({3, 2, 1, 0});
        const std::vector<TypeIdNum> got = win->getBigBoxIdNum();
        EXPECT_TRUE(sameRewards(got, {{ItemType::Bread, 0, 8},
                                      {ItemType::Energy, 0, 7},
                                      {ItemType::Gold, 0, 6},
                                      {ItemType::Coin, 0, 5}}))
            << show(got);
    }
    // A tool pick needs an owned tool: without one it gives nothing.
    tools()->clearData();
    setIni("login_big_box", "8_1_1|1_5_5");
    ScriptedDraws draws({0});
    EXPECT_TRUE(sameRewards(win->getBigBoxIdNum(), {{ItemType::Coin, 0, 5}}));
}

TEST_F(SignInTest, TheBarCountsSevenDaysAndRollsBackWithTheBigBox) {
    const int want[] = {14, 28, 42, 57, 71, 85, 100};
    for (int day = 1; day <= 7; ++day) {
        engine::Clock::set(kNow + 86400.0 * day);
        ASSERT_FALSE(player()->checkSignIn()) << "day " << day;
        open();
        tap(win->getDayBox(day % 4));
        advance(1.5);
        EXPECT_EQ(static_cast<int>(win->getDaysBar()->getPercent()), want[day - 1]) << "day " << day;
        advance(1.5);
        ASSERT_FALSE(windows->isOpen(WindowId::RewardBox)) << "day " << day;
        if (day < 7) {
            tapBackdrop();
            ASSERT_FALSE(windows->isOpen(WindowId::LoginReward)) << "day " << day;
        }
    }
    EXPECT_EQ(player()->getTotalDaysNum(), 7);
    tap(win->getBigBox());
    advance(1.5);
    EXPECT_EQ(static_cast<int>(win->getDaysBar()->getPercent()), 0);
    EXPECT_EQ(player()->getTotalDaysNum(), 0);
    EXPECT_EQ(player()->getTotalDaysIndex(), 7);
}

TEST_F(SignInTest, ADayWhoseRowGivesNothingStillCountsAndGrantsNothing) {
    for (bool toolDay : {false, true}) {
        if (toolDay) {
            tools()->clearData();
            setTable({"8_10_1_1"});
            engine::Clock::set(kNow + 86400);
        } else {
            setTable({""});
        }
        const int days = player()->getTotalDaysNum();
        const int coins = player()->getProp(ItemType::Coin);
        taps.props.clear();
        open();
        tap(win->getDayBox(0));
        EXPECT_EQ(player()->getTotalDaysNum(), days + 1) << toolDay;
        EXPECT_EQ(player()->getProp(ItemType::Coin), coins) << toolDay;
        EXPECT_TRUE(tools()->getToolList().empty() || !toolDay);
        // A row without rewards is told in the log; a tool day without tools is no fault.
        EXPECT_EQ(logCount("datas/login_reward.txt has no reward in row 1"), 1) << toolDay;
        // The reveal still shows the day's box, empty.
        ASSERT_EQ(revealed().size(), 1u) << toolDay;
        EXPECT_EQ(revealed()[0].type, 0) << toolDay;
        advance(3.0);
        // Nothing was granted, so no props event but those of the reveal's landing.
        for (bool notify : taps.props) EXPECT_TRUE(notify) << toolDay;
        tapBackdrop();
        ASSERT_FALSE(windows->isOpen(WindowId::LoginReward));
    }
}

}  // namespace
