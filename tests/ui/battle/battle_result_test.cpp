// The result screen (window 5) at the end of real battles on the stand-in battle screen: the
// count-up and what the save files hold afterwards, the loss screen, the next button's rule,
// and replaying a level with its energy fly-out.

#include "battle/effect.h"
#include "battle_windows_fixture.h"
#include "progression/guide_manager.h"
#include "ui/battle/battle_result.h"

namespace battlewin {

namespace {

using ui::window::BattleResult;

class BattleResultTest : public BattleWinTest {
protected:
    BattleResult* screen() { return static_cast<BattleResult*>(window(WindowId::BattleResult)); }
    Widget* part(const char* name) { return widget(WindowId::BattleResult, name); }
    Widget* part(const char* parent, const char* name) { return widget(WindowId::BattleResult, parent, name); }
    std::string num(const char* row) { return textOf(part(row, "num")); }

    // The levels before `level` cleared in an earlier session: their rewards are owned and
    // shown already.
    void clearedUpTo(int level) {
        PveBattleStats stats;
        for (int l = 1; l <= level; ++l) pve()->setCurLevelData(l, true, stats);
        for (const auto& t : tools()->getToolList()) t->flag = false;
        for (const auto& w : weapons()->getWeaponList()) w->flag = false;
        for (const auto& a : player()->getAllyList()) a->flag = false;
    }
    // Plays the level to a win with that many coins picked up and that share of health left,
    // until the result screen is up (after the banner).
    void winLevel(int level, int pickups, float health) {
        enterBattle(level);
        battle()->rewards().addRewardNum(pickups);
        setHeroHealth(health);
        coinsBefore = player()->getProp(ItemType::Coin);
        battle()->gameOver(true);
        ASSERT_TRUE(stepUntil([this] { return isOpen(WindowId::BattleResult); }, 600));
    }
    // Plays the level to a loss given up on the revive offer.
    void loseLevel(int level) {
        enterBattle(level);
        battle()->gameOver(false);
        ASSERT_TRUE(stepUntil([this] { return isOpen(WindowId::ReviveOffer); }, 10));
        advance(0.4);
        ASSERT_TRUE(tap(widget(WindowId::ReviveOffer, "btn_close")));
        ASSERT_TRUE(stepUntil([this] { return isOpen(WindowId::BattleResult); }, 120));
    }
    // Until the count-up has come to rest (the total reached and nothing left to add).
    void countUp() { advance(8.0); }

    int coinsBefore = 0;
};

}  // namespace

TEST_F(BattleResultTest, AWinCountsItsRowsAndTheTotalThatTheSaveFileHolds) {
    clearedUpTo(2);
    winLevel(2, 12, 0.5f);  // level 2 pays 100 coins; hp_reward_mod is 0.5
    EXPECT_TRUE(screen()->isWon());
    EXPECT_EQ(screen()->getPickupTarget(), 12);
    EXPECT_EQ(screen()->getCoinTarget(), 100);
    EXPECT_EQ(screen()->getHpCoinTarget(), 25);
    EXPECT_EQ(screen()->getTotalTarget(), 137);
    EXPECT_EQ(pictureOf(part("img_bg")), "gui/background/battle_win_bg.png");
    EXPECT_TRUE(part("light_bg")->isVisible());
    EXPECT_FALSE(part("img_cloud")->isVisible());

    // The level's coins count up in tenths of what is left, one step a frame.
    std::vector<std::string> shown;
    for (int frame = 0; frame < 400 && (shown.empty() || shown.back() != "100"); ++frame) {
        std::string now = num("reward2");
        if (part("reward2")->getScale() > 0 && (shown.empty() || shown.back() != now)) shown.push_back(now);
        step();
    }
    ASSERT_GE(shown.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 7),
              (std::vector<std::string>{"0", "10", "19", "27", "34", "40", "46"}));
    EXPECT_EQ(shown.size(), 37u);  // "0" and 36 steps
    EXPECT_EQ(num("reward1"), "12");

