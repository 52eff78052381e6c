// How a won battle is closed: at once, or through the boss reward box (boss levels, and the
// first clear of a level with a box): its count on a first and a later clear, its rolls and
// their weights, opening it once, taking its rewards away, the win after the last, and the box
// that cannot give anything.
#include <set>

#include "battle/effect.h"
#include "engine/ui/image_view.h"
#include "hud_fixture.h"
#include "support/scripted_draws.h"

namespace hudtest {
namespace {

using Record = ui::window::BattleDrops::RewardImgData;

// Plays battles to the last kill and follows the reward box from its appearance, through its
// opening and the taking of its rewards, to the win. The level, and whether it was cleared before,
// decide if a box comes at all; cells of the boss reward table decide how much it gives. Scripted
// draws fix the count or a reward's path, while the reward kinds and amounts stay random and are
// checked as sets or ranges. Rows are edited before the box reads them, and a battle is closed
// before the next one starts.
constexpr int kBossRow = 2;  // the "boss_reward.txt" row of boss kind 1
constexpr int kRifle = 3;

class HudBoxTest : public HudTest {
protected:
    // The level played to its last kill at `at`; the box (when there is one) is up after.
    bool lastKill(int level, Vec2 at, int countDraw = 0) {
        // A battle that does not start returns false, so the caller's ASSERT_TRUE ends the test
        // before it uses a missing HUD.
        if (!runningBattle(level)) return false;
        EXPECT_TRUE(events()->PushEvent(GameEvent::BattleProgress, 0, at));
        step();
        // Created after the first step, so that step cannot use up the scripted value. It lasts
        // until the method returns, which leaves the later reward rolls random.
        ScriptedDraws draws{countDraw};  // the box draws its count first, in the next step
        step();
        return true;
    }
    static engine::ui::ImageView* box() { return hud()->box().getBossBox(); }
    static const ui::window::BattleDrops::RewardList& icons() { return hud()->box().getBoxIcons(); }
    // Sends the touch straight to the widget, with no hit test by position. It therefore reaches a
    // box that is still moving or has its touch switched off, unlike runner->tap.
    static void tapOn(engine::ui::Widget* w) {
        w->dispatchTouchEvent(engine::ui::Widget::TouchEventType::BEGAN);
        w->dispatchTouchEvent(engine::ui::Widget::TouchEventType::ENDED);
    }
    static void setBossRow(const char* column, const char* value) {
        setCell(config()->bossRewardTable, kBossRow, column, value);
    }
    // Rolls the box's reward kinds many times (the game's own draws).
    static std::set<int> rolledTypes(int times = 300) {
        // A kind with one chance in ten is missed by 300 rolls with a probability of 0.9^300,
        // about 2e-14, so the set can be compared exactly.
        std::set<int> seen;
        for (int i = 0; i < times; ++i) {
            TypeIdNum roll;
            hud()->box().getBoxRewardType(roll);
            // An empty roll is recorded as 0. Both id and num must be checked, because coins have
            // id 0 and are real rewards through their num.
            seen.insert(roll.id <= 0 && roll.num <= 0 ? 0 : roll.type);
        }
        return seen;
    }
};

TEST_F(HudBoxTest, APlainLevelAndAReplayedBoxLevelAreWonAtOnce) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // Called directly instead of through the event, so the win is expected with no step in
    // between.
    hud()->box().onAllMonsterDead();
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(mgr()->getGameIsWin());
    windows()->close(WindowId::Battle);

