// What the HUD does with the battle's events: the hero's health, the battle's progress and the
// start of the win (once), the shake, the flash, the tutorial's drag hint, the pause button.
#include <cmath>

#include "engine/scene/layer.h"
#include "engine/ui/image_view.h"
#include "hud_fixture.h"
#include "widgets/rolling_bar.h"

namespace hudtest {
namespace {

// The cases walk down over both edges. The head icon is hidden at 98 and shows at 97, and the
// warning is hidden one percent above the configured value and shows at the value itself.
TEST_F(HudTest, TheHeroBarItsHeadAndTheHurtWarningFollowTheHealth) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    auto* head = widget("icon", "bg_hp_my");
    auto* warning = widget("ui_hurt");
    // Taken from the configuration, so the cases follow the data. The case for warnAt + 1 expects
    // the head, so it holds only while the value is 96 or less.
    const int warnAt = static_cast<int>(config()->ini["hero_hp_num"]);
    ASSERT_GT(warnAt, 0);
    struct Case {
        int hp;
        bool head;
        bool warning;
    };
    for (Case c : {Case{100, false, false}, Case{98, false, false}, Case{97, true, false},
                   Case{warnAt + 1, true, false}, Case{warnAt, true, true}, Case{0, true, true}}) {
        deliver(GameEvent::HeroHealthPercent, c.hp);
        EXPECT_EQ(head->isVisible(), c.head) << c.hp;
        EXPECT_EQ(warning->isVisible(), c.warning) << c.hp;
        // The target jumps in the frame that delivers the event, while the drawn percent catches
        // up over later frames. That is why the drawn one is read only after the 1.5 s below.
        EXPECT_EQ(hud()->getHeroHpBar()->getTarget(), c.hp) << "the bar rolls to the percent";
    }
    advance(1.5);
    EXPECT_EQ(static_cast<int>(hud()->getHeroHpBar()->getPercent()), 0);
}

TEST_F(HudTest, NoneLeftStartsTheWinOnceAfterAPauseOnAPlainLevel) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    deliver(GameEvent::BattleProgress, 40, Vec2(500, 300));
    EXPECT_EQ(hud()->getEnemyHpBar()->getTarget(), 40);
    EXPECT_FALSE(hud()->isWinStarted());

    // A negative percent counts as none left; a second report in the same tick and a later
    // one change nothing.
    ASSERT_TRUE(events()->PushEvent(GameEvent::BattleProgress, -3, Vec2(610, 220)));
    // Pushed without a frame in between, since deliver() would run one after each event and the
    // two reports would no longer share a tick.
    ASSERT_TRUE(events()->PushEvent(GameEvent::BattleProgress, 0, Vec2(700, 100)));
    step();
    EXPECT_TRUE(hud()->isWinStarted());
    EXPECT_EQ(hud()->getEnemyHpBar()->getTarget(), 0);
    // The place of the first report with none left is kept. The second report's (700, 100) and the
    // later (10, 10) must not replace it.
    EXPECT_EQ(hud()->getLastKillPos(), Vec2(610, 220));
    // A second start of the win would show here as a second running action.
    EXPECT_EQ(hud()->getBg()->getNumberOfRunningActions(), 1u);
    advance(1.4);
    EXPECT_FALSE(mgr()->getGameIsWin()) << "a plain level waits 1.5 s";
    deliver(GameEvent::BattleProgress, 0, Vec2(10, 10));
    EXPECT_EQ(hud()->getBg()->getNumberOfRunningActions(), 1u);
    // With the frame that delivered the late report, about 1.57 s have now passed since the start.
    // Had that report restarted the wait, only about 0.17 s would count and the win would not be
    // set.
    advance(0.15);
    EXPECT_TRUE(mgr()->getGameIsWin());
    EXPECT_EQ(hud()->getLastKillPos(), Vec2(610, 220));
}

TEST_F(HudTest, ALevelWithABoxClosesTheWinOnTheNextStep) {
    ASSERT_TRUE(runningBattle(kBoxLevel));
    deliver(GameEvent::BattleProgress, 0, Vec2(640, 200));
    // The frame that delivers the report makes no box yet; it appears in the frame after.
    EXPECT_EQ(hud()->box().getBossBox(), nullptr);
    step();
    // Its first clear: the reward box comes up at once, without the plain level's pause.
    ASSERT_NE(hud()->box().getBossBox(), nullptr);
    // The box stands where the last monster fell, at the position the progress event carried.
    EXPECT_EQ(hud()->box().getBossBox()->getPosition(), Vec2(640, 200));
    EXPECT_FALSE(mgr()->getGameIsWin());
}

