// Whole battles on the headless runner: a level set up from its row plays from its first wave
// to a win or a loss, with the HUD's part (declaring the win when the progress reaches 0,
// the loss when the hero dies) played by the test.
#include "battle/role.h"
#include "battle_flow_fixture.h"
#include "progression/pve_manager.h"

namespace battletest {

class PlayTest : public BattleFlowTest {
protected:
    // What the HUD does with the battle's events: the win once the progress reaches 0 (once,
    // however many reports say so), the loss when the hero dies.
    void playHud() {
        const std::vector<std::string> progress = eventLog.with("26");
        if (!winDeclared && !progress.empty() && std::stoi(progress.back().substr(3)) <= 0) {
            winDeclared = true;
            mgr()->gameOver(true);
        }
        if (!lossDeclared && eventLog.count("24") > 0) {
            lossDeclared = true;
            mgr()->gameOver(false);
        }
    }
    bool winDeclared = false;
    bool lossDeclared = false;
};

// The first level: both waves come, every monster shot as soon as it is on the field dies and
// goes back to the pool; the last death reports 0 and the win pays the level, unlocks the
// next one and saves it, then the banner opens.
TEST_F(PlayTest, TheFirstLevelPlaysFromItsFirstWaveToAWin) {
    ScriptedDraws draws({});
    PveManager* pve = PveManager::GetSingleton();
    ASSERT_EQ(pve->getCurLevel(), 1);
    int coins = player()->getProp(1);
    startBattle(1);
    ASSERT_FALSE(mgr()->isGuideBattle());
    ASSERT_EQ(mgr()->getMonsterTotal(), 6);

    int ticks = 0;
    for (; ticks < 6000 && ui.count("over 1") == 0; ++ticks) {
        for (battle::Monster* m : mgr()->getMonsters())
            if (!m->isDead()) kill(m);
        tickBattle();
        playHud();
    }
    EXPECT_EQ(ui.count("over 1"), 1);
    EXPECT_EQ(mgr()->getKillNum(), 6);
    EXPECT_EQ(mgr()->spawning().getWaveIndex(), 1);  // the last wave, all out
    EXPECT_EQ(mgr()->spawning().getWaveMonsterIndex(), 3);
    EXPECT_EQ(eventLog.with("26").back(), "26 0");
    EXPECT_EQ(eventLog.count("5"), 1);
    EXPECT_FALSE(mgr()->isBattleStart());

    // Level 1 pays 90 coins, 45 for full health and its first-clear reward of 100 coins.
    EXPECT_EQ(player()->getProp(1) - coins, 90 + 45 + 100);
    EXPECT_TRUE(pve->getIsFirstWin());
    PveManager fromDisk;
    EXPECT_EQ(fromDisk.getCurLevel(), 2);

    // Some more ticks: nothing more happens, and the six dead have finished dying and wait
    // in the pool.
    tickBattle(180);
    playHud();
    EXPECT_EQ(ui.count("over 1"), 1);
    EXPECT_EQ(eventLog.count("5"), 1);
    EXPECT_TRUE(mgr()->getMonsters().empty());
    EXPECT_EQ(mgr()->getMonsterPool().size(), 6u);
}

// A monster whose avatar has no row is never made: the level goes on without it, so killing
// the others reports 0 and the battle is won.
TEST_F(PlayTest, AMonsterThatCannotBeMadeDoesNotHoldTheWinBack) {
    ScriptedDraws draws({});
    addRow(config()->monsterTable, {{"id", "9103"}, {"avatar", "9193"}, {"skill", "1"}, {"bodysize", "1"}}, true);
    config()->gameTable.FindRowById(1)->Get("monsters") = TableCell("1001_9103_1001|9103|1001_9103");
    startBattle(1);
    ASSERT_EQ(mgr()->getMonsterTotal(), 3);

    for (int ticks = 0; ticks < 6000 && ui.count("over 1") == 0; ++ticks) {
        for (battle::Monster* m : mgr()->getMonsters())
            if (!m->isDead()) kill(m);
        tickBattle();
        playHud();
    }
    EXPECT_EQ(ui.count("over 1"), 1);
    EXPECT_EQ(mgr()->getKillNum(), 3);
    EXPECT_EQ(eventLog.with("26").back(), "26 0");
}

// Left alone, the monsters reach the boat and beat the hero: the loss opens the revive window,
// records nothing on the level, and giving up ends the battle.
TEST_F(PlayTest, LeftAloneTheMonstersBeatTheHero) {
    ScriptedDraws draws({});
    addLevel(kLevel, {{"monsters", "1001_1001_1001_1009_1009"}, {"hp", "120"}});
    startBattle(kLevel);
    ASSERT_NE(mgr()->getRole(), nullptr);
    int ticks = ticksUntil(
        [&] {
            playHud();
            return lossDeclared;
        },
        60 * 300);
    ASSERT_GE(ticks, 1) << "the hero outlived five minutes of monsters";
    deliver();
    EXPECT_EQ(ui.count("open 7"), 1);
    EXPECT_EQ(eventLog.with("6").back(), "6 1");
    EXPECT_EQ(mgr()->getRole()->getHp(), 0);
    EXPECT_EQ(PveManager::GetSingleton()->getCurLevel(), 1);

    mgr()->gameOverEnd();  // the revive window gives up
    deliver();
    EXPECT_EQ(eventLog.count("5"), 1);
    EXPECT_FALSE(mgr()->isBattleStart());
    EXPECT_EQ(ui.count("over 1"), 0);
}

}  // namespace battletest
