// The rage bar and button, the rage intro's timeline, the rage stars, and the saucer's icons.
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "support/scripted_draws.h"
#include "widgets/rolling_bar.h"

namespace hudtest {
namespace {

// Goes through the window manager to the open battle window on each call, so a level must be open
// first: the result of the cast is used at once. The search narrows to "bg_anger" before it looks
// for "icon", so the rage button's own icon is found.
engine::ui::ImageView* rageButton() {
    auto* box = findChild<engine::ui::Widget>(dynamic_cast<Hud*>(ui::WindowManager::GetSingleton()->getWindow(WindowId::Battle))->getLayout(), "ui_layer");
    return findChild<engine::ui::ImageView>(
        findChild<engine::ui::Widget>(box, "bg_anger"), "icon");
}

struct RageCase {
    int max;
    int rage;
    int percent;
    bool full;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RageCase. A failing case then prints as "999 of 1000" and not as raw bytes.
void PrintTo(const RageCase& c, std::ostream* os) {
    *os << c.rage << " of " << c.max;
}

class RageDisplay : public HudTest, public ::testing::WithParamInterface<RageCase> {};

TEST_P(RageDisplay, ShowsTheTruncatedPercentAndTheFullStateOnlyAtTheTop) {
    const RageCase c = GetParam();
    setIni("anger_max", std::to_string(c.max));
    player()->setProp(ItemType::Rage, c.rage);
    ASSERT_TRUE(openLevel(kPlainLevel));
    EXPECT_EQ(hud()->rage().getRageMax(), c.max);
    // The cast drops the fraction: 999 of 1000 is 99.9 percent and has to read 99, while 1500 of
    // 1000 has to stop at 100.
    EXPECT_EQ(static_cast<int>(hud()->rage().getRageBar()->getPercent()), c.percent);
    EXPECT_EQ(widget("light", "bg_anger")->isVisible(), c.full);
    EXPECT_EQ(rageButton()->getTextureFile(), c.full ? "gui/icon/bomb.png" : "gui/icon/anger2.png");
    EXPECT_EQ(widget<engine::ui::ImageView>("icon_bg", "bg_anger")->getTextureFile(),
              c.full ? "gui/icon/iconbg_yellow.png" : "gui/icon/iconbg_gray.png");
}

INSTANTIATE_TEST_SUITE_P(Cases, RageDisplay,
                         ::testing::Values(RageCase{1000, 999, 99, false}, RageCase{1000, 1000, 100, true},
                                           RageCase{1000, 1500, 100, true}, RageCase{100, 0, 0, false},
                                           RageCase{100, 50, 50, false},
                                           // a full rage of 0 from data: an empty bar, never full
                                           RageCase{0, 40, 0, false}),
                         [](const ::testing::TestParamInfo<RageCase>& info) {
                             // GoogleTest takes only letters, digits and underscores here, and a
                             // name must be unique in the suite. "Rage999Of1000" is built from
                             // both inputs, so a new case with the same pair would clash.
                             return "Rage" + std::to_string(info.param.rage) + "Of" +
                                    std::to_string(info.param.max);
                         });

TEST_F(HudTest, TheRageIntroHoldsTheMonstersAndTheVolleys) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_NE(player()->getAllyByType(battle::ALLY_RAGE), nullptr) << "the rage ally fires the volleys";
    // The rage is written straight to the player, so updateAnger has to bring the HUD up to date
    // before the button is tapped.
    player()->setProp(ItemType::Rage, hud()->rage().getRageMax());
    hud()->rage().updateAnger(false);

    runner->tap(worldOf(rageButton()));
    ASSERT_TRUE(mgr()->isRoleAngry());
    EXPECT_EQ(player()->getProp(ItemType::Rage), 0);
    EXPECT_EQ(static_cast<int>(hud()->rage().getRageBar()->getTarget()), 0);
    const double tapped = runner->elapsed();
    // Moves to t seconds after the tap, whatever has already run: at(0.25) after at(0.15) advances
    // about 0.1 s. Each call measures from the tap, so frame rounding does not add up. The times
    // must rise from call to call.
    auto at = [&](double t) { runner->advance(t - (runner->elapsed() - tapped)); };
    auto* ui = widget("ui_layer");
    auto* dim = widget("layer_color");

    EXPECT_TRUE(mgr()->isUIMove());
    EXPECT_TRUE(mgr()->isMonsterPause()) << "the monsters freeze at once";
    EXPECT_FALSE(ui->isVisible());
    // Read right after the tap and required to be above 0, as the last checks compare with it:
    // equal at 4.35 s, lower at 4.45 s.
    const int volleysAtTap = mgr()->getVolleyNum();
    ASSERT_GT(volleysAtTap, 0);

