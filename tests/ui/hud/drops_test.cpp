// Rewards dropped on the field: where they come to rest, their ageing by the time that really
// passed, collecting them (the flight to their counter and the grant on arrival), the coin
// counter, the hold-back of a won battle's end, the tutorial's marker, the timed reward box, and
// taps on rewards that have already gone.
#include "battle/effect.h"
#include "battle/role.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "support/scripted_draws.h"
#include "widgets/rolling_bar.h"

namespace hudtest {
namespace {

using Record = ui::window::BattleDrops::RewardImgData;

// Held in the first tool button, at(0), and in stock at five when a battle starts: the tests below
// count from both.
constexpr int kBomb = 1;
constexpr int kDropper = 2;  // owned, not in use

// Fixture for tests that put rewards on the field themselves, with the landing fixed in advance,
// and then let time pass or tap them. Tests step the battle between the calls because landing,
// ageing and granting all happen over ticks.
class HudDropTest : public HudTest {
protected:
    // A drop shown at (x, y) that comes to rest at height restY with a drift of dx per jump
    // (the two draws of its landing).
    static void dropAt(int x, int y, int type, int id, int num, int restY = 150, int dx = 0) {
        // The first draw is the resting height above 120 and the second is the drift shifted up by
        // 20, so the script undoes both offsets. The defaults, restY 150 and dx 0, become the
        // draws 30 and 20. The height must stay first, or the two values would swap roles.
        ScriptedDraws draws{restY - 120, dx + 20};
        hud()->drops().showReward(x, y, type, id, num);
    }
    // A reference to the live list, so it shows every arrival and removal without being fetched
    // again.
    static const ui::window::BattleDrops::RewardList& drops() { return hud()->drops().getDropIcons(); }
    // Borrowed from the list, which owns the record. The pointer is dead once the drop is tapped
    // or expires, so tests that look at the picture afterwards take the widget out first.
    static Record* newest() { return drops().empty() ? nullptr : drops().back().get(); }
    // Waits for the drop to land, then taps it.
    void collect(Record* record) {
        ASSERT_NE(record, nullptr);
        // Long enough for all the jumps to end. The tap point is worked out after this wait
        // because the widget moves until then.
        advance(0.95);
        runner->tap(worldOf(record->widget));
    }
    // Hands the event straight to the widget, with no search for what lies under the finger. That
    // lets a test touch a widget that has already stopped taking touches.
    static void touchOn(engine::ui::Widget* w, engine::ui::Widget::TouchEventType t) { w->dispatchTouchEvent(t); }
    static void tapOn(engine::ui::Widget* w) {
        touchOn(w, engine::ui::Widget::TouchEventType::BEGAN);
        touchOn(w, engine::ui::Widget::TouchEventType::ENDED);
    }
    // Call it before the battle is started: the tests set the guide first and then open level 1,
    // which comes up as the guide battle with its marked drops.
    static void intoTutorial() {
        player()->setGuide(static_cast<int>(config()->ini["guide_battle_id"]), true);
    }
};

// The drift is added once per jump and there are three jumps: from x 500 with a drift of 10 the
// drop rests at 530, while its height goes from 400 to the drawn 180.
TEST_F(HudDropTest, ADropJumpsToItsRestAndWaitsThereToBeTapped) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    dropAt(500, 400, ItemType::Coin, 0, 5, 180, 10);
    Record* drop = newest();
    ASSERT_NE(drop, nullptr);
    EXPECT_DOUBLE_EQ(drop->leftTime, static_cast<double>(config()->ini["drop_reward_leftTime"]));
    EXPECT_EQ(drop->type, ItemType::Coin);
    EXPECT_EQ(drop->num, 5);
    engine::ui::ImageView* holder = drop->widget;
    EXPECT_EQ(holder->getParent(), widget("reward_layer"));
    EXPECT_EQ(holder->getLocalZOrder(), 10000000);
    EXPECT_TRUE(holder->isTouchEnabled());
    EXPECT_EQ(findChild<engine::ui::TextBMFont>(holder, "num")->getString(), "5");
    // The holder is the touchable frame, and its user data points at the picture inside it. The
    // pointer is cleared when the drop goes, which a later test relies on.
    auto* picture = static_cast<engine::ui::ImageView*>(holder->getUserData());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), holder);
    EXPECT_EQ(picture->getTextureFile(), "gui/icon/glodcoin.png");
    EXPECT_EQ(picture->getPosition(), findChild<engine::ui::Widget>(holder, "icon")->getPosition());
    // No tick has run since the drop was shown, so it is still at its starting point.
    EXPECT_EQ(holder->getPosition(), Vec2(500, 400));
    advance(0.95);
    EXPECT_NEAR(holder->getPositionX(), 530.0f, 0.01f);
    EXPECT_NEAR(holder->getPositionY(), 180.0f, 0.01f);
}

