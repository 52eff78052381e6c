// The tool buttons: where they stand and what they show, dragging a tool off its button and
// letting it go (spent and thrown only inside the throw area), where it lands, the hero's throw
// after its wait against a tool that falls at once, and the tool, rage and ammunition refill
// offers with their answer.
#include "battle/moveable.h"
#include "battle/tool.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"

namespace hudtest {
namespace {

constexpr int kBomb = 1;     // the hero throws it
constexpr int kDropper = 2;  // falls from above, lands between 100 and 450
constexpr int kBarrel = 3;   // the hero throws it, lands between 120 and 420
constexpr int kMine = 4;
// Well inside the throw area, which spans 330 to 1280 across and 60 to 620 up, so a release here
// counts as a throw.
const Vec2 kInside(700, 300);

class HudToolTest : public HudTest {
protected:
    // Adds the tool first when the player does not have it, since the next line writes through the
    // pointer. The count is set either way, so that of a tool already owned is overwritten. Call
    // it before the level opens, so that the tool gets its button.
    static void useTool(int id, int count) {
        if (!tools()->getToolData(id)) tools()->addToolData(id, 1, count, false, false);
        tools()->getToolData(id)->num = count;
        tools()->useTool(id, true);
    }
    // Here i is the place in the row, not the tool's id: with the bomb and the dropper in use, the
    // dropper is button 1.
    static engine::ui::ImageView* button(int i) {
        return hud()->tools().getToolButtons().at(static_cast<std::size_t>(i));
    }
    static ToolData* toolOn(int i) { return static_cast<ToolData*>(button(i)->getUserData()); }
    static engine::ui::Widget* dragged(int i) { return findChild<engine::ui::Widget>(button(i), "icon_move"); }
    static std::string countOn(int i) {
        return findChild<engine::ui::TextBMFont>(button(i), "num")->getString();
    }
    // A finger goes down on the button, moves to `to` and is lifted there.
    void drag(int i, Vec2 to) {
        runner->touchDown(worldOf(button(i)));
        runner->touchMove(to);
        runner->touchUp(to);
    }
    // The newest tool on the field, or nullptr while there is none, which the tests read as
    // "nothing thrown".
    static battle::Tool* lastThrown() {
        const auto& thrown = mgr()->getTools();
        return thrown.empty() ? nullptr : thrown.back();
    }
    // The one number serves as the row id in the store table and as the kind to look up, so this
    // works only for rows whose id equals their kind. The row is added before its count is set.
    static void ownRefills(int othertype, int n) {
        pve()->addOtherData(config()->storeTable.FindRowById(othertype));
        pve()->getOtherDataByType(othertype)->num = n;
    }
};

TEST_F(HudToolTest, ButtonsStandRightOfTheGunsWithTheirCountsAndTheEmptyOnesGrey) {
    useTool(kDropper, 3);
    useTool(kMine, 0);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_EQ(hud()->tools().getToolButtons().size(), 3u);
    const float w = widget("icon_bomb_bg")->getCustomSize().width;
    ASSERT_GT(w, 0.0f);
    const int ids[] = {kBomb, kDropper, kMine};
    for (int i = 0; i < 3; ++i) {
        // Each button stands one width plus 5 to the right of the last, and the place is cut to a
        // whole number: with a width of 90.5 the three would be at 666, 761 and 857.
        EXPECT_FLOAT_EQ(button(i)->getPositionX(), static_cast<float>(static_cast<int>(666 + (w + 5) * i))) << i;
        EXPECT_FLOAT_EQ(button(i)->getPositionY(), 55.0f);
        EXPECT_EQ(button(i)->getParent(), widget("ui_layer"));
        EXPECT_EQ(toolOn(i)->id, ids[i]);
        EXPECT_EQ(button(i)->getTextureFile(), "gui/icon/iconbg_purple.png");
        EXPECT_TRUE(button(i)->isTouchEnabled());
        EXPECT_EQ(findChild<engine::ui::ImageView>(button(i), "icon_bomb")->getTextureFile(),
                  config()->toolTable.FindRowById(ids[i])->Get("icon").str());
        EXPECT_FALSE(dragged(i)->isVisible());
    }
    EXPECT_EQ(countOn(0), "5");
    EXPECT_EQ(countOn(1), "3");
    // The mine is out: grey, and no count.
    const engine::Color3B grey(100, 100, 100);
    EXPECT_FALSE(findChild<engine::ui::Widget>(button(2), "num")->isVisible());
    EXPECT_EQ(button(2)->getColor(), grey);
    EXPECT_EQ(findChild<engine::ui::Widget>(button(2), "icon_bomb")->getColor(), grey);
    EXPECT_EQ(button(0)->getColor(), engine::Color3B::WHITE);

    // A count change redraws in place: nothing moves or is rebuilt.
    tools()->getToolData(kMine)->num = 2;
    tools()->getToolData(kBomb)->num = 0;
    hud()->tools().initToolsBtn(false);
    ASSERT_EQ(hud()->tools().getToolButtons().size(), 3u);
    EXPECT_TRUE(findChild<engine::ui::Widget>(button(2), "num")->isVisible());
    EXPECT_EQ(countOn(2), "2");
    EXPECT_EQ(button(2)->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button(0)->getColor(), grey);
}

TEST_F(HudToolTest, AnEmptyToolClicksButTakesNoDrag) {
    tools()->getToolData(kBomb)->num = 0;
    ASSERT_TRUE(runningBattle(kPlainLevel));
    runner->touchDown(worldOf(button(0)));
    EXPECT_FALSE(dragged(0)->isVisible());
    EXPECT_EQ(plays(1003), 1);
    runner->touchMove(kInside);
    runner->touchUp(kInside);
    // Half a second outlasts the 0.3 s throw wait, so a throw by the hero would have shown up by
    // now.
    advance(0.5);
    EXPECT_EQ(plays(1010), 0);
    EXPECT_EQ(lastThrown(), nullptr);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 0);
}

TEST_F(HudToolTest, TheDraggedCopyFollowsTheFingerOnAYellowButton) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // The finger lands 10 right of and 5 above the button's spot, so the copy has to jump to the
    // finger and not just appear on the button.
    runner->touchDown(worldOf(button(0)) + Vec2(10, 5));
    EXPECT_EQ(plays(1010), 1);
    EXPECT_TRUE(dragged(0)->isVisible());
    EXPECT_EQ(button(0)->getTextureFile(), "gui/icon/iconbg_yellow.png");
    EXPECT_EQ(worldOf(dragged(0)), worldOf(button(0)) + Vec2(10, 5)) << "under the finger";
    EXPECT_EQ(dragged(0)->getLocalZOrder(), 100000);
    runner->touchMove(Vec2(900, 400));
    EXPECT_EQ(worldOf(dragged(0)), Vec2(900, 400));
    runner->touchUp(Vec2(900, 400));
    EXPECT_FALSE(dragged(0)->isVisible());
    EXPECT_EQ(button(0)->getTextureFile(), "gui/icon/iconbg_purple.png");
}

