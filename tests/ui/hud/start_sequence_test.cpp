// The start of a level on the HUD: the description, the dialogue, the bridge, the tick and the
// battle start; replays, missing windows, slot-machine battles, saucer and boss levels; and
// what leaving the HUD leaves behind.
#include <algorithm>

#include "engine/director/director.h"
#include "engine/ui/image_view.h"
#include "hud_fixture.h"

namespace hudtest {
namespace {

constexpr int kFirstLevel = 1;   // deck, a new monster (1001) and an opening dialogue
constexpr int kNoDeckLevel = 3;  // no deck

bool has(const std::string& line) {
    return std::find(journal().begin(), journal().end(), line) != journal().end();
}

TEST_F(HudTest, AFirstLevelGoesDescriptionDialogueBridgeTickStart) {
    withDescription();
    withDialogue();
    ASSERT_TRUE(openLevel(kFirstLevel));
    EXPECT_EQ(plays(1011), 1);
    EXPECT_FALSE(hud()->isTicking());

    // The title's short wait, then the new monster's description.
    const double opened = runner->elapsed();
    // The 60 is a limit in ticks, not a wait: stepUntil returns as soon as the line is there,
    // which is what lets the elapsed time below be checked so closely.
    ASSERT_TRUE(stepUntil([] { return has("des 13 1001"); }, 60));
    EXPECT_NEAR(runner->elapsed() - opened, 0.2, 0.02);
    // needShowNewMonster gives the monster that is still due, 1001 before the window opens, and 0
    // once nothing is due.
    EXPECT_EQ(pve()->needShowNewMonster(kFirstLevel), 0) << "recorded once it is up";
    EXPECT_FALSE(has("chat 1 1")) << "the dialogue waits for the description to close";

    // Its close brings the opening dialogue; its end brings the bridge.
    windows()->close(WindowId::Description);
    // No step comes between the close and this check, so the dialogue has to open inside the close
    // itself.
    EXPECT_TRUE(has("chat 1 1"));
    EXPECT_FALSE(pve()->needShowChat(kFirstLevel, 1));
    step(30);
    EXPECT_FALSE(hud()->isTicking()) << "nothing moves while the dialogue is up";
    ChatStandIn::instance()->finish();
    EXPECT_EQ(plays(1004), 1) << "the battle-start sound of a level with a deck";

    // Measured from the end of the dialogue, so the time the two windows stood open is left out.
    const double bridgeDown = runner->elapsed();
    ASSERT_TRUE(stepUntil([] { return hud()->isTicking(); }, 90));
    EXPECT_NEAR(runner->elapsed() - bridgeDown, 1.0, 0.04);
    step();
    EXPECT_TRUE(mgr()->isBattleStart()) << "no saucer and no boss: the waves start with the tick";
    // Compares the whole journal, so a window opened twice or in the other order fails too.
    EXPECT_EQ(journal(), (std::vector<std::string>{"des 13 1001", "chat 1 1"}));
}

TEST_F(HudTest, AReplaySkipsTheDescriptionAndTheDialogue) {
    withDescription();
    withDialogue();
    ASSERT_TRUE(openLevel(kFirstLevel));
    ASSERT_TRUE(stepUntil([] { return has("des 13 1001"); }, 60));
    windows()->close(WindowId::Description);
    ChatStandIn::instance()->finish();
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 120));
    windows()->close(WindowId::Battle);
    journal().clear();

    ASSERT_TRUE(openLevel(kFirstLevel));
    const double opened = runner->elapsed();
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 120));
    // The 1.2 s are the 0.2 s before the first window and the 1.0 s of the bridge, both measured
    // in the first test.
    EXPECT_NEAR(runner->elapsed() - opened, 1.2, 0.06) << "the title's wait and the bridge only";
    EXPECT_TRUE(journal().empty());
}

TEST_F(HudTest, WindowsThatDoNotOpenAreNotWaitedForAndStayDue) {
    // No description and no dialogue window exist.
    ASSERT_TRUE(openLevel(kFirstLevel));
    const double opened = runner->elapsed();
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 120));
    EXPECT_NEAR(runner->elapsed() - opened, 1.2, 0.06);
    // Both stay due because a window is recorded only after it has opened; the two log lines are
    // one for each.
    EXPECT_EQ(pve()->needShowNewMonster(kFirstLevel), 1001) << "the player still gets the description later";
    EXPECT_TRUE(pve()->needShowChat(kFirstLevel, 1));
    EXPECT_EQ(logCount("did not open"), 2);
}

TEST_F(HudTest, ADueDialogueWithoutLinesOpensNothingAndIsRecorded) {
    withDialogue();
    setCell(config()->gameTable, kPlainLevel, "chat1", "");
    ASSERT_TRUE(pve()->needShowChat(kPlainLevel, 1));
    ASSERT_TRUE(openLevel(kPlainLevel));
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 120));
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(pve()->needShowChat(kPlainLevel, 1));
}