    countUp();
    EXPECT_EQ(num("reward3"), "25");
    EXPECT_EQ(num("reward_total"), "137");
    EXPECT_FALSE(part("reward_fen")->isVisible() && part("reward_fen")->getScale() > 0);
    EXPECT_TRUE(part("reward_total")->isVisible());
    EXPECT_TRUE(drawsText("137"));
    // What the screen counted is what was paid, and what the file holds.
    EXPECT_EQ(player()->getProp(ItemType::Coin), coinsBefore + 137);
    EXPECT_EQ(savedCoins(), coinsBefore + 137);
}

TEST_F(BattleResultTest, TheLuckySheepAddsItsShareToTheTotalOnceAndItIsPaid) {
    clearedUpTo(2);
    pve()->addOtherData(config()->storeTable.FindRow("othertype", "1"));  // "prop" 20
    pve()->getOtherDataByType(1)->num = 5;
    winLevel(2, 12, 0.5f);
    EXPECT_TRUE(part("img_sheep")->isVisible());
    countUp();
    EXPECT_EQ(screen()->getTotalTarget(), 164);
    EXPECT_EQ(num("reward_total"), "164");
    EXPECT_EQ(screen()->getSheepStep(), 1);
    EXPECT_EQ(part("img_sheep")->getChildByTag(BattleResult::kSheepTag), nullptr);  // the sheep jumped and went
    advance(2.0);
    EXPECT_EQ(num("reward_total"), "164");
    EXPECT_EQ(savedCoins(), coinsBefore + 164);
}

TEST_F(BattleResultTest, AFirstClearShowsTheNewToolOnTheBannerAndTheFilesHoldItAndItsCoins) {
    clearedUpTo(1);
    enterBattle(2);  // first clear: "1_0_120|8_3_3"
    battle()->rewards().addRewardNum(12);
    setHeroHealth(0.5f);
    coinsBefore = player()->getProp(ItemType::Coin);
    ASSERT_EQ(tools()->getToolData(3), nullptr);
    battle()->gameOver(true);
    ASSERT_TRUE(stepUntil([this] { return isOpen(WindowId::BattleOver); }, 60));
    advance(0.5);
    EXPECT_TRUE(widget(WindowId::BattleOver, "reward_icon")->isVisible());
    EXPECT_EQ(textOf(widget(WindowId::BattleOver, "reward_dec0")), "Barrel unlocked!");
    ASSERT_TRUE(stepUntil([this] { return isOpen(WindowId::BattleResult); }, 400));
    countUp();
    EXPECT_EQ(num("reward_total"), "137");

    bool barrel = false;
    for (const Json::Value& t : savedSection("data_tool_0.dat", "tools"))
        if (t["id"].asInt() == 3) barrel = t["num"].asInt() == 3;
    EXPECT_TRUE(barrel);
    EXPECT_EQ(savedCoins(), coinsBefore + 137 + 120);  // the total and the level's first-clear coins
}

TEST_F(BattleResultTest, ALossShowsTheFailScreenAGreyNextAndNothingCounted) {
    clearedUpTo(2);
    loseLevel(2);
    EXPECT_FALSE(screen()->isWon());
    EXPECT_EQ(pictureOf(part("img_bg")), "gui/background/battle_fail_bg.png");
    EXPECT_EQ(pictureOf(part("title_img")), "gui/background/battle_fail.png");
    EXPECT_TRUE(part("img_cloud")->isVisible());
    EXPECT_FALSE(part("light_bg")->isVisible());
    EXPECT_FALSE(part("reward_fen")->isVisible());
    EXPECT_TRUE(part("reward_total")->isVisible());
    EXPECT_EQ(pictureOf(part("btn_next")), "gui/icon/btn_gray.png");
    EXPECT_TRUE(part("btn_next")->isVisible());
    EXPECT_FALSE(part("btn_next")->isTouchEnabled());
    EXPECT_FALSE(part("btn_next", "icon")->isVisible());
    // Grey, it stands as large as the other two buttons, so "Next" lines up with their captions.
    EXPECT_EQ(part("btn_next")->getContentSize().width, part("btn_again")->getContentSize().width);
    EXPECT_EQ(part("btn_next")->getContentSize().height, part("btn_again")->getContentSize().height);
    advance(2.0);
    EXPECT_EQ(num("reward_total"), "0");
    EXPECT_EQ(part("title_img")->getChildrenCount(), 0u);  // no sparkles
    EXPECT_FLOAT_EQ(part("title_img")->getPositionY(), 575 - 70);
    const int energy = player()->getProp(ItemType::Energy);
    tap(part("btn_next"));
    advance(1.5);
    EXPECT_TRUE(isOpen(WindowId::BattleResult));
    EXPECT_EQ(player()->getProp(ItemType::Energy), energy);
}

