// The end of a battle: a win waits for the saucer's crash and the rewards on screen, then the
// closing dialogue and the banner; a loss opens the revive window; the result reaches the
// player's progress and its files; the allies of the next battle.
#include "app/game_manager.h"
#include "battle/ally.h"
#include "battle/role.h"
#include "battle/ufo.h"
#include "battle_flow_fixture.h"
#include "progression/guide_manager.h"
#include "progression/pve_manager.h"
#include "progression/weapon_manager.h"

namespace battletest {

class EndTest : public BattleFlowTest {
protected:
    static PveManager* pve() { return PveManager::GetSingleton(); }
    static int coins() { return player()->getProp(1); }
    int banners() const { return ui.count("over 1"); }

    // The player's current level (a first clear unlocks the next one), paying 100 coins and
    // nothing more on its first clear.
    static int currentLevel() {
        int level = pve()->getCurLevel();
        setCell(config()->gameTable, level, "coin", "100");
        setCell(config()->gameTable, level, "reward", "");
        setCell(config()->gameTable, level, "chat2", "");
        return level;
    }

    // The level file as it is on disk now.
    static int curLevelOnDisk() {
        PveManager fromDisk;  // reads the file and writes nothing
        return fromDisk.getCurLevel();
    }
};

// A won saucer level sends the saucer home; the banner opens only once it has crashed and no
// reward lies on the field or flies to its counter, and only once however often the win is
// declared.
TEST_F(EndTest, AWinReachesTheBannerOnlyAfterTheCrashWithNothingPending) {
    addLevel(kLevel, {{"isUFO", "1"}, {"time_UFO", "600_600"}, {"monsters", "1001_1001"}});
    ASSERT_EQ(prepareLevel(kLevel), 0);
    enterBattle(kLevel);
    mgr()->createUFO();
    battle::UFO* saucer = mgr()->getUFO();
    ASSERT_NE(saucer, nullptr);
    mgr()->startGame(layer());
    tickBattle(30);

    mgr()->ending().haveReward(true);
    mgr()->gameOver(true);
    EXPECT_TRUE(mgr()->getGameIsWin());
    EXPECT_EQ(saucer->getActionType(), battle::UFO::ACTION_HOME);
    EXPECT_FALSE(mgr()->ending().isUfoCrashed());
    int paid = coins();
    mgr()->gameOver(true);  // a second "no monster left" in the same battle
    EXPECT_EQ(coins(), paid);

    // The saucer flies home and crashes by itself; the battle goes on meanwhile.
    int crash = ticksUntil([] { return mgr()->ending().isUfoCrashed(); }, 3000);
    ASSERT_GE(crash, 1);
    EXPECT_TRUE(mgr()->isBattleStart());
    EXPECT_EQ(banners(), 0);

    // A reward on the field holds the end; then one flying to its counter.
    tickBattle(10);
    EXPECT_EQ(banners(), 0);
    mgr()->ending().haveReward(false);
    mgr()->ending().haveFlyReward(true);
    tickBattle(10);
    EXPECT_EQ(banners(), 0);
    EXPECT_EQ(eventLog.count("5"), 0);
    mgr()->ending().haveFlyReward(false);
    tickBattle();
    EXPECT_EQ(banners(), 1);
    EXPECT_FALSE(mgr()->isBattleStart());
    EXPECT_EQ(eventLog.count("5"), 1);
    EXPECT_EQ(mgr()->getGameConfig(), nullptr);

    mgr()->gameOver(true);
    mgr()->showBattleResultEnd();
    tickBattle(30);
    EXPECT_EQ(banners(), 1);
    EXPECT_EQ(eventLog.count("5"), 1);
}

// A level without a saucer goes to the banner on the first tick after the win.
TEST_F(EndTest, WithoutASaucerTheWinEndsOnTheNextTick) {
    addLevel(kLevel, {{"monsters", "1001_1001"}});
    startBattle(kLevel);
    mgr()->gameOver(true);
    EXPECT_TRUE(mgr()->ending().isUfoCrashed());
    EXPECT_EQ(banners(), 0);
    tickBattle();
    EXPECT_EQ(banners(), 1);
    EXPECT_EQ(eventLog.count("5"), 1);

    // A saucer level whose saucer was never made does not wait for it either.
    layer()->finish();
    addLevel(kLevel + 1, {{"isUFO", "1"}, {"time_UFO", "600_600"}});
    startBattle(kLevel + 1);
    mgr()->gameOver(true);
    EXPECT_TRUE(mgr()->ending().isUfoCrashed());
}

// A won battle pays the level's coins, the health bonus for the hero's health left and the
// coins picked up, unlocks the next level on a first clear and saves it; winning it again
// pays coins only; a second win declared in one battle pays nothing.
TEST_F(EndTest, AWinsCoinsFollowTheHealthLeftAndTheCoinsPickedUp) {
    setIni("hp_reward_mod", "0.5");
    int level = currentLevel();
    startBattle(level);
    battle::Role* hero = mgr()->getRole();
    ASSERT_NE(hero, nullptr);
    int maxHp = static_cast<int>(hero->getMaxHp());
    ASSERT_EQ(maxHp % 4, 0) << "a quarter of the hero's health is a whole number";
    hero->beenHit(maxHp / 4, battle::HIT_PLAIN);
    ASSERT_FLOAT_EQ(mgr()->getRoleHpPercent(), 0.75f);
    EXPECT_EQ(mgr()->rewards().addRewardNum(30), 30);

    int before = coins();
    mgr()->gameOver(true);
    EXPECT_EQ(coins() - before, 100 + 37 + 30);  // 37.5 truncated
    EXPECT_TRUE(pve()->getIsFirstWin());
    EXPECT_EQ(pve()->getCurLevel(), level + 1);
    EXPECT_EQ(curLevelOnDisk(), level + 1);

    mgr()->gameOver(true);
    EXPECT_EQ(coins() - before, 167);
    tickBattle();
    layer()->finish();

    // The same level again, at full health and with nothing picked up: coins only.
    startBattle(level);
    before = coins();
    mgr()->gameOver(true);
    EXPECT_EQ(coins() - before, 150);
    EXPECT_FALSE(pve()->getIsFirstWin());
    EXPECT_EQ(curLevelOnDisk(), level + 1);
}

// A loss records the loss (the gun file is saved, the level file is not), pauses the units
// and opens the revive window; the battle runs on until the revive window gives up.
TEST_F(EndTest, ALossOpensTheReviveWindowAndRecordsTheLoss) {
    int level = currentLevel();
    startBattle(level);
    WeaponManager* guns = WeaponManager::GetSingleton();
    guns->addWeapon(2, 1, false, false);
    guns->saveData();
    guns->getWeaponData(2)->amm += 7;  // spent or gained in battle: saved by the result
    int before = coins();
    ui.calls.clear();
    mgr()->gameOver(false);
    deliver();
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"open 7"}));
    EXPECT_EQ(eventLog.with("6"), (std::vector<std::string>{"6 1"}));
    EXPECT_FALSE(mgr()->isBattlePause());
    EXPECT_TRUE(mgr()->isBattleStart());
    EXPECT_FALSE(mgr()->getGameIsWin());
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(curLevelOnDisk(), level);
    {
        WeaponManager fromDisk;
        fromDisk.Init();
        ASSERT_NE(fromDisk.getWeaponData(2), nullptr);
        EXPECT_EQ(fromDisk.getWeaponData(2)->amm, guns->getWeaponData(2)->amm);
    }

    // The revive window gives up: the battle is over, with no banner from the battle.
    mgr()->gameOverEnd();
    deliver();
    EXPECT_FALSE(mgr()->isBattleStart());
    EXPECT_EQ(eventLog.count("5"), 1);
    tickBattle(5);
    EXPECT_EQ(banners(), 0);
}