TEST_F(HudTest, ALevelWithoutADeckStillTakesTheBridgeSecond) {
    ASSERT_TRUE(openLevel(kNoDeckLevel));
    const double opened = runner->elapsed();
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 120));
    EXPECT_NEAR(runner->elapsed() - opened, 1.2, 0.06);
    EXPECT_EQ(plays(1004), 0);
    auto* bridge = engine::ui::findWidget(hud()->getLayout(), "img_brige");
    ASSERT_TRUE(bridge);
    EXPECT_FALSE(bridge->isVisible());
    EXPECT_FALSE(engine::ui::findWidget(hud()->getLayout(), "img_rightboat")->isVisible());
}

TEST_F(HudTest, ASlotMachineBattleWaitsForTheSlotMachineOnce) {
    // The lent gun is built by hand with its table row, and the list takes ownership by the move,
    // so lent must not be used afterwards.
    auto lent = std::make_unique<WeaponData>();
    lent->id = 3;
    lent->level = 1;
    lent->amm = 30;
    lent->isUse = true;
    lent->weaponRow = config()->weaponTable.FindRowById(3);
    pve()->getLotteryWeapons().push_back(std::move(lent));

    ASSERT_TRUE(openLevel(kSlotLevel));
    // Three seconds is well past the 1.2 s an ordinary start takes, so only the machine can be
    // holding the battle.
    advance(3.0);
    EXPECT_FALSE(mgr()->isBattleStart());
    EXPECT_FALSE(hud()->isTicking());
    EXPECT_TRUE(hud()->guns().getGunButtons().empty()) << "the battle's guns are known only when the machine ends";

    ASSERT_TRUE(events()->PushEvent(GameEvent::SlotMachineDone));
    step();
    ASSERT_EQ(hud()->guns().getGunButtons().size(), 1u) << "the lent gun";
    EXPECT_EQ(static_cast<WeaponData*>(hud()->guns().getGunButtons().at(0)->getUserData())->id, 3);
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 120));

    ASSERT_TRUE(events()->PushEvent(GameEvent::SlotMachineDone));
    step();
    EXPECT_EQ(hud()->guns().getGunButtons().size(), 1u) << "a second end changes nothing";
}

TEST_F(HudTest, ASaucerLevelStartsWhenTheSaucerHasLeft) {
    ASSERT_TRUE(openLevel(kSaucerLevel));
    // The tick already runs while the saucer is on the field, so ticking and battle start are
    // separate states here. The order is tick, goods taken, saucer gone, waves.
    ASSERT_TRUE(stepUntil([] { return hud()->isTicking(); }, 120));
    ASSERT_NE(mgr()->getUFO(), nullptr) << "the saucer flies in after the bridge";
    ASSERT_TRUE(stepUntil([] { return pve()->isGoodsTaken(); }, 1200));
    EXPECT_FALSE(mgr()->isBattleStart()) << "the waves wait for the saucer to leave";
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 1200));
}

TEST_F(HudTest, LeavingMidTheftGivesTheGoodsBack) {
    ToolData* bomb = tools()->getToolData(1);
    ASSERT_TRUE(bomb);
    bomb->num = 7;
    // The data is written out before the theft and compared after the close, so a change in any
    // saved gun or tool shows, not just the bomb's count.
    const std::string gunsBefore = guns()->writeData();
    const std::string toolsBefore = tools()->writeData();

    ASSERT_TRUE(openLevel(kSaucerLevel));
    ASSERT_TRUE(stepUntil([] { return pve()->isGoodsTaken(); }, 1500));
    EXPECT_EQ(bomb->num, 0) << "the saucer has the tools";
    // The quit path: every window goes at once, then the files are saved.
    windows()->closeAll();
    EXPECT_FALSE(pve()->isGoodsTaken());
    EXPECT_EQ(bomb->num, 7);
    EXPECT_EQ(guns()->writeData(), gunsBefore);
    EXPECT_EQ(tools()->writeData(), toolsBefore);
}

TEST_F(HudTest, TheBossSignStartsTheBattleAfterTwoAndAHalfSeconds) {
    ASSERT_TRUE(openLevel(kBossLevel));
    auto* pause = engine::ui::findWidget(hud()->getLayout(), "btn_pause");
    ASSERT_TRUE(stepUntil([] { return hud()->isTicking(); }, 120));
    // The sign comes up with the tick, so its 2.5 s run from here. Pause is off until the battle
    // starts, and the sign is then parked at (-1000, -1000), off the screen.
    const double signShown = runner->elapsed();
    auto* sign = engine::ui::findWidget(hud()->getLayout(), "img_boss");
    EXPECT_GT(sign->getPositionX(), 0.0f) << "the sign stands in the middle";
    EXPECT_FALSE(pause->isTouchEnabled());
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 300));
    EXPECT_NEAR(runner->elapsed() - signShown, 2.5, 0.04);
    EXPECT_TRUE(pause->isTouchEnabled());
    EXPECT_EQ(sign->getPosition(), Vec2(-1000, -1000));
}