// The edge begins between 1260 and 1270. From 1270 the drop moves 20 left per jump, 1270 - 3 * 20
// = 1210, although +20 was drawn. From 1260 it keeps its drawn 15 and ends at 1260 + 3 * 15 =
// 1305. The height draw counts in both cases.
TEST_F(HudDropTest, ADropFromTheRightEdgeAlwaysComesBackLeft) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    dropAt(1270, 400, ItemType::Coin, 0, 5, 150, 20);  // its own drift would be +20
    Record* edge = newest();
    dropAt(1260, 400, ItemType::Coin, 0, 5, 200, 15);  // at 1260 the drift is its own
    Record* inside = newest();
    advance(0.95);
    EXPECT_NEAR(edge->widget->getPositionX(), 1210.0f, 0.01f);
    EXPECT_NEAR(edge->widget->getPositionY(), 150.0f, 0.01f);
    EXPECT_NEAR(inside->widget->getPositionX(), 1305.0f, 0.01f);
    EXPECT_NEAR(inside->widget->getPositionY(), 200.0f, 0.01f);
}

TEST_F(HudDropTest, AnItemWithoutAPictureIsNotShown) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // Compared with a count taken beforehand, so the test does not depend on the layer being empty
    // to begin with.
    const std::size_t before = widget("reward_layer")->getChildrenCount();
    dropAt(500, 400, ItemType::Exp, 0, 5);
    EXPECT_TRUE(drops().empty());
    EXPECT_EQ(widget("reward_layer")->getChildrenCount(), before);
}

TEST_F(HudDropTest, ADropAgesByTheTimeThatReallyPassedAndOnlyWhileTheBattleRuns) {
    // Set before the drop is shown, because a drop takes its lifetime at that moment.
    setIni("drop_reward_leftTime", "1.0");
    ASSERT_TRUE(runningBattle(kPlainLevel));
    const int coins = player()->getProp(ItemType::Coin);
    dropAt(500, 400, ItemType::Coin, 0, 5);
    Record* drop = newest();
    engine::ui::ImageView* holder = drop->widget;
    // The holder leaves its parent before the last checks on it, so it has to be kept alive until
    // the test ends.
    Kept kept(holder);
    // Quarter-second ticks tell real time from a tick count: three of them take 0.75 off the
    // lifetime, where a fixed share per tick would take far less.
    runner->steps(3, 0.25f);
    ASSERT_EQ(drops().size(), 1u) << "0.75 s of 1";
    EXPECT_NEAR(drop->leftTime, 0.25, 1e-6);

    mgr()->pauseBattle(true);
    step();  // the pause reaches the units
    // Two seconds, against the 0.25 the drop has left: if it aged at all during the pause it would
    // be gone by now.
    runner->steps(8, 0.25f);
    ASSERT_EQ(drops().size(), 1u) << "paused, it does not age";
    mgr()->pauseBattle(false);

    // The last 0.25 is used up exactly, so a drop goes when its time reaches zero, not on the tick
    // after.
    runner->step(0.25f);
    EXPECT_TRUE(drops().empty()) << "gone the tick its time ran out";
    EXPECT_FALSE(holder->isTouchEnabled());
    // The record leaves the list at once, but the picture stays on the layer until its fade ends.
    // Code that walks the layer's children can therefore meet pictures that have no record.
    EXPECT_EQ(holder->getParent(), widget("reward_layer")) << "fading away";
    advance(1.05);
    EXPECT_EQ(holder->getParent(), nullptr);
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins) << "an expired drop is lost";
    EXPECT_EQ(mgr()->getRewardNum(), 0);
}