// A revived hero can still win: the loss recorded earlier does not hold the win back.
TEST_F(EndTest, AWinAfterARevivedLossIsRecorded) {
    int level = currentLevel();
    startBattle(level);
    mgr()->gameOver(false);
    mgr()->gameOver(true);
    EXPECT_EQ(pve()->getCurLevel(), level + 1);
    tickBattle();
    EXPECT_EQ(banners(), 1);
    // Once won, a later death records no loss and opens no revive window.
    ui.calls.clear();
    mgr()->gameOver(false);
    EXPECT_TRUE(ui.calls.empty());
}

// With "show_game_over" 0 neither a win nor a loss ends the battle.
TEST_F(EndTest, WithoutShowGameOverNothingEnds) {
    setIni("show_game_over", "0");
    int level = currentLevel();
    startBattle(level);
    int before = coins();
    mgr()->gameOver(true);
    mgr()->gameOver(false);
    tickBattle(5);
    EXPECT_FALSE(mgr()->getGameIsWin());
    EXPECT_TRUE(mgr()->isBattleStart());
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(pve()->getCurLevel(), level);
    EXPECT_EQ(ui.count("open 7"), 0);
    EXPECT_EQ(banners(), 0);
}

// The closing dialogue comes before the banner, once per level: a second win of the level,
// and a level whose "chat2" is empty, go straight to the banner (the empty one counts as
// shown too); a dialogue that cannot open does not hold the banner back.
TEST_F(EndTest, TheClosingDialogueComesOncePerLevelBeforeTheBanner) {
    addLevel(kLevel, {{"monsters", "1001_1001"}, {"chat2", "chat0111_2_1|chat0112_1_0"}});
    startBattle(kLevel);
    ASSERT_TRUE(pve()->needShowChat(kLevel, 2));
    mgr()->gameOver(true);
    tickBattle();
    EXPECT_EQ(ui.count("dialogue " + std::to_string(kLevel) + " 2"), 1);
    EXPECT_EQ(banners(), 0);
    EXPECT_FALSE(pve()->needShowChat(kLevel, 2));
    ASSERT_TRUE(ui.dialogueDone);
    ui.dialogueDone();
    EXPECT_EQ(banners(), 1);
    layer()->finish();

    ui.calls.clear();
    startBattle(kLevel);
    mgr()->gameOver(true);
    tickBattle();
    EXPECT_EQ(ui.count("dialogue"), 0);
    EXPECT_EQ(banners(), 1);
    layer()->finish();

    ui.calls.clear();
    addLevel(kLevel + 1, {{"monsters", "1001_1001"}});
    startBattle(kLevel + 1);
    mgr()->gameOver(true);
    tickBattle();
    EXPECT_EQ(ui.count("dialogue"), 0);
    EXPECT_EQ(banners(), 1);
    EXPECT_FALSE(pve()->needShowChat(kLevel + 1, 2));
    layer()->finish();

    ui.calls.clear();
    ui.dialogueOpens = false;
    addLevel(kLevel + 2, {{"monsters", "1001_1001"}, {"chat2", "chat0111_2_1"}});
    startBattle(kLevel + 2);
    mgr()->gameOver(true);
    tickBattle();
    EXPECT_EQ(ui.count("dialogue"), 1);
    EXPECT_EQ(banners(), 1);
}

