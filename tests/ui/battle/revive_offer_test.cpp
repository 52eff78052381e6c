// The revive offer (window 7) after the hero's death in a real battle: the countdown, reviving
// for bread, the refused revives, and giving up, each ending the battle exactly one way.

#include "battle_windows_fixture.h"
#include "ui/battle/battle_over.h"
#include "ui/battle/revive_offer.h"

namespace battlewin {

namespace {

using ui::window::ReviveOffer;

// Each test lets the hero die in a level 2 battle and then works the offer through its named
// widgets. Three records show the outcome: the events in battleEvents, the opened and closed
// windows, and the player's bread.
class ReviveOfferTest : public BattleWinTest {
protected:
    ReviveOffer* offer() { return static_cast<ReviveOffer*>(window(WindowId::ReviveOffer)); }
    Widget* part(const char* name) { return widget(WindowId::ReviveOffer, name); }
    // Reads the number inside the tick icon as text, so tests compare what the player sees, while
    // getSecondsLeft gives the value behind it.
    std::string badge() { return textOf(widget(WindowId::ReviveOffer, "icon_tick", "num")); }

    // The hero dies in level 2 and the battle offers the revive.
    void die() {
        // The fatal checks here return from this helper and not from the test that called it; the
        // test goes on with its next line.
        battle::Role* hero = battle()->getRole();
        ASSERT_NE(hero, nullptr);
        // Taking away exactly the current health leaves the hero at zero, whatever he had. The
        // battle is then told of the loss directly, without waiting for a fight.
        hero->subHp(hero->getHp());
        battle()->gameOver(false);
        ASSERT_TRUE(isOpen(WindowId::ReviveOffer));
    }
    void dieInBattle() {
        enterBattle(2);
        step();
        // Cleared before the death and not after it, so the list keeps what the death itself
        // sends, such as the leading "6 1" in the revive test, but nothing from entering the
        // level.
        battleEvents.seen.clear();
        die();
    }
    bool bannerLost() {
        auto* banner = static_cast<ui::window::BattleOver*>(window(WindowId::BattleOver));
        // The isOpen test comes first, so a banner that does not exist is not dereferenced.
        return isOpen(WindowId::BattleOver) && banner->getResult() == 0;
    }
};

}  // namespace

TEST_F(ReviveOfferTest, AFiveAndAHalfSecondCountdownShowsFiveFiveFourThreeTwoOneZeroThenGivesUpOnce) {
    setIni("ui_reborn_ticktime", "5.5");
    dieInBattle();
    EXPECT_EQ(badge(), "5");
    std::vector<std::string> shown;
    double left = offer()->getSecondsLeft();
    // The list fills with one badge reading per change of the seconds left, not per change of the
    // text. That is why a second "5" is expected: the badge reads 5 at opening and still 5 after
    // the first change. The 600 frame cap ends the loop if the countdown stalls, and the
    // comparison then fails on a short list.
    for (int frame = 0; frame < 600 && shown.size() < 6; ++frame) {
        step();
        if (offer()->getSecondsLeft() != left) {
            left = offer()->getSecondsLeft();
            shown.push_back(badge());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // Expired: the badge says so, the revive button is gone, the window goes a second later.
    EXPECT_FALSE(part("icon_tick")->isVisible());
    EXPECT_TRUE(part("icon_reborn")->isVisible());
    EXPECT_EQ(pictureOf(widget(WindowId::ReviveOffer, "icon_reborn", "img")), "gui/icon/reborn_die.png");
    EXPECT_FALSE(part("btn")->isVisible());
    EXPECT_TRUE(isOpen(WindowId::ReviveOffer));
    const double took = secondsUntil([this] { return !isOpen(WindowId::ReviveOffer); }, 200);
    EXPECT_GT(took, 1.05);
    EXPECT_LT(took, 1.2);
    EXPECT_TRUE(bannerLost());
    EXPECT_FALSE(battle()->isBattleStart());
    // Three more seconds give a repeated give-up time to show itself. Event "5" and the opening of
    // the banner, window 15, must still stand at one each, and the "6 0" of a completed revive
    // must be absent.
    advance(3.0);
    EXPECT_EQ(battleEvents.count("5"), 1);
    EXPECT_EQ(battleEvents.count("6 0"), 0);
    EXPECT_EQ(windowEvents("OPEN 15"), 1);
    EXPECT_TRUE(isOpen(WindowId::BattleResult));
}

TEST_F(ReviveOfferTest, ACountdownOfZeroShowsZeroAndExpiresAtTheFirstStep) {
    setIni("ui_reborn_ticktime", "0");
    dieInBattle();
    EXPECT_EQ(badge(), "0");
    // Zero does not expire on opening. The button is still there at 0.9 s and gone at 1.1 s, so
    // the expiry falls on the first one-second tick.
    advance(0.9);
    EXPECT_TRUE(part("btn")->isVisible());
    advance(0.2);
    EXPECT_FALSE(part("btn")->isVisible());
}

TEST_F(ReviveOfferTest, ReviveSpendsTheBreadBringsTheHeroBackAndResumesTheBattle) {
    // Set before the death because the offer shows the bread count it finds on opening.
    player()->setProp(ItemType::Bread, 2);
    dieInBattle();
    EXPECT_EQ(textOf(widget(WindowId::ReviveOffer, "bread_num", "num")), "2");
    auto* costBread = dynamic_cast<Widget*>(part("bg")->getChildByName("bread"));
    ASSERT_NE(costBread, nullptr);
    EXPECT_EQ(textOf(engine::ui::findWidget(costBread, "num")), "1");
    EXPECT_EQ(pictureOf(widget(WindowId::ReviveOffer, "btn", "img_use")), "gui/txt/shiyongdaoju.png");
    advance(0.4);

    ASSERT_TRUE(tap(part("btn")));
    EXPECT_EQ(battleEvents.count("37"), 1);
    EXPECT_TRUE(part("icon_reborn")->isVisible());
    EXPECT_EQ(pictureOf(widget(WindowId::ReviveOffer, "icon_reborn", "img")), "gui/icon/reborn_reborn.png");
    EXPECT_FALSE(part("btn")->isVisible());
    EXPECT_NE(part("bread_num")->getChildByTag(ReviveOffer::kBreadTag), nullptr);  // the bread flies off
    // The bread is already paid in the save right after the tap, 2 - 1 = 1, while the window is
    // still playing its animation.
    EXPECT_EQ(savedBread(), 1);
    // Taps now change nothing; the close button is inert while the revive goes on.
    tap(part("btn_close"));
    EXPECT_EQ(battleEvents.count("5"), 0);

    ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::ReviveOffer); }, 120));
    EXPECT_GT(battle()->getRole()->getHp(), 0);
    step();
    // The whole list is compared, so it checks order as well as content: "37" comes with the tap,
    // "6 0" follows once the window has gone, and no "5" means the battle was not given up.
    EXPECT_EQ(battleEvents.seen, (std::vector<std::string>{"6 1", "37", "6 0"}));
    EXPECT_FALSE(isOpen(WindowId::BattleOver));
    EXPECT_TRUE(battle()->isBattleStart());
    EXPECT_EQ(player()->getProp(ItemType::Bread), 1);
}