// One kind of reward and the amount it grants. The id matters for tools and ammunition, where it
// picks the tool or the weapon. The name also becomes part of the test's name, so it has to be
// made of letters, digits or underscores.
struct GrantCase {
    const char* what;
    int type;
    int id;
    int num;
};

class DropGrant : public HudDropTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(DropGrant, FliesToItsCounterAndIsGrantedOnArrival) {
    const GrantCase c = GetParam();
    // Weapon 3 is put in use before the battle starts so that it gets the second gun button, the
    // place where the ammunition case looks for its target and its label.
    guns()->addWeapon(3, 1, false, false);
    guns()->useGun(3, true);
    guns()->getWeaponData(3)->amm = 10;
    ASSERT_TRUE(runningBattle(kPlainLevel));
    battle::Role* hero = mgr()->getRole();
    ASSERT_NE(hero, nullptr);
    // A hurt hero has room for the 20 points of the health case, so the whole amount shows in his
    // health.
    hero->beenHit(50, battle::HIT_PLAIN);
    const int hpBefore = hero->getHp();
    const int rageBefore = player()->getProp(ItemType::Rage);
    const int bombsBefore = tools()->getToolData(kBomb)->num;
    // Read once the battle is running and not assumed to be the 10 set above, so whatever the
    // start does to the stock is already in it.
    const int stockBefore = guns()->getWeaponData(3)->amm;
    const int coinsBefore = player()->getProp(ItemType::Coin);

    dropAt(500, 400, c.type, c.id, c.num);
    engine::ui::ImageView* holder = newest()->widget;
    Kept kept(holder);
    collect(newest());
    EXPECT_TRUE(drops().empty()) << "off the field at the tap";
    EXPECT_FALSE(holder->isTouchEnabled());
    // Set by the tap itself, without waiting for a tick, so there is no gap between lying on the
    // field and flying in which a won battle could end.
    EXPECT_TRUE(mgr()->ending().isFlyRewardPending());
    EXPECT_EQ(plays(1003), 1);

    // Where it flies: the counter, button or bar it fills.
    engine::Node* target = nullptr;
    // Each target lives under a different parent from the flying picture, which is why the
    // positions are compared in world coordinates.
    switch (c.type) {
        case ItemType::Coin:
            target = widget("coin_bg");
            break;
        case ItemType::Tool:
            target = hud()->tools().getToolButtons().at(0);
            break;
        case ItemType::HealthDrop:
            target = widget("bg_hp_my");
            break;
        case ItemType::Rage:
            target = widget("bg_anger");
            break;
        case ItemType::Ammo:
            target = hud()->guns().getGunButtons().at(1);
            break;
    }
    // The picture has reached its target by now, but the grant comes later in the flight, so both
    // can be checked apart.
    advance(0.6);
    EXPECT_NEAR(worldOf(holder).x, worldOf(target).x, 0.01f) << c.what;
    EXPECT_NEAR(worldOf(holder).y, worldOf(target).y, 0.01f) << c.what;
    // Nothing is granted on the way.
    EXPECT_EQ(tools()->getToolData(kBomb)->num, bombsBefore);
    EXPECT_EQ(hero->getHp(), hpBefore);

