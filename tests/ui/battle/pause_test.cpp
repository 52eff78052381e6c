// The pause menu and settings panel (window 16): pausing and resuming a battle, the two
// layouts, the music and sound switches, retry with its energy check, and map.

#include "battle/effect.h"
#include "battle_windows_fixture.h"
#include "services/sound_manager.h"
#include "ui/battle/pause.h"

namespace battlewin {

namespace {

using ui::window::Pause;

// Drives the pause window through taps on named widgets and checks what the player and the rest of
// the game would notice: visible parts, battle events, sounds, energy and open windows. A test
// that needs a battle calls enterBattle first, then opens the window with true; false opens the
// same window as settings. The widget helpers look their target up again on each call and give
// null once the window is closed, so a part has to be fetched while the menu is open.
class PauseTest : public BattleWinTest {
protected:
    Pause* menu() { return static_cast<Pause*>(window(WindowId::Pause)); }
    Widget* part(const char* name) { return widget(WindowId::Pause, name); }
    Widget* cross(const char* button) { return widget(WindowId::Pause, button, "img_cha"); }
    bool open(bool inBattle) { return manager->open<WindowId::Pause>(inBattle); }
    // Opened and past its pop-in.
    void openReady(bool inBattle) {
        // A failed ASSERT returns from this helper only: the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(open(inBattle));
        advance(0.4);
        // The wait has to outlast the pop-in, because taps made before the menu accepts touches
        // are swallowed without effect.
        ASSERT_TRUE(menu()->getCanTouch());
    }
};

}  // namespace

TEST_F(PauseTest, InABattleItPausesItAndContinueResumesIt) {
    enterBattle(2);
    openReady(true);
    EXPECT_TRUE(battle()->isBattlePause());
    EXPECT_EQ(battleEvents.count("6 1"), 1);
    for (const char* name : {"btn_map", "btn_retry", "btn_continue", "btn_music", "btn_sound", "line"})
        EXPECT_TRUE(part(name)->isVisible()) << name;
    EXPECT_EQ(part("bg")->getContentSize(), engine::Size(550, 400));
    EXPECT_EQ(textOf(widget(WindowId::Pause, "title_bg", "title")), "Paused");
    EXPECT_EQ(textOf(widget(WindowId::Pause, "btn_retry", "name")), "Retry");
    EXPECT_EQ(pictureOf(part("btn_retry")), "gui/icon/iconbg_yellow.png");
    EXPECT_TRUE(drawsText("Continue"));

    ASSERT_TRUE(tap(part("btn_continue")));
    EXPECT_FALSE(isOpen(WindowId::Pause));
    EXPECT_FALSE(battle()->isBattlePause());
    // The pause flag changes at once, but the event needs a frame of the game loop to be
    // delivered, so the log is read after one more step.
    step();
    // Comparing the whole log, not a count, also proves that no second pause and no battle-over or
    // revive event slipped in.
    EXPECT_EQ(battleEvents.seen, (std::vector<std::string>{"6 1", "6 0"}));
    EXPECT_TRUE(isOpen(WindowId::Battle));
}

TEST_F(PauseTest, AsSettingsItShowsTheTwoSwitchesOnAShortPanelAndTouchesNoBattle) {
    openReady(false);
    EXPECT_EQ(textOf(widget(WindowId::Pause, "title_bg", "title")), "Settings");
    EXPECT_TRUE(part("btn_music")->isVisible());
    EXPECT_TRUE(part("btn_sound")->isVisible());
    for (const char* name : {"btn_map", "btn_retry", "btn_continue", "line"}) {
        EXPECT_FALSE(part(name)->isVisible()) << name;
        // Being invisible is not enough: a hidden button that still took touches would swallow
        // taps meant for the panel.
        EXPECT_FALSE(part(name)->canTakeTouchAt(part(name)->getWorldPosition())) << name;
    }
    EXPECT_EQ(part("bg")->getContentSize(), engine::Size(550, 300));
    // Where retry stood, a tap is a tap on the panel.
    tap(part("btn_retry")->getWorldPosition());
    EXPECT_TRUE(isOpen(WindowId::Pause));
    tap(Vec2(40, 40));  // the background
    EXPECT_FALSE(isOpen(WindowId::Pause));
    // Gives a late event its frame, so that the empty log means none was sent.
    step();
    EXPECT_TRUE(battleEvents.seen.empty());
    EXPECT_FALSE(battle()->isBattlePause());
}

TEST_F(PauseTest, InASlotBattleRetryIsGreyAndDoesNothingWhileMapAndContinueWork) {
    PveManager* levels = pve();
    PveBattleStats stats;
    for (int l = 1; l <= 6; ++l) levels->setCurLevelData(l, true, stats);
    enterBattle(31);
    openReady(true);
    EXPECT_EQ(pictureOf(part("btn_retry")), "gui/icon/iconbg_gray.png");
    // Read after enterBattle, which sets the energy to 1000 before preparing the level. Retry
    // therefore can't be refused here for lack of energy, only for the kind of level.
    const int energy = player()->getProp(ItemType::Energy);
    ASSERT_TRUE(tap(part("btn_retry")));
    // Longer than an accepted retry takes (under 1.1 seconds in the retry test below), so a retry
    // that was merely delayed would show up here.
    advance(1.5);
    EXPECT_TRUE(isOpen(WindowId::Pause));
    EXPECT_EQ(player()->getProp(ItemType::Energy), energy);
    EXPECT_EQ(effectPlays(1016), 0);
    ASSERT_TRUE(tap(part("btn_continue")));
    EXPECT_FALSE(isOpen(WindowId::Pause));
    openReady(true);
    ASSERT_TRUE(tap(part("btn_map")));
    EXPECT_FALSE(isOpen(WindowId::Pause));
    EXPECT_FALSE(isOpen(WindowId::Battle));
    EXPECT_FALSE(battle()->isBattleStart());
}

TEST_F(PauseTest, TapsDuringThePopInDoNothingAndTheBackgroundClosesItSilently) {
    enterBattle(2);
    ASSERT_TRUE(open(true));
    advance(0.1);
    EXPECT_TRUE(tap(part("btn_continue")));
    EXPECT_TRUE(tap(Vec2(40, 40)));
    EXPECT_TRUE(isOpen(WindowId::Pause));
    // Together with the 0.1 above this makes the 0.4 seconds that openReady waits, so the same
    // background tap now counts.
    advance(0.3);
    const int clicks = effectPlays(1003);
    ASSERT_TRUE(tap(Vec2(40, 40)));
    EXPECT_FALSE(isOpen(WindowId::Pause));
    EXPECT_EQ(effectPlays(1003), clicks);
    EXPECT_FALSE(battle()->isBattlePause());
}

TEST_F(PauseTest, TheSwitchesReachTheGameAndTheSoundManagerAndShowTheirCross) {
    GameManager* game = GameManager::GetSingleton();
    // Music has to be playing first, so that the switch has something to pause and resume in the
    // recorded audio calls.
    SoundManager::GetSingleton()->playMusicById(1001, true);
    openReady(false);
    EXPECT_FALSE(cross("btn_music")->isVisible());
    EXPECT_FALSE(cross("btn_sound")->isVisible());

    ASSERT_TRUE(tap(part("btn_music")));
    EXPECT_FALSE(game->isMusic());
    EXPECT_FALSE(SoundManager::GetSingleton()->musicOn());
    EXPECT_TRUE(cross("btn_music")->isVisible());
    EXPECT_EQ(audioCalls("pauseMusic"), 1);
    ASSERT_TRUE(tap(part("btn_music")));
    EXPECT_TRUE(game->isMusic());
    EXPECT_FALSE(cross("btn_music")->isVisible());
    EXPECT_EQ(audioCalls("resumeMusic"), 1);

    // The baseline is taken after the two music taps. Switching sound off adds one click, the next
    // two music taps add none, so the total must be clicks + 1. Two music taps also leave the
    // music switched on again.
    const int clicks = effectPlays(1003);
    ASSERT_TRUE(tap(part("btn_sound")));  // clicks: sound was still on when pressed
    EXPECT_FALSE(game->isSound());
    EXPECT_FALSE(SoundManager::GetSingleton()->soundOn());
    EXPECT_TRUE(cross("btn_sound")->isVisible());
    ASSERT_TRUE(tap(part("btn_music")));  // silent now
    ASSERT_TRUE(tap(part("btn_music")));
    EXPECT_EQ(effectPlays(1003), clicks + 1);
    ASSERT_TRUE(tap(part("btn_sound")));
    EXPECT_TRUE(game->isSound());
    EXPECT_FALSE(cross("btn_sound")->isVisible());

    // Reopened, the crosses tell the switches as they are.
    game->setMusic(false);
    // The music was switched off past the menu, so the cross seen after reopening can only come
    // from the game's state at opening, not from a tap.
    manager->close(WindowId::Pause);
    ASSERT_TRUE(open(false));
    EXPECT_TRUE(cross("btn_music")->isVisible());
    EXPECT_FALSE(cross("btn_sound")->isVisible());
}

TEST_F(PauseTest, RetryWithExactlyTheLevelsEnergyFliesItOffAndStartsTheLevelAgain) {
    enterBattle(2);
    // Must follow enterBattle, which would overwrite it with 1000. 3 - 3 leaves 0, the lowest
    // energy at which retry is still accepted.
    player()->setProp(ItemType::Energy, 3);  // level 2 costs 3
    pve()->takeAllThings();                  // the saucer has the goods
    openReady(true);
    ASSERT_TRUE(tap(part("btn_retry")));
    EXPECT_EQ(effectPlays(1016), 1);
    Widget* flyOut = window(WindowId::Pause)->getLayout()->getChildByTag<Widget*>(Pause::kFlyOutTag);
    ASSERT_NE(flyOut, nullptr);
    EXPECT_EQ(textOf(engine::ui::findWidget(flyOut, "num")), "-3");
    // While it flies every button and the background are inert, and the goods stay taken.
    EXPECT_TRUE(tap(part("btn_continue")));
    EXPECT_TRUE(tap(Vec2(40, 40)));
    EXPECT_TRUE(isOpen(WindowId::Pause));
    EXPECT_TRUE(pve()->isGoodsTaken());

    // secondsUntil gives -1 if the menu is still open after 120 frames, which fails the lower
    // bound below. The clock starts after the two inert taps, so the measured time is slightly
    // shorter than the whole flight.
    const double took = secondsUntil([this] { return !isOpen(WindowId::Pause); }, 120);
    EXPECT_GT(took, 0.8);
    EXPECT_LT(took, 1.1);
    EXPECT_FALSE(isOpen(WindowId::Battle));
    EXPECT_FALSE(pve()->isGoodsTaken());  // given back as the new battle starts
    EXPECT_EQ(player()->getProp(ItemType::Energy), 0);
    EXPECT_EQ(battle()->getGameId(), 2);
    EXPECT_NE(battle()->getGameConfig(), nullptr);
}

TEST_F(PauseTest, RetryWithOneEnergyTooFewIsRefusedAtOnceAndLeavesTheBattleAsItWas) {
    enterBattle(2);
    // One below the cost of 3: the other side of the boundary from the test above.
    player()->setProp(ItemType::Energy, 2);
    pve()->takeAllThings();
    openReady(true);
    ASSERT_TRUE(tap(part("btn_retry")));
    EXPECT_EQ(effectPlays(1016), 0);
    EXPECT_EQ(effectPlays(1015), 1);
    EXPECT_TRUE(isOpen(WindowId::AlertResult));
    EXPECT_EQ(window(WindowId::Pause)->getLayout()->getChildByTag(Pause::kFlyOutTag), nullptr);
    EXPECT_TRUE(menu()->getCanTouch());
    EXPECT_TRUE(pve()->isGoodsTaken());  // the running battle keeps its loss to the saucer
    EXPECT_TRUE(isOpen(WindowId::Battle));
    EXPECT_TRUE(battle()->isBattleStart());
    ASSERT_TRUE(tap(part("btn_continue")));
    EXPECT_FALSE(isOpen(WindowId::Pause));
    EXPECT_FALSE(battle()->isBattlePause());
}

TEST_F(PauseTest, WithoutTheFlyOutsFramesRetryStillRunsAndStartsTheLevel) {
    // Changing the id hides the row from lookups by 27, so the effect can't be created, as the
    // next line confirms. Retry must not depend on the fly-out to finish.
    config()->effectTable.FindRowById(27)->Get("id") = TableCell("0");
    ASSERT_EQ(Effect::create(27, false), nullptr);
    enterBattle(2);
    player()->setProp(ItemType::Energy, 5);
    openReady(true);
    ASSERT_TRUE(tap(part("btn_retry")));
    ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::Pause); }, 120));
    // 5 - 3 = 2: the level is paid for once even with nothing flying.
    EXPECT_EQ(player()->getProp(ItemType::Energy), 2);
    EXPECT_EQ(battle()->getGameId(), 2);
    // The next opening works as ever.
    openReady(false);
    EXPECT_TRUE(menu()->getCanTouch());
}

