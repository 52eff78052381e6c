// The gun buttons: where they stand, selecting a gun, the clip as icons or as a bar, and the
// ammunition refill offer (and when it is not made).
#include "battle/shot_gun.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"

namespace hudtest {
namespace {

// Weapon ids, used both as table rows and to find a gun's data. Button positions are separate:
// with three guns in use the rifle is button 1 and the rocket launcher button 2.
constexpr int kRifle = 3;
constexpr int kRocket = 4;

// The helpers that equip guns run before the level opens, because the HUD makes its buttons from
// the guns in use. The ones that read buttons need the HUD open.
class HudGunTest : public HudTest {
protected:
    // The pistol (owned from the start) and two more guns in use, in list order.
    static void equipThree() {
        for (int id : {kRifle, kRocket}) {
            guns()->addWeapon(id, 1, false, false);
            guns()->useGun(id, true);
            // Some stock, so that selecting one of these guns does not find it dry.
            guns()->getWeaponData(id)->amm = 20;
        }
    }
    // Only the rifle in use, with a clip of `clip` rounds shown as `clipType`.
    static void rifleOnly(const std::string& clip, int clipType) {
        // With the pistol out of use the rifle becomes button 0 and is the selected gun from the
        // start.
        guns()->useGun(1, false);
        guns()->addWeapon(kRifle, 1, false, false);
        guns()->useGun(kRifle, true);
        guns()->getWeaponData(kRifle)->amm = 30;
        // The table must be changed before the battle opens, so that the HUD builds its clip
        // display from these values.
        setCell(config()->weaponTable, kRifle, "clip", clip);
        setCell(config()->weaponTable, kRifle, "clip_type", std::to_string(clipType));
    }
    static engine::ui::ImageView* button(int i) {
        return hud()->guns().getGunButtons().at(static_cast<std::size_t>(i));
    }
    // The button carries a pointer to the weapon manager's own record, not a copy. Tests therefore
    // also change a gun's ammunition through it, and the HUD sees the change.
    static WeaponData* gunOn(int i) { return static_cast<WeaponData*>(button(i)->getUserData()); }
    // The rifle's clip shows `loaded` rounds (the event a shot or a reload pushes).
    void load(int loaded) {
        // Only the clip changes and the stock stays, so the button's count moves along with it.
        // The event has no parameters: the HUD reads the numbers from the gun.
        guns()->getWeaponData(kRifle)->clip = loaded;
        deliver(GameEvent::AmmoChanged);
    }
    static void ownAmmoCrates(int n) {
        // Each call adds one, so n calls leave n of the item that getOtherDataByType(2) finds.
        for (int i = 0; i < n; ++i) pve()->addOtherData(config()->storeTable.FindRowById(2));
    }
};

TEST_F(HudGunTest, ButtonsStandInARowAndTheFirstIsSelected) {
    equipThree();
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_EQ(hud()->guns().getGunButtons().size(), 3u);
    // Spaced by the gun button's own drawn width (the tool button's is narrower: they
    // overlapped), 5 points apart.
    const float w = widget("icon_gun_bg")->getCustomSize().width * button(0)->getScaleX();
    // The two widths must differ, or the gap check below could not tell which of them the row is
    // spaced by.
    ASSERT_GT(w, widget("icon_bomb_bg")->getCustomSize().width);
    const engine::Rect first = button(0)->getBoundingBox(), second = button(1)->getBoundingBox();
    EXPECT_FLOAT_EQ(second.getMinX() - first.getMaxX(), 5.0f);
    ASSERT_GT(w, 0.0f);
    for (int i = 0; i < 3; ++i) {
        // Each button is one width and a gap of 5 further on. With a width of 100 they would stand
        // at 240, 345 and 450.
        EXPECT_FLOAT_EQ(button(i)->getPositionX(), 240.0f + (w + 5.0f) * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(button(i)->getPositionY(), 55.0f);
        EXPECT_EQ(button(i)->getParent(), widget("ui_layer"));
    }
    EXPECT_EQ(gunOn(0)->id, 1);
    EXPECT_EQ(gunOn(1)->id, kRifle);
    EXPECT_EQ(gunOn(2)->id, kRocket);
    EXPECT_EQ(hud()->guns().getCurrentGunButton(), button(0));
    EXPECT_EQ(button(0)->getTextureFile(), "gui/icon/iconbg_yellow.png");
    // A button that has never been selected keeps the art of the layout's own gun button.
    EXPECT_EQ(button(1)->getTextureFile(), widget<engine::ui::ImageView>("icon_gun_bg")->getTextureFile());
    // The unlimited pistol shows no count; the others show stock plus clip.
    EXPECT_FALSE(findChild<engine::ui::Widget>(button(0), "bullet_num")->isVisible());
    auto* rifleCount = findChild<engine::ui::TextBMFont>(button(1), "bullet_num");
    EXPECT_TRUE(rifleCount->isVisible());
    // The expected text is the sum as it is now, not a fixed 20, so it holds however the rounds
    // are split between stock and clip.
    EXPECT_EQ(rifleCount->getString(), std::to_string(gunOn(1)->amm + gunOn(1)->clip));
    EXPECT_EQ(findChild<engine::ui::ImageView>(button(1), "icon_gun")->getTextureFile(),
              "icon/weapon/gun3.png");
}

TEST_F(HudGunTest, NoGunInUseMakesNoButtonAndNoClip) {
    // The pistol is the only gun in use at the start, so this leaves none.
    guns()->useGun(1, false);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    EXPECT_TRUE(hud()->guns().getGunButtons().empty());
    EXPECT_EQ(hud()->guns().getCurrentGunButton(), nullptr);
    EXPECT_TRUE(hud()->guns().getClipIcons().empty());
    deliver(GameEvent::AmmoChanged);  // finds no gun and offers nothing
}

TEST_F(HudGunTest, TappingAGunSelectsItForTheHero) {
    equipThree();
    ASSERT_TRUE(runningBattle(kPlainLevel));
    battle::Role* hero = mgr()->getRole();
    ASSERT_NE(hero, nullptr);
    runner->tap(worldOf(button(2)));
    EXPECT_EQ(hud()->guns().getCurrentGunButton(), button(2));
    EXPECT_EQ(button(2)->getTextureFile(), "gui/icon/iconbg_yellow.png");
    // A button that loses the selection gets the blue art, so exactly one stays yellow.
    EXPECT_EQ(button(0)->getTextureFile(), "gui/icon/iconbg_blue.png") << "selected before";
    ASSERT_NE(hero->getWeapon(), nullptr);
    // The hero must hold the same record the button points to, not merely a gun with the same id.
    EXPECT_EQ(hero->getWeapon()->getWeaponData(), gunOn(2));
    EXPECT_EQ(hud()->guns().getClipType(), 1) << "the rocket launcher's clip is a bar";
    EXPECT_EQ(plays(1010), 1);

    runner->tap(worldOf(button(2)));
    EXPECT_EQ(plays(1010), 2) << "the selected gun still clicks";
    EXPECT_EQ(hero->getWeapon()->getWeaponData(), gunOn(2));
    // Tapping the selected gun again must not hand the highlight back to another button.
    EXPECT_EQ(button(0)->getTextureFile(), "gui/icon/iconbg_blue.png");
}

TEST_F(HudGunTest, AGunTapWithoutAHeroOnlySelectsTheButton) {
    equipThree();
    ASSERT_TRUE(runningBattle(kPlainLevel));
    mgr()->finishGame();  // the battle's units are gone
    ASSERT_EQ(mgr()->getRole(), nullptr);
    // The touch goes straight to the button, as a press and then a release, without passing
    // through the screen.
    button(1)->dispatchTouchEvent(engine::ui::Widget::TouchEventType::BEGAN);
    button(1)->dispatchTouchEvent(engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(hud()->guns().getCurrentGunButton(), button(1));
}

TEST_F(HudGunTest, AClipOfTwelveWithFiveLoadedShowsTheFiveRightMostRounds) {
    rifleOnly("12", 0);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    load(5);
    const auto& icons = hud()->guns().getClipIcons();
    ASSERT_EQ(icons.size(), 12u);
    auto* slot = widget("bullet_temp");
    const float tw = slot->getContentSize().width;
    const float th = slot->getContentSize().height;
    for (std::size_t j = 0; j < icons.size(); ++j) {
        // Entries 0 to 4 are loaded. With a slot 20 wide they stand at 295, 270, 245, 220 and 195,
        // and the empty ones go on leftwards to entry 11 at 20.
        EXPECT_EQ(findChild<engine::ui::Widget>(icons.at(j), "icon")->isVisible(), j < 5) << j;
        // The first entry is the right-most slot.
        EXPECT_FLOAT_EQ(icons.at(j)->getPositionX(), static_cast<float>(11 - j) * (tw + 5) + 20) << j;
        EXPECT_FLOAT_EQ(icons.at(j)->getPositionY(), (th + 15) * 0.5f);
    }
    auto* back = widget("clip_bg1", "clip_bullet");
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(widget("clip_bg2", "clip_bullet")->isVisible());
    // Twelve slots with their gaps and a margin of 20; for a slot 20 wide that is 12 * 25 + 20 =
    // 320.
    EXPECT_FLOAT_EQ(back->getContentSize().width, (tw + 5) * 12 + 20);
    // An empty clip keeps its slots, and only the round inside each one is hidden.
    load(0);
    for (engine::ui::ImageView* icon : icons)
        EXPECT_FALSE(findChild<engine::ui::Widget>(icon, "icon")->isVisible());
}

TEST_F(HudGunTest, TheSameClipAsABarShowsItsShareAndCount) {
    rifleOnly("12", 1);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    load(5);
    auto* back = widget("clip_bg2", "clip_bullet");
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(widget("clip_bg1", "clip_bullet")->isVisible());
    EXPECT_TRUE(hud()->guns().getClipIcons().empty());
    // 5 of 12 rounds is 41.6667 percent, so the share is not rounded to a whole number.
    EXPECT_NEAR(findChild<engine::ui::LoadingBar>(back, "bar")->getPercent(), 41.6667f, 0.001f);
    EXPECT_EQ(findChild<engine::ui::TextBMFont>(back, "num")->getString(), "x5");
}

// A share of a clip size of 0 would divide by zero. The bar shows 0 instead, while the count still
// tells the rounds that are loaded.
TEST_F(HudGunTest, AClipSizeOfNothingShowsAnEmptyBar) {
    rifleOnly("0", 1);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    load(3);
    auto* back = widget("clip_bg2", "clip_bullet");
    EXPECT_FLOAT_EQ(findChild<engine::ui::LoadingBar>(back, "bar")->getPercent(), 0.0f);
    EXPECT_EQ(findChild<engine::ui::TextBMFont>(back, "num")->getString(), "x3");
}

TEST_F(HudGunTest, AnAmmunitionChangeRedrawsTheSelectedButton) {
    rifleOnly("5", 0);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // Set after the battle has started, so that loading at the start cannot move these rounds. The
    // change shows with the next event: 17 in stock and 4 in the clip make 21.
    guns()->getWeaponData(kRifle)->amm = 17;
    load(4);
    EXPECT_EQ(findChild<engine::ui::TextBMFont>(button(0), "bullet_num")->getString(), "21");
}

TEST_F(HudGunTest, ADryGunOffersAnOwnedAmmunitionRefill) {
    withRefill();
    equipThree();
    ownAmmoCrates(2);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // A gun is dry only when both stock and clip are empty. No event is pushed here, so the offer
    // comes from the tap.
    gunOn(1)->amm = 0;
    gunOn(1)->clip = 0;
    runner->tap(worldOf(button(1)));
    EXPECT_EQ(journal(), std::vector<std::string>{"fill 2 2 0"});
    // Any later change of ammunition while it is still dry offers again.
    windows()->close(WindowId::FillBullet);
    deliver(GameEvent::AmmoChanged);
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(HudGunTest, NoRefillIsOfferedWithoutAnItemForAnUnlimitedGunOrInASaucerOrSlotBattle) {
    withRefill();
    struct Case {
        const char* what;
        int level;
        int crates;
        bool unlimited;
    };
    equipThree();
    // The order matters, because crates stay owned from one case to the next. The case without an
    // item must come first, and each later case differs from an offered one by a single condition.
    for (Case c : {Case{"no item", kPlainLevel, 0, false}, Case{"unlimited gun", kPlainLevel, 2, true},
                   Case{"saucer level", kSaucerLevel, 2, false}, Case{"slot battle", kSlotLevel, 2, false}}) {
        journal().clear();
        // Crates are added once, by the second case; the later cases find them still there.
        if (c.crates > 0 && !pve()->getOtherDataByType(2)) ownAmmoCrates(c.crates);
        ASSERT_TRUE(openLevel(c.level)) << c.what;
        WeaponData* dry = guns()->getWeaponData(c.unlimited ? 1 : kRifle);
        dry->amm = 0;
        dry->clip = 0;
        // Asked directly, so it does not matter which gun is selected or whether the waves have
        // started.
        hud()->guns().checkAddBullet(dry);
        EXPECT_TRUE(journal().empty()) << c.what;
        windows()->close(WindowId::Battle);
    }
    // The same gun on an ordinary level with the item is offered.
    ASSERT_TRUE(openLevel(kPlainLevel));
    // The rifle is still dry and the crates still owned, so only the level has changed. The offer
    // proves that the silence above did not come from a missing window.
    hud()->guns().checkAddBullet(guns()->getWeaponData(kRifle));
    EXPECT_EQ(journal(), std::vector<std::string>{"fill 2 2 0"});
}

TEST_F(HudGunTest, AnAcceptedRefillFillsTheSelectedGunAndResumesTheBattle) {
    rifleOnly("5", 0);
    ownAmmoCrates(1);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    WeaponData* rifle = guns()->getWeaponData(kRifle);
    rifle->amm = 0;
    rifle->clip = 0;
    // Paused by hand, since no refill window opens in this test. The answer must then lift the
    // pause.
    mgr()->pauseBattle(true);
    // The arguments are those the refill window hands back: 1 for accepted, then the kind offered,
    // 2.
    hud()->onAddOthers(1, 2);
    // The stock is full and the clip loaded at once: the button and the clip show it now.
    const int max = WeaponManager::maxAmmunition(*rifle);
    // The maximum covers stock and clip together, so with 5 rounds loaded the stock holds 5 fewer
    // than the maximum.
    EXPECT_EQ(rifle->amm + rifle->clip, max);
    EXPECT_EQ(rifle->clip, 5);
    EXPECT_EQ(findChild<engine::ui::TextBMFont>(button(0), "bullet_num")->getString(), std::to_string(max));
    int shown = 0;
    for (engine::ui::ImageView* icon : hud()->guns().getClipIcons())
        shown += findChild<engine::ui::Widget>(icon, "icon")->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 5);
    // The record of a used-up item stays with a count of 0, so the lookup still finds it.
    EXPECT_EQ(pve()->getOtherDataByType(2)->num, 0);
    EXPECT_FALSE(mgr()->isBattlePause());
    mgr()->pauseBattle(true);
    hud()->onAddOthers(0, 2);  // declined: nothing spent, still resumed
    EXPECT_FALSE(mgr()->isBattlePause());
}

}  // namespace
}  // namespace hudtest