// The strength loses its fraction, so 2.9 moves the screen by 2 units, not 3.
TEST_F(HudTest, AShakeMovesTheWholeScreenByTheWholeUnitsOfItsStrength) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    engine::Node* root = hud()->getLayout();
    deliver(GameEvent::ScreenShake, 2.9f);
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Read before each step, so the offset left by the delivering frame counts too. The larger
        // of the two axes is kept, and 30 frames give the shake half a second to end.
        widest = std::max(widest, std::max(std::fabs(root->getPositionX()), std::fabs(root->getPositionY())));
        step();
    }
    EXPECT_NEAR(widest, 2.0f, 0.01f) << "2.9 shakes by 2";
    EXPECT_NEAR(root->getPositionX(), 0.0f, 0.001f) << "and ends where it began";
    EXPECT_NEAR(root->getPositionY(), 0.0f, 0.001f);
}

TEST_F(HudTest, AFlashCoversTheScreenAndGoes) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    auto* ui = widget("ui_layer");
    const std::size_t before = ui->getChildrenCount();
    deliver(GameEvent::ScreenFlash);
    ASSERT_EQ(ui->getChildrenCount(), before + 1);
    // The flash is the newest child of the layer, so it is the last in the list.
    auto* flash = dynamic_cast<engine::LayerColor*>(ui->getChildren().back());
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getContentSize(), GameManager::GetSingleton()->getGameSize());
    advance(0.1);
    EXPECT_GT(flash->getOpacity(), 200);
    advance(0.6);
    // The flash has left the layer by now, so its pointer may be stale. The check counts children
    // and does not touch it.
    EXPECT_EQ(ui->getChildrenCount(), before);
}

TEST_F(HudTest, TheTutorialDropShowsTheDragHint) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    auto* hand = widget("img_hand");
    // The name occurs twice in the layout, and the parent tells which of the two the lookup
    // returned.
    ASSERT_EQ(hand->getParent(), hud()->getLayout()) << "the screen's hand, not the box's";
    EXPECT_FALSE(hand->isVisible());
    deliver(GameEvent::GuideToolDrop);
    EXPECT_TRUE(hand->isVisible());
    advance(0.5);
    // Halfway through a round trip of about one second the hand is well away from its start. The
    // bounds are wide because only the direction matters, not the exact path.
    EXPECT_GT(hand->getPositionX(), 670.0f);
    EXPECT_LT(hand->getPositionX(), 1080.0f);
    advance(0.52);
    EXPECT_LT(hand->getPositionX(), 700.0f) << "and back to the start";
}

TEST_F(HudTest, ThePauseButtonOpensThePauseMenu) {
    withPause();
    ASSERT_TRUE(runningBattle(kPlainLevel));
    auto* pause = widget("btn_pause");
    ASSERT_TRUE(pause->isTouchEnabled());
    runner->tap(worldOf(pause));
    EXPECT_EQ(journal(), std::vector<std::string>{"pause 1"});
    EXPECT_EQ(plays(1003), 1);
}

TEST_F(HudTest, ThePauseButtonIsDeafInTheTutorialBattle) {
    withPause();
    player()->setGuide(static_cast<int>(config()->ini["guide_battle_id"]), true);
    ASSERT_TRUE(runningBattle(1));
    ASSERT_TRUE(mgr()->isGuideBattle());
    runner->tap(worldOf(widget("btn_pause")));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(plays(1003), 0) << "no feedback either";
}

TEST_F(HudTest, TheHeroDyingRecordsTheLoss) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    std::vector<bool> pauses;
    struct Listener {
        std::vector<bool>* seen;
        void on6(bool p) { seen->push_back(p); }
    } listener{&pauses};
    // Registered once the battle runs, so only pauses from here on are recorded.
    events()->RegisterEventProc(GameEvent::BattlePause, CallBackItemMaker(&listener, &Listener::on6));
    deliver(GameEvent::HeroDead);
    // A second frame, so that an event pushed while the death is handled is delivered too.
    step();
    EXPECT_EQ(pauses, std::vector<bool>{true}) << "the battle pauses for the revive offer";
    // The listener lives on this test's stack, so it must be taken out before the test returns.
    // The check above is an EXPECT, which lets a failure still reach this line.
    events()->UnregisterEventProc(&listener);
}

}  // namespace
}  // namespace hudtest