TEST_F(BattleResultTest, NextIsHiddenOnTheLastMapLevelAndInARandomBattle) {
    ASSERT_EQ(BattleResult::lastLevel(), 30);
    struct Case {
        int level;
        bool next;
    };
    for (const Case& c : {Case{29, true}, Case{30, false}, Case{31, false}}) {
        SCOPED_TRACE(c.level);
        BattleState::setGameId(c.level);
        BattleState::setGameConfig(config()->gameTable.FindRowById(c.level));
        ASSERT_TRUE(manager->open<WindowId::BattleResult>(1));
        EXPECT_EQ(part("btn_next")->isVisible(), c.next);
        EXPECT_EQ(part("btn_next")->isTouchEnabled(), c.next);
        manager->close(WindowId::BattleResult);
    }
    // A random battle is known by its level's row also after the battle let its row go.
    BattleState::setGameId(32);
    BattleState::setGameConfig(nullptr);
    ASSERT_TRUE(manager->open<WindowId::BattleResult>(1));
    EXPECT_FALSE(part("btn_next")->isVisible());
}

TEST_F(BattleResultTest, AgainFliesTheLevelsEnergyOffAndStartsItWithExactlyEnough) {
    clearedUpTo(2);
    winLevel(2, 0, 1.0f);
    advance(0.5);
    player()->setProp(ItemType::Energy, 3);  // level 2 costs 3
    ASSERT_TRUE(tap(part("btn_again")));
    EXPECT_EQ(effectPlays(1016), 1);
    Widget* flyOut = window(WindowId::BattleResult)->getLayout()->getChildByTag<Widget*>(BattleResult::kFlyOutTag);
    ASSERT_NE(flyOut, nullptr);
    EXPECT_EQ(textOf(engine::ui::findWidget(flyOut, "num")), "-3");
    // Inert while it flies.
    EXPECT_TRUE(tap(part("btn_map")));
    EXPECT_TRUE(isOpen(WindowId::Battle));
    ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::BattleResult); }, 90));
    EXPECT_FALSE(isOpen(WindowId::Battle));
    EXPECT_EQ(player()->getProp(ItemType::Energy), 0);
    EXPECT_EQ(battle()->getGameId(), 2);
    EXPECT_NE(battle()->getGameConfig(), nullptr);  // the level is set up again
}

TEST_F(BattleResultTest, AgainWithTooLittleEnergyIsRefusedAndTheScreenStaysUsable) {
    clearedUpTo(2);
    winLevel(2, 0, 1.0f);
    advance(0.5);
    player()->setProp(ItemType::Energy, 2);
    ASSERT_TRUE(tap(part("btn_again")));
    EXPECT_EQ(effectPlays(1016), 0);
    EXPECT_EQ(effectPlays(1015), 1);  // the battle's refusal
    EXPECT_TRUE(isOpen(WindowId::AlertResult));
    EXPECT_TRUE(isOpen(WindowId::BattleResult));
    EXPECT_TRUE(screen()->getCanTouch());
    EXPECT_EQ(player()->getProp(ItemType::Energy), 2);
    ASSERT_TRUE(tap(part("btn_map")));
    EXPECT_FALSE(isOpen(WindowId::BattleResult));
    EXPECT_FALSE(isOpen(WindowId::Battle));
}