TEST_F(HudToolTest, ALetGoOnTheButtonOrOutsideTheThrowAreaSpendsNothing) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // The throw area is 330, 60, 950 wide, 560 high: its edges count as outside.
    struct Case {
        const char* what;
        Vec2 at;
    };
    // The far edges are the near ones plus the size: 330 + 950 = 1280 and 60 + 560 = 620. A point
    // on an edge fails, so (331, 61) below is the nearest whole corner that throws.
    for (Case c : {Case{"on the button", worldOf(button(0))}, Case{"left of the area", Vec2(200, 300)},
                   Case{"left edge", Vec2(330, 300)}, Case{"right edge", Vec2(1280, 300)},
                   Case{"bottom edge", Vec2(700, 60)}, Case{"top edge", Vec2(700, 620)},
                   Case{"above", Vec2(700, 680)}}) {
        drag(0, c.at);
        advance(0.4);
        EXPECT_EQ(tools()->getToolData(kBomb)->num, 5) << c.what;
        EXPECT_EQ(countOn(0), "5") << c.what;
        EXPECT_EQ(lastThrown(), nullptr) << c.what;
        EXPECT_FALSE(dragged(0)->isVisible()) << c.what;
        EXPECT_EQ(button(0)->getTextureFile(), "gui/icon/iconbg_purple.png") << c.what;
    }
    // Just inside the corner it is thrown.
    drag(0, Vec2(331, 61));
    // The count drops at the release, before the hero has thrown, so no time has to pass here.
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 4);
}