    pve()->setCurLevelData(kBoxLevel, true);  // cleared before
    // Guards the setup: if the level did not count as cleared, the box would rightly appear and
    // the checks below would mislead.
    ASSERT_GT(pve()->getCurLevel(), kBoxLevel);
    ASSERT_TRUE(lastKill(kBoxLevel, Vec2(800, 300)));
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(mgr()->getGameIsWin()) << "on the next step, without the plain level's pause";
}

TEST_F(HudBoxTest, AFirstClearShowsTheBoxWhereTheLastMonsterDiedAndItJumpsToTheMiddle) {
    // The scripted draw is added to the lower bound of the count range: 2_3 with a draw of 1 gives
    // 3 rewards.
    ASSERT_TRUE(lastKill(kBoxLevel, Vec2(800, 300), 1));
    ASSERT_NE(box(), nullptr);
    EXPECT_FALSE(mgr()->getGameIsWin()) << "the box first";
    EXPECT_TRUE(mgr()->isBoxShow()) << "the battle stands still while it is up";
    EXPECT_EQ(box()->getParent(), widget("reward_layer"));
    EXPECT_EQ(box()->getPosition(), Vec2(800, 300));
    EXPECT_TRUE(box()->isTouchEnabled());
    EXPECT_EQ(hud()->box().getBoxRewardCount(), 3) << "\"frist_click\" 2_3 of index 0";
    auto* effect = dynamic_cast<Effect*>(box()->getChildByName("eff_box"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getAniIndex(), 1);
    EXPECT_EQ(effect->getLocalZOrder(), 10);
    EXPECT_EQ(effect->getPosition(), Vec2(box()->getContentSize().width * 0.5f, box()->getContentSize().height * 0.5f));
    auto* hand = findChild<engine::ui::Widget>(box(), "img_hand");
    auto* stars = findChild<engine::ui::Widget>(box(), "img_light");
    EXPECT_EQ(hand->getLocalZOrder(), 100);
    EXPECT_EQ(stars->getLocalZOrder(), 100);
    EXPECT_EQ(findChild<engine::ui::Widget>(stars, "light_2")->getOpacity(), 0);
    // Read before the wait, because the light is already turning: 0.55 s at 180 degrees a second
    // is 99 degrees. The tolerance of 4 is a little more than the 3 degrees of one frame.
    const float turned = findChild<engine::ui::Widget>(box(), "light")->getRotation();
    advance(0.55);
    const engine::Size& game = GameManager::GetSingleton()->getGameSize();
    EXPECT_NEAR(box()->getPositionX(), game.width * 0.5f + 70, 0.01f);
    EXPECT_NEAR(box()->getPositionY(), game.height * 0.5f - 50, 0.01f);
    EXPECT_NEAR(findChild<engine::ui::Widget>(box(), "light")->getRotation() - turned, 99.0f, 4.0f)
        << "180 degrees a second";
    EXPECT_GT(findChild<engine::ui::Widget>(stars, "light_2")->getOpacity(), 0) << "the stars twinkle in turn";
}

TEST_F(HudBoxTest, ABossLevelShowsTheBoxOnEveryClearWithFewerRewardsLater) {
    ASSERT_TRUE(lastKill(kBossLevel, Vec2(900, 300), 1));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(hud()->box().getBoxRewardCount(), 4) << "\"frist_click\" 3_4";
    windows()->close(WindowId::Battle);

    // Marking the level as cleared moves the count from the "frist_click" column to
    // "second_click"; a draw of 0 then gives the lower bound, 1.
    pve()->setCurLevelData(kBossLevel, true);
    ASSERT_TRUE(lastKill(kBossLevel, Vec2(900, 300), 0));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(hud()->box().getBoxRewardCount(), 1) << "\"second_click\" 1_2";
}

TEST_F(HudBoxTest, OpeningGrantsEveryRewardAtOnceAndTheLastTapWinsHalfASecondLater) {
    // The five weights stand for coins, bread, energy and then the two kinds that need a tool or a
    // gun in use. With a single weight above zero, each reward must be coins.
    setBossRow("drop_info", "10_0_0_0_0");  // coins only, from the first range 200_400
    ASSERT_TRUE(lastKill(kBossLevel, Vec2(900, 300), 0));
    ASSERT_EQ(hud()->box().getBoxRewardCount(), 3);
    // The box jumps to the middle first; the tap below goes by screen position, so it waits until
    // the box is at rest.
    advance(0.55);
    const int coins = player()->getProp(ItemType::Coin);
    runner->tap(worldOf(box()));
    EXPECT_FALSE(box()->isTouchEnabled());
    EXPECT_FALSE(findChild<engine::ui::Widget>(box(), "img_hand")->isVisible());
    EXPECT_FALSE(findChild<engine::ui::Widget>(box(), "img_light")->isVisible());
    auto* effect = dynamic_cast<Effect*>(box()->getChildByName("eff_box"));
    EXPECT_EQ(effect->getAniIndex(), 2);
    ASSERT_EQ(icons().size(), 3u);
    // Amounts are random within 200 to 400, so the expected total is summed from the icons: three
    // rewards give 600 to 1200 coins.
    int granted = 0;
    for (const auto& icon : icons()) {
        EXPECT_EQ(icon->type, ItemType::Coin);
        EXPECT_GE(icon->num, 200);
        EXPECT_LE(icon->num, 400);
        EXPECT_DOUBLE_EQ(icon->leftTime, 0.0);
        EXPECT_EQ(icon->widget->getParent(), widget("reward_layer"));
        granted += icon->num;
    }
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + granted) << "the rewards are the player's at once";
    ASSERT_TRUE(stepUntil([effect] { return effect->getAniIndex() == 3; }, 120)) << "open, and stays open";

    advance(1.6);  // the rewards have jumped out
    // All three pointers are taken before any tap, because taking a reward shortens the list and
    // shifts the indices.
    engine::ui::ImageView* first = icons().at(0)->widget;
    engine::ui::ImageView* second = icons().at(1)->widget;
    engine::ui::ImageView* last = icons().at(2)->widget;
    // Keeps the widgets alive after they leave the layer, so their parent can still be checked
    // once they are gone.
    Kept keptFirst(first), keptSecond(second), keptLast(last);
    tapOn(second);
    tapOn(first);
    EXPECT_EQ(icons().size(), 1u);
    tapOn(first);  // taken already: nothing
    EXPECT_EQ(icons().size(), 1u);
    // Longer than the half second before a win, so a win wrongly started by either of the first
    // two taps would show here.
    advance(0.6);
    EXPECT_FALSE(mgr()->getGameIsWin()) << "taps on the first two end nothing";
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins + granted) << "taking them away grants nothing more";
    const float y = last->getPositionY();
    tapOn(last);
    EXPECT_TRUE(icons().empty());
    // The checks at 0.45 s and 0.55 s bracket the half second between the last tap and the win.
    advance(0.45);
    EXPECT_FALSE(mgr()->getGameIsWin());
    EXPECT_GT(last->getPositionY(), y + 80.0f) << "it rises";
    advance(0.1);
    EXPECT_TRUE(mgr()->getGameIsWin());
    EXPECT_EQ(last->getParent(), nullptr);
}