    // The pending flag drops when the reward is granted, so waiting for it lands on the right tick
    // without naming the length of the flight.
    ASSERT_TRUE(stepUntil([] { return !mgr()->ending().isFlyRewardPending(); }, 60));
    EXPECT_EQ(holder->getParent(), nullptr);
    switch (c.type) {
        case ItemType::Coin:
            EXPECT_EQ(mgr()->getRewardNum(), c.num);
            EXPECT_EQ(player()->getProp(ItemType::Coin), coinsBefore) << "coins reach the player with the result";
            break;
        case ItemType::Tool:
            EXPECT_EQ(tools()->getToolData(kBomb)->num, bombsBefore + c.num);
            EXPECT_EQ(findChild<engine::ui::TextBMFont>(hud()->tools().getToolButtons().at(0), "num")->getString(),
                      std::to_string(bombsBefore + c.num));
            break;
        case ItemType::HealthDrop:
            EXPECT_EQ(hero->getHp(), hpBefore + c.num);
            break;
        case ItemType::Rage:
            EXPECT_EQ(player()->getProp(ItemType::Rage), rageBefore + c.num);
            // The target is the percentage the bar is rolling towards, which is set at once; the
            // shown value may still be on its way. With no rage before and a maximum of 100, the
            // 30 of this case would make it 30.
            EXPECT_EQ(static_cast<int>(hud()->rage().getRageBar()->getTarget()),
                      (rageBefore + c.num) * 100 / hud()->rage().getRageMax());
            break;
        case ItemType::Ammo:
            EXPECT_EQ(guns()->getWeaponData(3)->amm, stockBefore + c.num);
            // The label adds the rounds in the clip to the stock, while the drop raises the stock
            // alone.
            EXPECT_EQ(findChild<engine::ui::TextBMFont>(hud()->guns().getGunButtons().at(1), "bullet_num")->getString(),
                      std::to_string(stockBefore + c.num + guns()->getWeaponData(3)->clip));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DropGrant,
                         ::testing::Values(GrantCase{"coin", ItemType::Coin, 0, 7},
                                           GrantCase{"tool", ItemType::Tool, kBomb, 2},
                                           GrantCase{"health", ItemType::HealthDrop, 0, 20},
                                           GrantCase{"rage", ItemType::Rage, 0, 30},
                                           GrantCase{"ammunition", ItemType::Ammo, 3, 12}),
                         [](const ::testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.what); });

// A tool that is not in use has no button to fly to, so the world's origin stands in as the
// target. The grant must not depend on finding a button.
TEST_F(HudDropTest, AToolNotInUseFliesToTheCornerAndIsStillGranted) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_FALSE(tools()->getToolData(kDropper)->isUse);
    const int before = tools()->getToolData(kDropper)->num;
    dropAt(500, 400, ItemType::Tool, kDropper, 2);
    engine::ui::ImageView* holder = newest()->widget;
    Kept kept(holder);
    collect(newest());
    advance(0.6);
    EXPECT_NEAR(worldOf(holder).x, 0.0f, 0.01f);
    EXPECT_NEAR(worldOf(holder).y, 0.0f, 0.01f);
    advance(0.5);
    EXPECT_EQ(tools()->getToolData(kDropper)->num, before + 2);
}

TEST_F(HudDropTest, AHealthDropWithoutAHeroHealsNoOne) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    dropAt(500, 400, ItemType::HealthDrop, 0, 20);
    collect(newest());
    // Done after the tap and before the arrival, so the grant runs with no hero to heal. It must
    // still clear the flying flag, or a battle waiting on it would be held for good.
    mgr()->finishGame();  // the hero goes while the drop flies
    ASSERT_EQ(mgr()->getRole(), nullptr);
    advance(1.1);
    EXPECT_FALSE(mgr()->ending().isFlyRewardPending());
}

TEST_F(HudDropTest, TheCoinCounterCountsUpOnePerTick) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // Added straight to the battle's coins, without a drop, so the counter has something to start
    // from: 30 and the drop's 7 give the target of 37.
    mgr()->rewards().addRewardNum(30);
    dropAt(500, 400, ItemType::Coin, 0, 7);
    collect(newest());
    ASSERT_TRUE(stepUntil([] { return hud()->drops().getTargetCoins() == 37; }, 90));
    auto* counter = widget<engine::ui::TextAtlas>("coin_num", "coin_bg");
    // From the 30 the battle had: the tick of the arrival shows 31, then one more every tick.
    for (int shown = 31; shown <= 37; ++shown) {
        EXPECT_EQ(hud()->drops().getShownCoins(), shown);
        EXPECT_EQ(counter->getString(), std::to_string(shown));
        step();
    }
    // Extra ticks show that the counter stops on its target and does not run past it.
    step(5);
    EXPECT_EQ(hud()->drops().getShownCoins(), 37);
    EXPECT_EQ(mgr()->getRewardNum(), 37);
}