TEST_F(HudToolTest, TheHeroThrowsAfterTheThrowWaitFromItsGun) {
    tools()->getToolData(kBomb)->level = 3;
    ASSERT_TRUE(runningBattle(kPlainLevel));
    battle::Role* hero = mgr()->getRole();
    ASSERT_NE(hero, nullptr);
    ASSERT_FLOAT_EQ(static_cast<float>(config()->ini["tool_throw_wait"]), 0.3f);
    const Vec2 target(700, 600);  // "y_range" 0_0: where it is let go, unclamped
    drag(0, target);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 4) << "paid at the release";
    EXPECT_EQ(countOn(0), "4");
    EXPECT_EQ(hero->getAniIndex(), battle::ANI_MAGIC);
    const double released = runner->elapsed();
    ASSERT_TRUE(stepUntil([] { return lastThrown() != nullptr; }, 60));
    EXPECT_NEAR(runner->elapsed() - released, 0.3, 0.02);
    battle::Tool* tool = lastThrown();
    EXPECT_EQ(tool->getconfig(), config()->toolTable.FindRowById(kBomb));
    EXPECT_EQ(tool->getOwner(), battle::TOOL_OWNER_PLAYER);
    EXPECT_EQ(tool->getLevel(), 3);
    EXPECT_EQ(tool->getDestPos(), target);
    // From the selected gun's muzzle ("bulletpos" 90_30, 20 nearer the hero).
    const Vec2 from = hero->getPos() + Vec2(70, 30);
    EXPECT_EQ(hud()->tools().getThrowFrom(), from);
    EXPECT_EQ(tool->getPosition(), from);
    EXPECT_FALSE(hud()->tools().isThrowing());
}

TEST_F(HudToolTest, AFallingToolIsThrownAtOnceFromStraightAbove) {
    useTool(kDropper, 3);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    drag(1, Vec2(800, 300));
    // No time is advanced after the release, so only a throw made while the touch is handled can
    // be found here.
    ASSERT_NE(lastThrown(), nullptr) << "no wait";
    EXPECT_EQ(lastThrown()->getconfig(), config()->toolTable.FindRowById(kDropper));
    EXPECT_EQ(lastThrown()->getDestPos(), Vec2(800, 300));
    EXPECT_EQ(lastThrown()->getPositionX(), 800.0f);
    EXPECT_EQ(tools()->getToolData(kDropper)->num, 2);

    // Called directly, this takes the target, the row and the level as given. The tool starts at
    // the target's x of 500, but its start height of 800 comes from the data and not from the
    // target's 200.
    hud()->tools().throwTool(Vec2(500, 200), config()->toolTable.FindRowById(kDropper), 2);
    EXPECT_EQ(lastThrown()->getPosition(), Vec2(500, 800)) << "\"tool_throw_posY\" times the height scale";
    EXPECT_EQ(lastThrown()->getLevel(), 2);
}

TEST_F(HudToolTest, EveryKindOfToolIsThrownOntoTheField) {
    // Bombs, the falling bomb, the barrel, the mine, the turret and the thunder cloud.
    const int kinds[] = {1, 2, 3, 4, 5, 6};
    for (int id : kinds) useTool(id, 2);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_EQ(hud()->tools().getToolButtons().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        TableRow* row = config()->toolTable.FindRowById(kinds[i]);
        ASSERT_EQ(toolOn(i)->id, kinds[i]);
        const bool heroThrows = row->Get("throwfromrole").toInt() == 1;
        auto thrown = [row] {
            for (battle::Tool* t : mgr()->getTools())
                if (t->getconfig() == row) return true;
            return false;
        };
        drag(i, Vec2(500.0f + 100.0f * static_cast<float>(i), 300));
        EXPECT_EQ(thrown(), !heroThrows) << "tool " << kinds[i] << ": a falling tool at once, the hero's after its wait";
        EXPECT_TRUE(stepUntil(thrown, 30)) << "tool " << kinds[i];
        EXPECT_EQ(toolOn(i)->num, 1) << "tool " << kinds[i];
        advance(0.1);
    }
}