    // From here on, the moments of the timeline are bracketed by a check 0.05 s before and one
    // 0.05 s after. Retiming a step of the intro means moving both.
    at(0.15);
    EXPECT_EQ(plays(1012), 0);
    at(0.25);
    EXPECT_EQ(plays(1012), 1) << "the zoom is in at 0.2 s";
    at(1.15);
    EXPECT_FALSE(dim->isVisible());
    at(1.25);
    EXPECT_TRUE(dim->isVisible());
    at(2.85);
    EXPECT_FALSE(ui->isVisible());
    at(2.95);
    EXPECT_TRUE(ui->isVisible()) << "the controls come back at 2.9 s";
    EXPECT_FALSE(dim->isVisible());
    at(3.05);
    EXPECT_TRUE(mgr()->isMonsterPause());
    at(3.15);
    EXPECT_FALSE(mgr()->isMonsterPause()) << "the monsters move again at 3.1 s";
    at(3.85);
    EXPECT_EQ(plays(1013), 0);
    at(3.95);
    EXPECT_EQ(plays(1013), 1);
    at(4.35);
    EXPECT_TRUE(mgr()->isUIMove());
    EXPECT_EQ(mgr()->getVolleyNum(), volleysAtTap) << "no volley while the intro plays";
    at(4.45);
    EXPECT_FALSE(mgr()->isUIMove()) << "the volleys go at 4.4 s";
    EXPECT_LT(mgr()->getVolleyNum(), volleysAtTap);
    EXPECT_NEAR(hud()->getLayout()->getScale(), 1.0f, 0.001f);
}

TEST_F(HudTest, ABattleLeftInTheMiddleOfTheIntroLeavesTheNextOneWhole) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // The panel and its place are noted before the intro runs. The same pointer is read again
    // after the second opening, so the test relies on the layout outliving the close.
    auto* panel = widget("skill_bg");
    const float panelX = panel->getPositionX();
    player()->setProp(ItemType::Rage, hud()->rage().getRageMax());
    hud()->rage().updateAnger(false);
    runner->tap(worldOf(rageButton()));
    ASSERT_TRUE(mgr()->isRoleAngry());
    // A shake runs together with the zoom, so the close has to undo a shifted layout as well as a
    // scaled one; the position check further down covers it.
    deliver(GameEvent::ScreenShake, 6.0f);
    advance(1.5);
    // At 1.5 s the timeline has the zoom in, the dim layer up and the controls hidden. The scale
    // proves that the close really falls in the middle of the intro.
    ASSERT_GT(hud()->getLayout()->getScale(), 1.2f);
    windows()->close(WindowId::Battle);

    ASSERT_TRUE(openLevel(kPlainLevel));
    EXPECT_FLOAT_EQ(hud()->getLayout()->getScale(), 1.0f);
    EXPECT_EQ(hud()->getLayout()->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(widget("ui_layer")->isVisible());
    EXPECT_FALSE(widget("layer_color")->isVisible());
    EXPECT_FLOAT_EQ(panel->getPositionX(), panelX);
    EXPECT_FALSE(mgr()->isUIMove()) << "the next battle's volleys are not held";
}

TEST_F(HudTest, ARageButtonTapBeforeTheWavesIsIgnored) {
    player()->setProp(ItemType::Rage, 100);
    ASSERT_TRUE(openLevel(kPlainLevel));
    step(5);
    ASSERT_FALSE(mgr()->isBattleStart());
    runner->tap(worldOf(rageButton()));
    EXPECT_FALSE(mgr()->isRoleAngry());
    EXPECT_EQ(player()->getProp(ItemType::Rage), 100);
}

TEST_F(HudTest, AFullRageButtonSendsUpAStarEveryFewTicksWhileTheBattleRuns) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_EQ(rageButton()->getChildrenCount(), 0u);
    player()->setProp(ItemType::Rage, hud()->rage().getRageMax());
    hud()->rage().updateAnger(false);
    step();
    EXPECT_EQ(rageButton()->getChildrenCount(), 1u) << "the first tick of a full bar makes one at once";
    // These counts depend on the tick length: four ticks must stay under 0.08 s and five must
    // reach it, so a tick has to last from 0.016 to just under 0.02 s.
    step(4);
    EXPECT_EQ(rageButton()->getChildrenCount(), 1u) << "at most one per 0.08 s";
    step();
    EXPECT_EQ(rageButton()->getChildrenCount(), 2u);