TEST_F(BattleResultTest, WithoutTheFlyOutsFramesTheLevelStillStarts) {
    // The energy effect's row is gone: its frames cannot be made.
    config()->effectTable.FindRowById(27)->Get("id") = TableCell("0");
    ASSERT_EQ(Effect::create(27, false), nullptr);
    clearedUpTo(2);
    winLevel(2, 0, 1.0f);
    advance(0.5);
    player()->setProp(ItemType::Energy, 10);
    ASSERT_TRUE(tap(part("btn_next")));  // level 3 costs 3
    ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::BattleResult); }, 90));
    EXPECT_EQ(player()->getProp(ItemType::Energy), 7);
    EXPECT_EQ(battle()->getGameId(), 3);
}

TEST_F(BattleResultTest, AgainAfterARandomBattleStartsAnotherWithoutAFlyOut) {
    clearedUpTo(6);  // the slot machine opens at level 5
    winLevel(31, 0, 1.0f);
    advance(0.5);
    EXPECT_FALSE(part("btn_next")->isVisible());
    const int energy = player()->getProp(ItemType::Energy);
    ASSERT_TRUE(tap(part("btn_again")));
    EXPECT_EQ(effectPlays(1016), 0);
    EXPECT_FALSE(isOpen(WindowId::BattleResult));
    EXPECT_FALSE(isOpen(WindowId::Battle));
    EXPECT_GE(battle()->getGameId(), 31);
    EXPECT_LE(battle()->getGameId(), 33);
    EXPECT_EQ(player()->getProp(ItemType::Energy), energy);  // bonus battles cost no energy
}

TEST_F(BattleResultTest, MapLeavesTheBattleAndTapsDuringThePopInDoNothing) {
    clearedUpTo(2);
    enterBattle(2);
    battle()->gameOver(true);
    ASSERT_TRUE(stepUntil([this] { return isOpen(WindowId::BattleResult); }, 600));
    EXPECT_FALSE(screen()->getCanTouch());
    EXPECT_TRUE(tap(part("btn_map")));  // two frames into the 0.32 s pop-in
    EXPECT_TRUE(isOpen(WindowId::BattleResult));
    advance(0.4);
    ASSERT_TRUE(tap(part("btn_map")));
    EXPECT_FALSE(isOpen(WindowId::BattleResult));
    EXPECT_FALSE(isOpen(WindowId::Battle));
    EXPECT_FALSE(battle()->isBattleStart());
    EXPECT_EQ(windowEvents("CLOSE 2"), 1);
    // No map was under this battle (as in a run started at a level): the map comes up.
    EXPECT_TRUE(isOpen(WindowId::MainUI));
    EXPECT_EQ(windowEvents("OPEN 0"), 1);
}

TEST_F(BattleResultTest, SparklesComeOnAWinAndGoWithTheScreen) {
    clearedUpTo(2);
    winLevel(2, 0, 1.0f);
    advance(0.6);
    EXPECT_GT(part("title_img")->getChildrenCount(), 3u);
    manager->close(WindowId::BattleResult);
    EXPECT_EQ(part("title_img")->getChildrenCount(), 0u);
    advance(0.5);
    EXPECT_EQ(part("title_img")->getChildrenCount(), 0u);
}

}  // namespace battlewin

namespace battlewin {

TEST_F(BattleResultTest, ItsThreeButtonsAreTutorialTargetsWhileItIsUp) {
    BattleState::setGameId(2);
    ASSERT_TRUE(manager->open<WindowId::BattleResult>(1));
    GuideManager* guide = GuideManager::GetSingleton();
    EXPECT_EQ(guide->getBtn(WindowId::BattleResult, 0), part("btn_map"));
    EXPECT_EQ(guide->getBtn(WindowId::BattleResult, 1), part("btn_again"));
    EXPECT_EQ(guide->getBtn(WindowId::BattleResult, 2), part("btn_next"));
    EXPECT_EQ(guide->getBtnFlag(WindowId::BattleResult, 2), 1);
    manager->close(WindowId::BattleResult);
    EXPECT_EQ(guide->getBtn(WindowId::BattleResult, 0), nullptr);
}

}  // namespace battlewin