TEST_F(HudToolTest, WhereAToolLandsFollowsItsEndHeightAndItsRange) {
    useTool(kDropper, 9);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    struct Case {
        const char* endy;
        const char* range;
        float letGo;
        float lands;
    };
    // The landing height is "endy", or the release height when "endy" is 0, held within "y_range"
    // unless that is 0_0. So 300 with 200_250 lands at 250, a release at 80 with 100_450 is raised
    // to 100, and 560 with 0_0 stays 560 despite the release at 200.
    for (Case c : {Case{"300", "200_250", 400, 250}, Case{"0", "0_0", 610, 610}, Case{"0", "100_450", 500, 450},
                   Case{"0", "100_450", 80, 100}, Case{"560", "0_0", 200, 560}, Case{"150", "200_400", 500, 200}}) {
        // The cells change during the battle, so the row has to be read afresh at each throw. The
        // dropper is used because it falls at once, and its count of 9 is enough for the six
        // drags.
        setCell(config()->toolTable, kDropper, "endy", c.endy);
        setCell(config()->toolTable, kDropper, "y_range", c.range);
        drag(1, Vec2(900, c.letGo));
        ASSERT_NE(lastThrown(), nullptr);
        EXPECT_EQ(lastThrown()->getDestPos(), Vec2(900, c.lands)) << c.endy << " " << c.range << " " << c.letGo;
    }
}

TEST_F(HudToolTest, TwoThrowsReleasedDuringTheWaitEachLandWithTheirOwnTool) {
    useTool(kBarrel, 5);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_EQ(toolOn(1)->id, kBarrel);
    // The second drag comes while the first throw is still in its 0.3 s wait. Each release has to
    // keep its own tool and target; with a single pending slot the barrel would overwrite the
    // bomb.
    drag(0, Vec2(700, 500));
    drag(1, Vec2(900, 600));  // the barrel lands no higher than 420
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 4);
    EXPECT_EQ(tools()->getToolData(kBarrel)->num, 4);
    EXPECT_TRUE(mgr()->getTools().empty()) << "both still in the hero's hands";
    advance(0.3);
    ASSERT_EQ(mgr()->getTools().size(), 2u) << "paid for two, two thrown";
    // They arrive in the order of release. The barrel's 600 is cut to its upper limit of 420,
    // while the bomb keeps its 500.
    EXPECT_EQ(mgr()->getTools().at(0)->getconfig(), config()->toolTable.FindRowById(kBomb));
    EXPECT_EQ(mgr()->getTools().at(0)->getDestPos(), Vec2(700, 500));
    EXPECT_EQ(mgr()->getTools().at(1)->getconfig(), config()->toolTable.FindRowById(kBarrel));
    EXPECT_EQ(mgr()->getTools().at(1)->getDestPos(), Vec2(900, 420));
}

TEST_F(HudToolTest, WithoutAHeroAHeroThrowIsNeitherMadeNorPaid) {
    useTool(kDropper, 3);
    // A battle whose hero cannot be made (its role row went after loading) still runs.
    player()->setProp(ItemType::Energy, 1000);
    // The battle is loaded by hand and not through runningBattle, because the role has to change
    // after loading is done and before the window opens.
    ASSERT_EQ(mgr()->prepareGame(kPlainLevel), battle::PREPARE_STARTED);
    ASSERT_TRUE(stepUntil([] { return mgr()->getLoadMode() == battle::LOAD_BATTLE_DONE; }, 600));
    player()->setRoleProp(PlayerManager::kRoleId, 99);
    ASSERT_TRUE(windows()->open(WindowId::Battle, kPlainLevel));
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 600));
    ASSERT_EQ(mgr()->getRole(), nullptr);
    // The throw is refused at the release, so the count stays at 5. The direct throwTool call
    // further down skips the drag and has to cope with the missing hero as well.
    drag(0, kInside);
    advance(0.4);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 5);
    EXPECT_EQ(lastThrown(), nullptr);
    EXPECT_GE(logCount("no hero to throw tool 1"), 1);
    hud()->tools().throwTool(kInside, config()->toolTable.FindRowById(kBomb), 1);
    advance(0.4);
    EXPECT_EQ(lastThrown(), nullptr);
    // A tool that falls needs no hero.
    drag(1, kInside);
    EXPECT_NE(lastThrown(), nullptr);
    EXPECT_EQ(tools()->getToolData(kDropper)->num, 2);
}