    mgr()->pauseBattle(true);
    const std::size_t paused = rageButton()->getChildrenCount();
    step(20);
    EXPECT_LE(rageButton()->getChildrenCount(), paused) << "no star while the battle is paused";
    mgr()->pauseBattle(false);
    // The last step expects all stars to be gone within 1.2 s, so one found 1.5 s after the pause
    // ends was made after it.
    advance(1.5);
    EXPECT_GT(rageButton()->getChildrenCount(), 0u);
    player()->setProp(ItemType::Rage, 0);
    hud()->rage().updateAnger(false);
    advance(1.2);
    EXPECT_EQ(rageButton()->getChildrenCount(), 0u)
        << "stars rise, fade and go; none while the bar is not full";
}

// The saucer's five icons: from spots in the "UFO_getItem_pos" area to the saucer when it
// takes the goods, and from the saucer back to such spots when it passes back.
bool isFlyingIcon(const engine::Node* child) {
    // Clones of the gun button template that are neither the template nor a gun button.
    return child->getName() == "icon_gun_bg" && child->getPositionX() > -500 &&
           child->getUserData() == nullptr;
}

// Counts direct children only, and hidden ones too: an icon that still waits is counted, one that
// has arrived and left the layer is not.
int flyingIcons(engine::ui::Widget* ui) {
    int n = 0;
    for (engine::Node* child : ui->getChildren()) n += isFlyingIcon(child) ? 1 : 0;
    return n;
}

TEST_F(HudTest, TheSaucerTakesTheGoodsWithIconsFlyingToIt) {
    guns()->addWeapon(3, 1, false, false);
    guns()->useGun(3, true);
    guns()->getWeaponData(3)->amm = 40;
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_EQ(hud()->guns().getGunButtons().size(), 2u);
    auto* rifleCount =
        findChild<engine::ui::TextBMFont>(hud()->guns().getGunButtons().at(1), "bullet_num");
    ASSERT_NE(rifleCount, nullptr);
    const std::string before = rifleCount->getString();
    ASSERT_NE(before, "0");

    auto* ui = widget("ui_layer");
    deliver(GameEvent::UfoGoods, Vec2(900, 400), UFO_TAKE);
    EXPECT_TRUE(pve()->isGoodsTaken());
    EXPECT_EQ(rifleCount->getString(), std::to_string(guns()->getWeaponData(3)->clip))
        << "only the clip is left";
    ASSERT_EQ(flyingIcons(ui), 5);
    for (engine::Node* child : ui->getChildren()) {
        if (!isFlyingIcon(child)) continue;
        EXPECT_FALSE(child->isVisible()) << "each waits 0.2 to 0.5 s";
        EXPECT_GE(child->getPositionX(), 240.0f);
        EXPECT_LE(child->getPositionX(), 740.0f);
        EXPECT_GE(child->getPositionY(), 20.0f);
        EXPECT_LE(child->getPositionY(), 80.0f);
    }
    // One second is past the longest wait of 0.5 s, so an icon still here has set off. It started
    // at a height of 80 at most, and the saucer is at 400.
    advance(1.0);
    for (engine::Node* child : ui->getChildren()) {
        if (isFlyingIcon(child) && child->isVisible()) {
            EXPECT_GT(child->getPositionY(), 80.0f) << "on its way up to the saucer";
        }
    }
    advance(0.4);
    EXPECT_EQ(flyingIcons(ui), 0) << "each goes when it arrives";
    EXPECT_EQ(mgr()->getRole()->getWeapons().size(), 2u);
}

TEST_F(HudTest, TheSaucerPassingBackOnlyFliesIcons) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    auto* ui = widget("ui_layer");
    {
        // The zeros stand for the first icon's wait and both its coordinates, which puts its goal
        // at (240, 20). The block ends the scripted draws once the event is delivered.
        ScriptedDraws draws({0, 0, 0});  // the first icon: no wait, the area's corner
        deliver(GameEvent::UfoGoods, Vec2(900, 400), UFO_GIVEBACK);
    }
    EXPECT_FALSE(pve()->isGoodsTaken());
    ASSERT_EQ(flyingIcons(ui), 5);
    engine::Node* first = nullptr;
    for (engine::Node* child : ui->getChildren())
        if (isFlyingIcon(child) && !first) first = child;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(900, 500)) << "from the saucer, raised by 100";
    // The extra reference keeps the node alive after it leaves the layer, so its last position and
    // its missing parent can be read. The checks up to the release are EXPECTs, which do not leave
    // the test early.
    first->retain();  // it goes when it arrives
    advance(1.05);
    EXPECT_NEAR(first->getPositionX(), 240.0f, 1.0f) << "to its spot";
    EXPECT_NEAR(first->getPositionY(), 20.0f, 1.0f);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
}

TEST_F(HudTest, TheEndOfASaucerLevelGivesTheGoodsBackAndRefreshesTheButtons) {
    ToolData* bomb = tools()->getToolData(1);
    ASSERT_TRUE(bomb && bomb->isUse);
    bomb->num = 5;
    ASSERT_TRUE(runningBattle(kSaucerLevel));
    ASSERT_TRUE(pve()->isGoodsTaken());
    ASSERT_FALSE(hud()->tools().getToolButtons().empty());
    // The label is fetched before the battle ends and read after it, so the buttons have to be
    // refreshed in place and not rebuilt.
    auto* count =
        findChild<engine::ui::TextBMFont>(hud()->tools().getToolButtons().at(0), "num");
    EXPECT_FALSE(count->isVisible()) << "an emptied tool shows no count";
    deliver(GameEvent::BattleOver);
    EXPECT_FALSE(pve()->isGoodsTaken());
    EXPECT_EQ(bomb->num, 5);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->getString(), "5");
}

TEST_F(HudTest, TheEndOfAnOrdinaryLevelLeavesTheButtonsAlone) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    pve()->takeAllThings();  // as if taken some other way: only a saucer level gives back here
    deliver(GameEvent::BattleOver);
    EXPECT_TRUE(pve()->isGoodsTaken());
    pve()->returnAllThings();
}

}  // namespace
}  // namespace hudtest