// Two separate flags hold the end back: one while a reward lies on the field, the other while one
// flies. The battle goes on until both are down.
TEST_F(HudDropTest, AWonBattleWaitsForItsDropsToBeCollectedAndToArrive) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    dropAt(500, 400, ItemType::Coin, 0, 7);
    hud()->box().onAllMonsterDead();
    ASSERT_TRUE(mgr()->getGameIsWin());
    advance(0.95);
    EXPECT_TRUE(mgr()->ending().isRewardPending());
    EXPECT_TRUE(mgr()->isBattleStart()) << "held while the drop lies on the field";
    runner->tap(worldOf(newest()->widget));
    // The flag for rewards lying on the field is brought up to date by the tick, unlike the flying
    // flag, so one step is needed after the tap.
    step();
    EXPECT_FALSE(mgr()->ending().isRewardPending());
    EXPECT_TRUE(mgr()->ending().isFlyRewardPending());
    // About 0.9 seconds into the flight the reward is still not granted; the 0.2 that follow take
    // it past the arrival.
    advance(0.9);
    EXPECT_TRUE(mgr()->isBattleStart()) << "held while it flies";
    advance(0.2);
    EXPECT_FALSE(mgr()->isBattleStart()) << "over once it arrived";
    EXPECT_EQ(mgr()->getRewardNum(), 7);
}

// The guide battle starts with four marks and each marked drop uses one. Showing such a drop
// pauses the battle and taking it resumes the battle. The marker is reused between drops and is
// removed with the last one.
TEST_F(HudDropTest, TheTutorialHoldsTheBattleOnItsFirstDropsUntilTheyAreTaken) {
    intoTutorial();
    ASSERT_TRUE(runningBattle(1));
    ASSERT_TRUE(mgr()->isGuideBattle());
    ASSERT_EQ(hud()->drops().getGuideDropsLeft(), 4);
    dropAt(600, 400, ItemType::Coin, 0, 5, 160, 10);
    EXPECT_TRUE(mgr()->isBattlePause());
    engine::Sprite* marker = hud()->drops().getGuideMarker();
    ASSERT_NE(marker, nullptr);
    Kept kept(marker);
    EXPECT_EQ(marker->getParent(), layer());
    EXPECT_EQ(marker->getLocalZOrder(), 1000000);
    EXPECT_FLOAT_EQ(marker->getScale(), 0.6f);
    // The marker stands 100 above the resting place, not above the drop's start: x is 600 + 3 * 10
    // = 630 and y is 160 + 100 = 260.
    EXPECT_EQ(marker->getPosition(), Vec2(630, 260)) << "above where it comes to rest";
    EXPECT_GE(marker->getNumberOfRunningActions(), 1u) << "blinking";
    EXPECT_EQ(hud()->drops().getGuideDropsLeft(), 3);
    // The drop still lands while the battle is held, so it can be tapped right after this without
    // the wait in collect().
    advance(10.0);
    ASSERT_EQ(drops().size(), 1u) << "the held battle ages nothing";

    runner->tap(worldOf(newest()->widget));
    EXPECT_FALSE(mgr()->isBattlePause());
    EXPECT_EQ(hud()->drops().getGuideMarker(), marker);
    EXPECT_EQ(marker->getPosition(), Vec2(-100, -100)) << "out of sight until the next";
    // Each drop is taken before the next one is shown, so both get a mark: three left become two,
    // then one.
    for (int i = 0; i < 2; ++i) {
        dropAt(600, 400, ItemType::Coin, 0, 5);
        collect(newest());
    }
    ASSERT_EQ(hud()->drops().getGuideDropsLeft(), 1);

    // Two drops with one mark left: only the first is pointed at.
    hud()->tools().throwToolStart();  // as the tutorial's box holds the tool buttons
    dropAt(500, 400, ItemType::Coin, 0, 5, 150);
    Record* marked = newest();
    EXPECT_TRUE(mgr()->isBattlePause());
    // With no marks left this drop neither moves the marker nor counts as something to wait for,
    // so taking the first one is enough to resume the battle while this one still lies there.
    dropAt(900, 400, ItemType::Coin, 0, 5, 200);
    EXPECT_EQ(hud()->drops().getGuideDropsLeft(), 0);
    EXPECT_EQ(marker->getPosition(), Vec2(500, 250));
    collect(marked);
    EXPECT_FALSE(mgr()->isBattlePause());
    EXPECT_EQ(hud()->drops().getGuideMarker(), nullptr);
    EXPECT_EQ(marker->getParent(), nullptr);
    EXPECT_FALSE(hud()->tools().isThrowing()) << "the tools are the player's again";
}