TEST_F(PauseTest, MapGivesTheGoodsBackAndLeavesTheBattle) {
    enterBattle(2);
    pve()->takeAllThings();
    openReady(true);
    // By now the log holds at least the openings of windows 2 and 16, and this tap adds three
    // entries, so reading the last three below stays in range.
    ASSERT_TRUE(tap(part("btn_map")));
    EXPECT_FALSE(pve()->isGoodsTaken());
    EXPECT_FALSE(isOpen(WindowId::Pause));
    EXPECT_FALSE(isOpen(WindowId::Battle));
    EXPECT_FALSE(battle()->isBattleStart());
    // A battle started with no map under it (from the command line) brings the map up.
    EXPECT_EQ(std::vector<std::string>(windowLog.end() - 3, windowLog.end()),
              (std::vector<std::string>{"CLOSE 2", "CLOSE 16", "OPEN 0"}));
    EXPECT_TRUE(isOpen(WindowId::MainUI));
}

// Entered from the map, the battle leaves to the same map: it is not opened a second time.
TEST_F(PauseTest, MapFromABattleEnteredFromTheMapKeepsThatMap) {
    // Opened before the battle and already logged, so the count of 1 at the end is this opening; a
    // second one on leaving would make it 2.
    ASSERT_TRUE(manager->open(WindowId::MainUI));
    enterBattle(2);
    openReady(true);
    ASSERT_TRUE(tap(part("btn_map")));
    EXPECT_TRUE(isOpen(WindowId::MainUI));
    EXPECT_FALSE(isOpen(WindowId::Battle));
    EXPECT_EQ(windowEvents("OPEN 0"), 1);
}

}  // namespace battlewin