TEST_F(HudToolTest, ASlotMachineBattleSpendsTheLentToolAndSavesNothing) {
    auto lent = std::make_unique<ToolData>();
    lent->id = kDropper;
    lent->num = 2;
    lent->isUse = true;
    lent->toolRow = config()->toolTable.FindRowById(kDropper);
    // The raw pointer is taken before the move, after which the lottery list owns the tool and
    // lent is empty.
    ToolData* borrowed = lent.get();
    pve()->getLotteryTools().push_back(std::move(lent));
    const std::string owned = tools()->writeData();
    ASSERT_TRUE(openLevel(kSlotLevel));
    ASSERT_TRUE(events()->PushEvent(GameEvent::SlotMachineDone));
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 300));
    ASSERT_EQ(hud()->tools().getToolButtons().size(), 1u);
    EXPECT_EQ(toolOn(0), borrowed);
    drag(0, kInside);
    EXPECT_EQ(borrowed->num, 1);
    EXPECT_EQ(countOn(0), "1");
    EXPECT_NE(lastThrown(), nullptr);
    // The drag took the lent tool from 2 to 1, and the player's own data must show nothing of it.
    EXPECT_EQ(tools()->writeData(), owned);
}

TEST_F(HudToolTest, FollowingTheTutorialsDragHintResumesTheBattle) {
    ASSERT_TRUE(runningBattle(kPlainLevel));
    deliver(GameEvent::GuideToolDrop);
    // The battle is paused while the hint shows, so the drag has to work on a paused battle and
    // end the pause itself.
    mgr()->pauseBattle(true);
    ASSERT_TRUE(widget("img_hand")->isVisible());
    drag(0, kInside);
    EXPECT_FALSE(mgr()->isBattlePause());
    EXPECT_FALSE(widget("img_hand")->isVisible());
    EXPECT_EQ(widget("img_hand")->getNumberOfRunningActions(), 0u);
}

TEST_F(HudToolTest, ButtonsAreDeafBeforeTheWavesAndWhileTheTutorialHoldsTheTools) {
    ASSERT_TRUE(openLevel(kPlainLevel));
    // The buttons exist before the waves start, so the drag really reaches one and has to be
    // refused.
    ASSERT_TRUE(stepUntil([] { return !hud()->tools().getToolButtons().empty(); }, 60));
    ASSERT_FALSE(mgr()->isBattleStart());
    drag(0, kInside);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 5);
    EXPECT_FALSE(dragged(0)->isVisible());

    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 600));
    hud()->tools().throwToolStart();  // a throw (or the tutorial's box) holds the buttons
    drag(0, kInside);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 5);
    // A refused touch must not select the button either.
    EXPECT_EQ(hud()->tools().getCurrentToolButton(), nullptr);
}

// ---- refill offers ----