TEST_F(HudTest, TheBattleScreenOpensOnlyForALevelWithARow) {
    EXPECT_FALSE(windows()->open(WindowId::Battle)) << "no level, no battle";
    EXPECT_FALSE(windows()->open(WindowId::Battle, 9999)) << "no row in game.txt";
    EXPECT_FALSE(windows()->isOpen(WindowId::Battle));
    EXPECT_EQ(layer()->getParent(), nullptr);
    EXPECT_EQ(logCount("level 9999 has no row"), 1);
    EXPECT_TRUE(windows()->open<WindowId::Battle>(kPlainLevel))
        << "the loading screen's open, checked when it compiles";
}

TEST_F(HudTest, LeavingLeavesNoListNoTickNoHandler) {
    // Counted before the level opens, so equality after the close shows that the HUD took its
    // listeners with it.
    const std::size_t listenersBefore = EventCenter::GetSingleton()->targetCount();
    ASSERT_TRUE(openLevel(kPlainLevel));
    ASSERT_TRUE(stepUntil([] { return mgr()->isBattleStart(); }, 120));
    advance(2.0);
    // The lists must hold something first, or finding them empty after the close would prove
    // nothing.
    ASSERT_FALSE(hud()->guns().getGunButtons().empty());
    ASSERT_FALSE(hud()->guns().getClipIcons().empty());
    ASSERT_TRUE(hud()->isTicking());

    windows()->close(WindowId::Battle);
    EXPECT_FALSE(hud()->isTicking());
    EXPECT_TRUE(hud()->guns().getGunButtons().empty());
    EXPECT_TRUE(hud()->tools().getToolButtons().empty());
    EXPECT_TRUE(hud()->guns().getClipIcons().empty());
    EXPECT_TRUE(hud()->drops().getDropIcons().empty());
    EXPECT_TRUE(hud()->box().getBoxIcons().empty());
    EXPECT_EQ(hud()->guns().getCurrentGunButton(), nullptr);
    EXPECT_EQ(EventCenter::GetSingleton()->targetCount(), listenersBefore);
    // Events only the HUD hears now have no handler at all.
    EXPECT_FALSE(events()->PushEvent(GameEvent::ScreenShake, 1.0f));
    EXPECT_FALSE(events()->PushEvent(GameEvent::SlotMachineDone));
    EXPECT_EQ(layer()->getParent(), nullptr);
    EXPECT_EQ(layer()->getChildrenCount(), 0u);
    EXPECT_FALSE(mgr()->isBattleStart());
    ASSERT_NE(engine::audio::recorder(), nullptr);
    // The menu music has to be the very last audio call, so nothing else may play after it during
    // the close. The reference points into the recorder's list and is read before time moves on.
    const auto& last = engine::audio::recorder()->calls().back();
    EXPECT_EQ(last.op, "playMusic");
    EXPECT_EQ(last.path, config()->soundTable.FindRowById(1001)->Get("path").str())
        << "the menu music again";
    EXPECT_TRUE(last.loop);
    step(10);  // nothing ticks into what went
}

TEST_F(HudTest, TheBattleMusicStartsFourSecondsInUnlessTheHudWentFirst) {
    ASSERT_TRUE(openLevel(kPlainLevel));
    // Checks at 3.9 s and then 4.1 s bracket the start at 4 s.
    advance(3.9);
    EXPECT_EQ(plays(1002, "playMusic"), 0);
    advance(0.2);
    EXPECT_EQ(plays(1002, "playMusic"), 1);
    windows()->close(WindowId::Battle);

    ASSERT_TRUE(openLevel(kPlainLevel));
    // With 2.0 s open and 3.0 s closed, the 4 s mark passes while the HUD is gone. The count
    // covers the whole test, so it stays at the 1 from the first opening.
    advance(2.0);
    windows()->close(WindowId::Battle);
    advance(3.0);
    EXPECT_EQ(plays(1002, "playMusic"), 1) << "closed within 4 s: the music never starts";
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

TEST_F(HudTest, ALayoutWithoutAWidgetTheScreenNeedsGivesNoScreen) {
    // The folder with the broken layout has to be on the search path before the open, which is
    // when the widget is missed. At least one log line is asked for, as each try names the widget
    // again.
    engine::files::setSearchPaths({dir.path(), std::string(ZAVEL_SOURCE_DIR) + "/tests/ui/hud/fixtures_broken",
                                   std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    EXPECT_FALSE(windows()->open(WindowId::Battle, kPlainLevel));
    EXPECT_GE(logCount("layout gui/Battle.json: no widget \"btn_pause\""), 1) << "named, once per try";
    EXPECT_EQ(layer()->getParent(), nullptr);
}

}  // namespace
}  // namespace hudtest