// A refused revive tells the player why and the countdown goes on; the offer's buttons work
// again, so the player can still give up at once, or revive once the bread is there.
TEST_F(ReviveOfferTest, ARefusedReviveShowsItsToastAndTheButtonsWorkAgain) {
    struct Case {
        const char* price;
        int bread;
        const char* toast;
        bool thenRevive;  // with bread given meanwhile, the second tap revives; else close
    };
    // A price of zero is refused as bad data even with 3 bread in hand. The other two rows fail
    // alike for lack of bread and differ in what the player does next.
    const Case cases[] = {{"0", 3, "Something is wrong with the game data.", false},
                          {"1", 0, "Not enough bread to revive.", true},
                          {"1", 0, "Not enough bread to revive.", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toast) + (c.thenRevive ? " then revive" : " then close"));
        // Ten seconds leave room for the refused tap, the toast and the second tap before the
        // countdown could end the offer by itself.
        setIni("ui_reborn_ticktime", "10");
        setIni("ui_reborn_breadnum", c.price);
        player()->setProp(ItemType::Bread, c.bread);
        if (!battle()->isBattleStart()) enterBattle(2);
        die();
        advance(0.4);
        ASSERT_TRUE(tap(part("btn")));
        EXPECT_TRUE(isOpen(WindowId::AlertResult));
        EXPECT_EQ(textOf(widget(WindowId::AlertResult, "txt_context")), c.toast);
        EXPECT_EQ(player()->getProp(ItemType::Bread), c.bread);
        EXPECT_FALSE(offer()->isTickPaused());
        EXPECT_TRUE(offer()->areButtonsOn());
        // The countdown goes on.
        const double left = offer()->getSecondsLeft();
        // Longer than one second, so at least one tick must fall into the wait.
        advance(1.1);
        EXPECT_LT(offer()->getSecondsLeft(), left);
        ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::AlertResult); }, 400));
        if (c.thenRevive) {
            // Given while the offer is open: the second tap has to look at the present count, not
            // at the one from the refusal. The price of 1 then leaves 0.
            player()->setProp(ItemType::Bread, 1);
            ASSERT_TRUE(tap(part("btn")));
            ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::ReviveOffer); }, 400));
            EXPECT_EQ(player()->getProp(ItemType::Bread), 0);
            EXPECT_EQ(battleEvents.count("37"), 1);
            EXPECT_FALSE(bannerLost());
            EXPECT_FALSE(battle()->isBattlePause());
            EXPECT_TRUE(battle()->isBattleStart());
            battle()->gameOverEnd();  // the next case starts a new battle
            step();
            manager->close(WindowId::Battle);
        } else {
            ASSERT_TRUE(tap(part("btn_close")));
            EXPECT_FALSE(isOpen(WindowId::ReviveOffer));
            EXPECT_TRUE(bannerLost());
            EXPECT_EQ(battleEvents.count("37"), 0);
            // The banner is checked straight after the tap, the event after one more step.
            step();
            EXPECT_EQ(battleEvents.count("5"), 1);
            // Lets the banner make way for the result screen, which has to be closed along with
            // the battle before the next case.
            advance(3.0);
            manager->close(WindowId::BattleResult);
            manager->close(WindowId::Battle);
        }
        // The counts above are per case, so each case starts from an empty list.
        battleEvents.seen.clear();
    }
}