TEST_F(HudToolTest, AnEmptyToolOffersAToolRefillThatFillsItToItsStoreCount) {
    withRefill();
    tools()->getToolData(kBomb)->num = 0;
    ownRefills(3, 3);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    runner->tap(worldOf(button(0)));
    // The middle number is the kind of refill offered: 3 for a tool here, 4 for the rage button in
    // the last test.
    EXPECT_EQ(journal(), std::vector<std::string>{"fill 2 3 1"});
    EXPECT_EQ(hud()->tools().getCurrentToolButton(), button(0));
    mgr()->pauseBattle(true);  // the refill window holds the battle
    auto* offer = dynamic_cast<FillStandIn*>(windows()->getWindow(WindowId::FillBullet));
    ASSERT_NE(offer, nullptr);
    offer->answer(1);
    // The refill brings the count to the row's "store_count", read here from the table so that a
    // change of data does not break the test.
    const int full = config()->toolTable.FindRowById(kBomb)->Get("store_count").toInt();
    ASSERT_GT(full, 0);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, full);
    EXPECT_EQ(countOn(0), std::to_string(full));
    EXPECT_TRUE(findChild<engine::ui::Widget>(button(0), "num")->isVisible());
    EXPECT_EQ(pve()->getOtherDataByType(3)->num, 2);
    EXPECT_FALSE(mgr()->isBattlePause());

    // Declined: nothing spent, the battle goes on.
    tools()->getToolData(kBomb)->num = 0;
    hud()->tools().initToolsBtn(false);
    runner->tap(worldOf(button(0)));
    mgr()->pauseBattle(true);
    offer->answer(0);
    EXPECT_EQ(tools()->getToolData(kBomb)->num, 0);
    EXPECT_EQ(pve()->getOtherDataByType(3)->num, 2);
    EXPECT_FALSE(mgr()->isBattlePause());
}

TEST_F(HudToolTest, NoToolRefillIsOfferedWithoutAnItemOrOnASaucerLevel) {
    withRefill();
    tools()->getToolData(kBomb)->num = 0;
    ASSERT_TRUE(runningBattle(kPlainLevel));
    runner->tap(worldOf(button(0)));
    EXPECT_TRUE(journal().empty()) << "no item";
    windows()->close(WindowId::Battle);

    ownRefills(3, 1);
    ASSERT_TRUE(openLevel(kSaucerLevel));
    ASSERT_TRUE(stepUntil([] { return !hud()->tools().getToolButtons().empty(); }, 120));
    // Called directly, as a drag or tap is ignored before the waves start. The bomb is still empty
    // and an item is now owned, so the saucer level is the only reason left for no offer.
    hud()->tools().checkAddTool(tools()->getToolData(kBomb));
    EXPECT_TRUE(journal().empty()) << "saucer level";
    hud()->tools().checkAddTool(nullptr);
}

TEST_F(HudToolTest, ARefillIsSpentOnlyWhenThereIsAButtonToFill) {
    ownRefills(2, 1);
    ownRefills(3, 1);
    guns()->useGun(1, false);  // no gun button
    ASSERT_TRUE(runningBattle(kPlainLevel));
    ASSERT_EQ(hud()->guns().getCurrentGunButton(), nullptr);
    ASSERT_EQ(hud()->tools().getCurrentToolButton(), nullptr) << "no tool touched yet";
    // Kind 2 needs a current gun button and kind 3 a current tool button. Neither exists, so an
    // accepted refill must leave both items at 1.
    hud()->onAddOthers(1, 2);
    hud()->onAddOthers(1, 3);
    EXPECT_EQ(pve()->getOtherDataByType(2)->num, 1);
    EXPECT_EQ(pve()->getOtherDataByType(3)->num, 1);
    hud()->onAddOthers(1, 7);  // a kind that is not offered changes nothing
}

TEST_F(HudToolTest, TheRageButtonOffersARageRefillWhileTheBarIsNotFull) {
    withRefill();
    ownRefills(4, 2);
    ASSERT_TRUE(runningBattle(kPlainLevel));
    // One below the maximum is the closest the rage can get without being full, where a tap has to
    // offer a refill instead of starting the intro.
    player()->setProp(ItemType::Rage, hud()->rage().getRageMax() - 1);
    hud()->rage().updateAnger(false);
    auto* rage = widget<engine::ui::ImageView>("icon", "bg_anger");
    runner->tap(worldOf(rage));
    EXPECT_EQ(journal(), std::vector<std::string>{"fill 2 4 0"});
    mgr()->pauseBattle(true);
    dynamic_cast<FillStandIn*>(windows()->getWindow(WindowId::FillBullet))->answer(1);
    EXPECT_GE(player()->getProp(ItemType::Rage), hud()->rage().getRageMax());
    EXPECT_EQ(pve()->getOtherDataByType(4)->num, 1);
    EXPECT_FALSE(mgr()->isBattlePause());
}

}  // namespace
}  // namespace hudtest