TEST_F(HudDropTest, TheTutorialsTimedBoxHoldsTheToolsUntilItsRewardIsIn) {
    intoTutorial();
    ASSERT_TRUE(runningBattle(1));
    // Uses up three of the four marks, so the box comes when one is left.
    for (int i = 0; i < 3; ++i) {
        dropAt(600, 400, ItemType::Coin, 0, 5);
        collect(newest());
    }
    deliver(GameEvent::ShowTimedReward);
    EXPECT_TRUE(hud()->tools().isThrowing());
    Record* box = newest();
    ASSERT_EQ(box->type, ItemType::TimedBox);
    EXPECT_EQ(box->widget->getPosition(), Vec2(700, 350)) << "\"guide_box_pos\"";
    ASSERT_TRUE(stepUntil([box] { return box->widget->isTouchEnabled(); }, 60)) << "touchable once it has arrived";
    EXPECT_TRUE(mgr()->isBattlePause());
    // The box stays where it appeared, so the marker is simply 100 above it: 350 + 100 = 450.
    EXPECT_EQ(hud()->drops().getGuideMarker()->getPosition(), Vec2(700, 450));
    runner->tap(worldOf(box->widget));
    ASSERT_TRUE(stepUntil([] { return newest() && newest()->type == ItemType::Coin; }, 10));
    EXPECT_EQ(newest()->num, static_cast<int>(config()->ini["guide_box_coin"]));
    // Opening the box is not the end of the lesson: the tools stay held until the coins that came
    // out of it are tapped.
    EXPECT_TRUE(hud()->tools().isThrowing());
    collect(newest());
    EXPECT_FALSE(hud()->tools().isThrowing());
    EXPECT_FALSE(mgr()->isBattlePause());
}

TEST_F(HudDropTest, TheTimedBoxArrivesOpensIntoADropAndGoes) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    {
        // The two draws are added to the corner of the area: 500 + 100 = 600 across and 250 + 50 =
        // 300 up. The block ends the script here, since the drop that comes out of the box later
        // makes landing draws of its own.
        ScriptedDraws draws{100, 50};  // within 500, 250, 500 wide, 250 high
        hud()->drops().showRewardByTime();
    }
    Record* record = newest();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->type, ItemType::TimedBox);
    engine::ui::ImageView* box = record->widget;
    Kept kept(box);
    EXPECT_EQ(box->getParent(), layer()) << "on the battle layer itself";
    EXPECT_EQ(box->getPosition(), Vec2(600, 300));
    EXPECT_EQ(box->getContentSize(), engine::Size(110, 70));
    auto* effect = dynamic_cast<Effect*>(box->getChildByName("eff"));
    ASSERT_NE(effect, nullptr);
    // The middle of the box, half of 110 by 70.
    EXPECT_EQ(effect->getPosition(), Vec2(55, 35));
    // The effect's animation follows the box's state: 1 while it arrives, 2 while it waits to be
    // tapped and 3, in the next test, while it vanishes.
    EXPECT_EQ(effect->getAniIndex(), 1);
    EXPECT_FALSE(box->isTouchEnabled()) << "not before it has arrived";
    ASSERT_TRUE(stepUntil([box] { return box->isTouchEnabled(); }, 60));
    EXPECT_EQ(effect->getAniIndex(), 2);
    runner->tap(worldOf(box));
    EXPECT_EQ(box->getParent(), nullptr);
    // The box is gone at the tap but its drop shows up on a later tick, so its place has to
    // outlive it: the drop starts from the box's own position.
    EXPECT_TRUE(stepUntil([] { return newest() && newest()->type != ItemType::TimedBox; }, 10))
        << "the box's drop";
    EXPECT_EQ(newest()->widget->getPosition(), Vec2(600, 300));
    EXPECT_EQ(std::count_if(drops().begin(), drops().end(),
                            [](const auto& r) { return r->type == ItemType::TimedBox; }),
              0);
}