TEST_F(HudBoxTest, TheBoxOpensOnlyOnce) {
    setBossRow("drop_info", "10_0_0_0_0");
    ASSERT_TRUE(lastKill(kBossLevel, Vec2(900, 300), 0));
    const int coins = player()->getProp(ItemType::Coin);
    tapOn(box());
    ASSERT_EQ(icons().size(), 3u);
    const int afterFirst = player()->getProp(ItemType::Coin);
    EXPECT_GT(afterFirst, coins);
    // The first tap switched the box's touch off, but a directly sent touch still arrives, so the
    // box itself has to refuse it.
    tapOn(box());  // a second tap that reaches it anyway
    EXPECT_EQ(icons().size(), 3u);
    EXPECT_EQ(player()->getProp(ItemType::Coin), afterFirst);
}

TEST_F(HudBoxTest, NoToolOrAmmunitionIsRolledWithoutOneInUse) {
    ASSERT_TRUE(runningBattle(kBossLevel));
    // Tool and ammunition weigh far more than coins, so either would soon turn up if it were not
    // left out for having nothing in use.
    setBossRow("drop_info", "10_0_0_90_90");
    // The pistol (unlimited) and the bomb: no gun with ammunition to give.
    EXPECT_EQ(rolledTypes(), (std::set<int>{ItemType::Coin, ItemType::Tool}));
    tools()->useTool(1, false);
    EXPECT_EQ(rolledTypes(), std::set<int>{ItemType::Coin}) << "no tool in use";
    guns()->addWeapon(kRifle, 1, false, false);
    // The rifle uses ammunition, so that kind becomes possible, while tools stay out because none
    // is in use.
    guns()->useGun(kRifle, true);
    EXPECT_EQ(rolledTypes(), (std::set<int>{ItemType::Coin, ItemType::Ammo}));
}

TEST_F(HudBoxTest, CoinWeightsOnlyGiveCoinsFromTheFirstRange) {
    ASSERT_TRUE(runningBattle(kBossLevel));
    setBossRow("drop_info", "10_0_0_0_0");
    for (int i = 0; i < 100; ++i) {
        TypeIdNum roll;
        hud()->box().getBoxRewardType(roll);
        ASSERT_EQ(roll.type, ItemType::Coin);
        ASSERT_EQ(roll.id, 0);
        ASSERT_GE(roll.num, 200);
        ASSERT_LE(roll.num, 400);
    }
}

TEST_F(HudBoxTest, KindsTheRowLeavesOutAreNeverGiven) {
    ASSERT_TRUE(runningBattle(kBossLevel));
    struct Case {
        const char* info;
        const char* num;
        std::set<int> types;
    };
    // A kind needs both a weight and a range. In "|1_2|5_10" the first range is empty, so coins
    // drop out despite their weight of 10, and the later ranges keep their places.
    for (const Case& c : {Case{"10_10", "100_200", {ItemType::Coin}},  // no bread range
                          Case{"10_10_10", "|1_2|5_10", {ItemType::Bread, ItemType::Energy}},
                          Case{"0_0_0_0_0", "100_200|1_2|5_10", {0}},  // nothing to give
                          Case{"", "", {0}}}) {
        setBossRow("drop_info", c.info);
        setBossRow("drop_num", c.num);
        EXPECT_EQ(rolledTypes(100), c.types) << c.info << " / " << c.num;
    }
}