TEST_F(ReviveOfferTest, CloseGivesTheBattleUpAtOnceAndOnlyOnce) {
    dieInBattle();
    advance(0.1);  // the buttons are live during the pop-in
    ASSERT_TRUE(tap(part("btn_close")));
    EXPECT_FALSE(isOpen(WindowId::ReviveOffer));
    EXPECT_TRUE(bannerLost());
    EXPECT_FALSE(battle()->isBattleStart());
    advance(2.0);
    EXPECT_EQ(battleEvents.count("5"), 1);
    EXPECT_EQ(windowEvents("OPEN 15"), 1);
}

TEST_F(ReviveOfferTest, CloseInTheSecondAfterTheCountdownEndsTheBattleOnce) {
    setIni("ui_reborn_ticktime", "0.5");
    dieInBattle();
    // Half a second is used up by the first tick, so at 1.05 s the offer has expired but still
    // stands. The tap closes it early, and the three seconds that follow cover the moment when it
    // would have closed by itself.
    advance(1.05);
    ASSERT_FALSE(part("btn")->isVisible());  // expired; the window waits a second
    ASSERT_TRUE(tap(part("btn_close")));
    advance(3.0);
    EXPECT_EQ(battleEvents.count("5"), 1);
    EXPECT_EQ(windowEvents("OPEN 15"), 1);
    EXPECT_EQ(windowEvents("CLOSE 7"), 1);
}

TEST_F(ReviveOfferTest, ATapBesideTheButtonsDoesNothing) {
    dieInBattle();
    advance(0.4);
    // Both touches are taken by the window, beside the panel as well as on the countdown icon, yet
    // neither counts as giving up.
    EXPECT_TRUE(tap(Vec2(40, 40)));
    EXPECT_TRUE(tap(part("icon_tick")));
    advance(0.5);
    EXPECT_TRUE(isOpen(WindowId::ReviveOffer));
    EXPECT_TRUE(part("btn")->isVisible());
    EXPECT_EQ(battleEvents.count("5"), 0);
}

TEST_F(ReviveOfferTest, ARevivedHeroThatIsGoneMeanwhileIsNotReached) {
    player()->setProp(ItemType::Bread, 1);
    dieInBattle();
    advance(0.4);
    ASSERT_TRUE(tap(part("btn")));
    // The player leaves the battle before the offer has shrunk away.
    manager->close(WindowId::Battle);
    // Makes sure the case really arises: the offer must finish its closing with no hero to bring
    // back. It still sends "6 0" once and logs the missing hero once.
    ASSERT_EQ(battle()->getRole(), nullptr);
    ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::ReviveOffer); }, 120));
    step();
    EXPECT_EQ(battleEvents.count("6 0"), 1);
    EXPECT_EQ(logCount("the battle has no hero any more"), 1);
}

TEST_F(ReviveOfferTest, ASecondDeathAfterAReviveOpensTheOfferAfresh) {
    setIni("ui_reborn_ticktime", "4");
    player()->setProp(ItemType::Bread, 2);
    dieInBattle();
    // Uses up part of the four seconds, so a badge of 4 at the second death shows a restarted
    // countdown and not a kept one.
    advance(2.4);
    ASSERT_TRUE(tap(part("btn")));
    ASSERT_TRUE(stepUntil([this] { return !isOpen(WindowId::ReviveOffer); }, 120));
    step();
    // One bread is left after the first revive; 5 differs from both earlier counts, so the window
    // must read it anew. The second revive then leaves 4.
    player()->setProp(ItemType::Bread, 5);
    die();
    EXPECT_EQ(badge(), "4");
    EXPECT_EQ(textOf(widget(WindowId::ReviveOffer, "bread_num", "num")), "5");
    EXPECT_TRUE(part("icon_tick")->isVisible());
    EXPECT_FALSE(part("icon_reborn")->isVisible());
    advance(0.4);
    EXPECT_TRUE(part("btn")->isVisible());
    ASSERT_TRUE(tap(part("btn")));
    EXPECT_EQ(player()->getProp(ItemType::Bread), 4);
}

}  // namespace battlewin