// When the tutorial stands at a step of kind 5 at the end of a won battle, that step is done
// before the banner opens.
TEST_F(EndTest, ATutorialStepOfKindFiveIsDoneBeforeTheBanner) {
    // What the tutorial step is when the banner opens.
    struct GuideAtBannerPort : RecordingUiPort {
        int stepAtBanner = -100;
        bool openBattleOver(int result) override {
            stepAtBanner = GuideManager::GetSingleton()->getCurGuideId();
            return RecordingUiPort::openBattleOver(result);
        }
    } port;
    UiPort::install(&port);
    GuideManager* guide = GuideManager::GetSingleton();
    player()->setGuide(2, true);
    guide->Init();
    while (guide->getGuideType() != 5 && guide->getCurGuideId() > 0 && guide->getCurGuideId() < 6) guide->dealGuideDone();
    ASSERT_EQ(guide->getGuideType(), 5);
    int step = guide->getCurGuideId();

    addLevel(kLevel, {{"monsters", "1001_1001"}});
    startBattle(kLevel);
    mgr()->gameOver(true);
    tickBattle();
    EXPECT_EQ(port.count("over 1"), 1);
    EXPECT_NE(port.stepAtBanner, step);
    EXPECT_EQ(port.stepAtBanner, guide->getCurGuideId());
    EXPECT_EQ(player()->getGuide(), guide->getCurGuideId());
    UiPort::install(&ui);
}

// The allies of a battle: every equipped ally of kind 1, at its "birthpos" with the height
// scaled; an unequipped one, or one of another kind (the rage ally), stays home.
TEST_F(EndTest, TheEquippedFightingAlliesJoinTheBattle) {
    player()->addAlly(2001, 1, false, false);
    player()->addAlly(2003, 1, false, false);
    player()->useAlly(2001, true);
    player()->useAlly(2003, false);
    ASSERT_NE(player()->getAllyData(2000), nullptr);  // the rage ally, owned and of kind 3
    player()->useAlly(2000, true);
    addLevel(kLevel, {{"monsters", "1001_1001"}});
    startBattle(kLevel);
    ASSERT_EQ(mgr()->getAllies().size(), 1u);
    battle::Ally* ally = mgr()->getAllies().at(0);
    EXPECT_EQ(ally->getId(), 2001);
    float scale = GameManager::GetSingleton()->getGameHeightScale();
    EXPECT_FLOAT_EQ(ally->getPos().x, 140.0f);
    EXPECT_FLOAT_EQ(ally->getPos().y, 480.0f * scale);
    layer()->finish();
    EXPECT_TRUE(mgr()->getAllies().empty());
}

}  // namespace battletest