TEST_F(HudDropTest, ATimedBoxNeverTappedVanishesAfterTheHoldBackEnds) {
    setIni("drop_reward_leftTime", "1.0");
    ASSERT_TRUE(runningBattle(kPlainLevel));
    hud()->drops().showRewardByTime();
    engine::ui::ImageView* box = newest()->widget;
    Kept kept(box);
    // The hold-back flag is set by the tick, not by showing the box.
    step();
    EXPECT_TRUE(mgr()->ending().isRewardPending());
    ASSERT_TRUE(stepUntil([] { return hud()->drops().getDropIcons().empty(); }, 90));
    // The list is already empty here, and the next tick lowers the flag. The vanishing animation
    // belongs to the picture alone and does not delay the battle's end.
    step();
    EXPECT_FALSE(mgr()->ending().isRewardPending()) << "the hold-back ends at once";
    EXPECT_EQ(box->getParent(), layer()) << "while the box plays its vanishing";
    EXPECT_FALSE(box->isTouchEnabled());
    EXPECT_EQ(dynamic_cast<Effect*>(box->getChildByName("eff"))->getAniIndex(), 3);
    advance(0.5);
    EXPECT_EQ(box->getParent(), nullptr);
}

// A tap on a reward that has gone reads nothing of it: its record was released when it left
// the list (the address sanitizer build proves no freed record is touched).
TEST_F(HudDropTest, TapsOnRewardsThatHaveGoneDoNothing) {
    setIni("drop_reward_leftTime", "0.5");
    ASSERT_TRUE(runningBattle(kPlainLevel));
    dropAt(500, 400, ItemType::Tool, kBomb, 2);
    engine::ui::ImageView* expired = newest()->widget;
    Kept keptExpired(expired);
    // Past the lifetime of 0.5 but well inside the fade, so the picture is still on the layer and
    // a tap can be aimed at it.
    advance(0.6);
    ASSERT_TRUE(drops().empty());
    ASSERT_EQ(expired->getParent(), widget("reward_layer"));
    EXPECT_FALSE(expired->isTouchEnabled());
    EXPECT_EQ(expired->getUserData(), nullptr);
    // The direct touch gets past the disabled state and reaches the handler; the tap after it goes
    // the usual way through the screen.
    tapOn(expired);  // a touch that began before it went
    runner->tap(worldOf(expired));
    EXPECT_EQ(plays(1003), 0);
    EXPECT_FALSE(mgr()->ending().isFlyRewardPending());

    // With half a second the next drop would expire before the 0.95 that collect() waits. The new
    // value works in the running battle because each drop reads it when shown.
    setIni("drop_reward_leftTime", "6");
    dropAt(500, 400, ItemType::Tool, kBomb, 2);
    engine::ui::ImageView* taken = newest()->widget;
    Kept keptTaken(taken);
    collect(newest());
    // A second tap while the first one's flight is under way; a second grant would make the count
    // nine.
    tapOn(taken);
    advance(1.1);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 5 + 2) << "granted once";

    hud()->drops().showRewardByTime();
    engine::ui::ImageView* box = newest()->widget;
    Kept keptBox(box);
    advance(6.1);
    ASSERT_TRUE(drops().empty());
    tapOn(box);
    // A tapped box opens on a later tick, so a couple of ticks must pass before an empty list
    // proves anything.
    step(2);
    EXPECT_TRUE(drops().empty()) << "a box that has gone opens into nothing";
    advance(1.1);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 7);
}

TEST_F(HudDropTest, LeavingTheScreenTakesEveryRewardAway) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // One reward of each kind of place: the coin sits on the reward layer and the box on the
    // battle layer, so clearing just one of the two would leave something behind.
    dropAt(500, 400, ItemType::Coin, 0, 5);
    hud()->drops().showRewardByTime();
    windows()->close(WindowId::Battle);
    EXPECT_TRUE(hud()->drops().getDropIcons().empty());
    EXPECT_EQ(widget("reward_layer")->getChildrenCount(), 0u);
    // Opening the battle again must start with an empty field, with nothing carried over from the
    // last visit.
    ASSERT_TRUE(openLevel(kPlainLevel));
    EXPECT_TRUE(hud()->drops().getDropIcons().empty());
}

}  // namespace
}  // namespace hudtest