TEST_F(HudBoxTest, ALevelWithoutItsBoxRowIsWonAtOnce) {
    // Renumbering the row makes the lookup of index 1 fail. The battle must then end in the win
    // rather than stand still for a box that does not come.
    setBossRow("index", "99");
    ASSERT_TRUE(lastKill(kBossLevel, Vec2(900, 300)));
    EXPECT_EQ(box(), nullptr);
    EXPECT_FALSE(mgr()->isBoxShow());
    EXPECT_TRUE(mgr()->getGameIsWin());
    EXPECT_GE(logCount("boss_reward.txt has no row with index 1"), 1);
}

TEST_F(HudBoxTest, ABoxThatOpensOnNothingStillEndsInTheWin) {
    struct Case {
        const char* what;
        const char* column;
        const char* value;
    };
    // The first case counts no rewards at all; the second counts some, but each roll comes back
    // empty. Both leave no icon whose tap could bring the win, so opening the box has to start the
    // half-second wait itself.
    for (Case c : {Case{"no rewards to roll", "frist_click", "0_0"},
                   Case{"every roll empty", "drop_info", "0_0_0_0_0"}}) {
        setBossRow(c.column, c.value);
        ASSERT_TRUE(lastKill(kBossLevel, Vec2(900, 300))) << c.what;
        ASSERT_NE(box(), nullptr) << c.what;
        const int coins = player()->getProp(ItemType::Coin);
        runner->tap(worldOf(box()));
        EXPECT_TRUE(icons().empty()) << c.what;
        EXPECT_EQ(player()->getProp(ItemType::Coin), coins) << c.what;
        advance(0.45);
        EXPECT_FALSE(mgr()->getGameIsWin()) << c.what;
        advance(0.1);
        EXPECT_TRUE(mgr()->getGameIsWin()) << c.what;
        windows()->close(WindowId::Battle);
        // Both cells are put back whichever one was changed. Otherwise the "0_0" count of the
        // first case would remain, and the second would never get as far as an empty roll.
        setBossRow("frist_click", "3_4");
        setBossRow("drop_info", "40_15_15_15_15");
    }
}

TEST_F(HudBoxTest, ARewardNearTheRightEdgeComesBackLeft) {
    ASSERT_TRUE(runningBattle(kBossLevel));
    {
        // The first draw sets the resting height, 120 + 30 = 150, and the second the drift per
        // jump, 200 - 100 = 100. Near the right edge that drift is not used: the reward ends 60 to
        // the left, at 1240.
        ScriptedDraws draws{30, 200};  // rests at 150; its own drift would be +100
        hud()->box().showBoxReward(1300, 400, ItemType::Coin, 0, 50);
    }
    {
        // Far enough from the edge to keep its drift: three jumps of 50 take it from 1000 to 1150,
        // at height 120 + 80 = 200.
        ScriptedDraws draws{80, 150};  // rests at 200, drifts +50 per jump
        hud()->box().showBoxReward(1000, 400, ItemType::Coin, 0, 50);
    }
    ASSERT_EQ(icons().size(), 2u);
    advance(1.55);
    EXPECT_NEAR(icons().at(0)->widget->getPositionX(), 1240.0f, 0.01f);
    EXPECT_NEAR(icons().at(0)->widget->getPositionY(), 150.0f, 0.01f);
    EXPECT_NEAR(icons().at(1)->widget->getPositionX(), 1150.0f, 0.01f);
    EXPECT_NEAR(icons().at(1)->widget->getPositionY(), 200.0f, 0.01f);
}

TEST_F(HudBoxTest, LeavingWithTheBoxUpLeavesNothingForTheNextBattle) {
    setBossRow("drop_info", "10_0_0_0_0");
    ASSERT_TRUE(lastKill(kBossLevel, Vec2(900, 300)));
    tapOn(box());
    ASSERT_FALSE(icons().empty());
    // Closed with rewards still lying there, so the closing itself has to clear the box, the icon
    // list and the layer.
    windows()->close(WindowId::Battle);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(icons().empty());
    EXPECT_EQ(widget("reward_layer")->getChildrenCount(), 0u);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // A box flag left over from the last battle would make this one stand still from its start.
    EXPECT_FALSE(mgr()->isBoxShow());
    hud()->box().onAllMonsterDead();
    EXPECT_TRUE(mgr()->getGameIsWin());
}

}  // namespace
}  // namespace hudtest
