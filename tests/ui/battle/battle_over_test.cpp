// The battle-over banner (window 15): its sounds, its timing to the result screen, and the new
// items of a won level in their slots, each listed once.

#include "battle_windows_fixture.h"
#include "ui/battle/battle_over.h"
#include "ui/battle/battle_result.h"

namespace battlewin {

namespace {

using ui::window::BattleOver;
using ui::window::BattleResult;

constexpr int kLevel = 901;

// Opens the banner over made-up levels. The tests put items into the managers with their new-item
// flag raised, write a level row that lists them as rewards, open the banner and step time until
// the result screen is up.
class BattleOverTest : public BattleWinTest {
protected:
    // A level whose first clear gives `reward`, as the battle manager leaves it after a win.
    void wonLevel(const std::string& reward) {
        // Reward entries are type_id_count, joined by '|'. In these tests type 8 is a tool, 9 a
        // gun and 11 an ally or boat, so "8_3_3" is three of tool 3. This only writes the row and
        // grants nothing, so a test adds the owned items and their flags itself.
        addRow(config()->gameTable, {{"id", std::to_string(kLevel)}, {"name", "Test"}, {"coin", "50"},
                                     {"energy", "1"}, {"reward", reward}},
               true);
        BattleState::setGameId(kLevel);
    }
    BattleOver* banner() { return static_cast<BattleOver*>(window(WindowId::BattleOver)); }
    BattleResult* result() { return static_cast<BattleResult*>(window(WindowId::BattleResult)); }
    Widget* slot(int i) { return widget(WindowId::BattleOver, ("reward_img" + std::to_string(i)).c_str()); }
    Widget* caption(int i) { return widget(WindowId::BattleOver, ("reward_dec" + std::to_string(i)).c_str()); }
    // 1 opens the banner for a win, 0 for a loss.
    bool open(int won) { return manager->open<WindowId::BattleOver>(won); }
};

}  // namespace

TEST_F(BattleOverTest, ALossPlaysItsSoundAndReachesTheResultScreenInAbout043Seconds) {
    ASSERT_TRUE(configLoaded);
    ASSERT_TRUE(open(0));
    EXPECT_EQ(effectPlays(1006), 1);
    EXPECT_EQ(effectPlays(1005), 0);
    EXPECT_GE(audioCalls("stopMusic"), 1);
    EXPECT_FALSE(widget(WindowId::BattleOver, "reward_icon")->isVisible());
    EXPECT_TRUE(widget(WindowId::BattleOver, "img_result")->isVisible());

    const double took = secondsUntil([this] { return isOpen(WindowId::BattleResult); });
    EXPECT_GT(took, 0.42);
    EXPECT_LT(took, 0.5);
    EXPECT_FALSE(isOpen(WindowId::BattleOver));
    EXPECT_FALSE(result()->isWon());
    // The banner is gone before the result screen comes.
    ASSERT_GE(windowLog.size(), 3u);
    // Only the last two entries count, since opening the banner logs events too. The size check
    // above keeps end() - 2 inside the vector.
    EXPECT_EQ(std::vector<std::string>(windowLog.end() - 2, windowLog.end()),
              (std::vector<std::string>{"CLOSE 15", "OPEN 5"}));
}

TEST_F(BattleOverTest, AWinWithNothingNewShowsNoPanelAndMovesOnAsFast) {
    // Coins, energy and the new-monster note are never shown; owned items without their flag
    // were shown before.
    weapons()->addWeapon(2, 1, false, false);
    // Gun 2 is the only entry here of a kind the banner can show, and it was added with its flag
    // off, so nothing is left to list.
    wonLevel("1_0_100|3_0_5|13_1001_1|9_2_1");
    ASSERT_TRUE(open(1));
    EXPECT_EQ(effectPlays(1005), 1);
    EXPECT_FALSE(banner()->getHasReward());
    const double took = secondsUntil([this] { return isOpen(WindowId::BattleResult); });
    EXPECT_GT(took, 0.42);
    EXPECT_LT(took, 0.5);
    EXPECT_TRUE(result()->isWon());
}

TEST_F(BattleOverTest, NewItemsStandInTheirSlotsAndTheFirstThreeOfMoreAreShown) {
    struct Case {
        std::string reward;
        int shown;
        std::vector<int> offsets;  // x of each shown slot less the centre
    };
    // Shown slots are 220 apart and centred as a group. Around the centre 450, two items stand at
    // 340 and 560, three at 230, 450 and 670.
    const std::vector<Case> cases = {
        {"9_2_1", 1, {0}},
        {"9_2_1|8_3_3", 2, {-110, 110}},
        {"9_2_1|8_3_3|11_2001_1", 3, {-220, 0, 220}},
        {"9_4_1|9_2_1|8_3_3|11_2001_1", 3, {-220, 0, 220}},  // the ally is fourth
    };
    // Each case gets a level row of its own, so the lookup by id cannot find the reward of an
    // earlier case.
    int levelId = 902;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        // Freshly granted by the level's first clear (the flag says so); gun 4 is not owned.
        if (!weapons()->getWeaponData(2)) weapons()->addWeapon(2, 1, true, true);
        if (!tools()->getToolData(3)) tools()->addToolData(3, 1, 3, true, true);
        if (!player()->getAllyData(2001)) player()->addAlly(2001, 1, true, true);
        // The items stay owned from case to case, but the banner clears the flags of those it
        // lists. They are raised again here, or later cases would find nothing new.
        weapons()->getWeaponData(2)->flag = true;
        tools()->getToolData(3)->flag = true;
        player()->getAllyData(2001)->flag = true;
        addRow(config()->gameTable, {{"id", std::to_string(levelId)}, {"reward", c.reward}}, true);
        BattleState::setGameId(levelId++);

        ASSERT_TRUE(open(1));
        EXPECT_TRUE(banner()->getHasReward());
        const int centre = banner()->getCenterX();
        EXPECT_EQ(centre, 450);  // where the layout puts the first slot
        for (int i = 0; i < BattleOver::kSlots; ++i) {
            const bool shown = i < c.shown;
            EXPECT_EQ(slot(i)->isVisible(), shown) << i;
            EXPECT_EQ(caption(i)->isVisible(), shown) << i;
            if (shown) {
                EXPECT_FLOAT_EQ(slot(i)->getPositionX(), static_cast<float>(centre + c.offsets[i])) << i;
            }
        }
        // Every listed item's flag is cleared, also of an item beyond the slots.
        EXPECT_FALSE(weapons()->getWeaponData(2)->flag);
        // The first case does not list the tool, so its flag must stay up. The other three list it
        // and must clear it.
        EXPECT_EQ(tools()->getToolData(3)->flag, c.shown < 2);
        // The ally is listed only in the two cases that show three items. In the last one guns 4
        // and 2 and tool 3 fill the slots, yet the ally's flag is cleared too, so it would not
        // turn up as new later.
        EXPECT_EQ(player()->getAllyData(2001)->flag, c.shown < 3);
        EXPECT_EQ(weapons()->getWeaponData(4), nullptr);  // shown, never granted by the banner
        manager->close(WindowId::BattleOver);
    }
}

TEST_F(BattleOverTest, ThePanelShowsTheItemsThenTheResultScreenComesAfterAbout335Seconds) {
    weapons()->addWeapon(2, 1, true, true);
    player()->addAlly(2001, 1, true, true);
    wonLevel("1_0_100|9_2_1|11_2001_1");
    ASSERT_TRUE(open(1));
    // The captions: the "level_unlock" text with the item's name, in green.
    auto* first = dynamic_cast<engine::ui::TextBMFont*>(caption(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "Shotgun unlocked!");
    EXPECT_EQ(first->getColor(), (engine::Color3B{154, 205, 50}));
    EXPECT_EQ(textOf(caption(1)), "Gunner unlocked!");
    // Guns and tools sit centred in their frame, allies and boats lower.
    auto* gunIcon = dynamic_cast<engine::ui::ImageView*>(widget(WindowId::BattleOver, "reward_img0", "icon"));
    auto* allyIcon = dynamic_cast<engine::ui::ImageView*>(widget(WindowId::BattleOver, "reward_img1", "icon"));
    ASSERT_TRUE(gunIcon && allyIcon);
    EXPECT_EQ(gunIcon->getTextureFile(), "icon/weapon/gun2.png");
    EXPECT_EQ(allyIcon->getTextureFile(), "icon/ally/a2001.png");
    EXPECT_FLOAT_EQ(gunIcon->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(allyIcon->getAnchorPoint().y, 0.3f);

    advance(1.0);
    EXPECT_TRUE(widget(WindowId::BattleOver, "reward_icon")->isVisible());
    EXPECT_FALSE(widget(WindowId::BattleOver, "img_result")->isVisible());
    EXPECT_TRUE(drawsArt("icon/weapon/gun2.png"));
    EXPECT_TRUE(drawsText("Gunner unlocked!"));
    // The rays turn.
    const float angle = widget(WindowId::BattleOver, "reward_img0", "light")->getRotation();
    advance(0.5);
    EXPECT_NE(widget(WindowId::BattleOver, "reward_img0", "light")->getRotation(), angle);
    EXPECT_FALSE(isOpen(WindowId::BattleResult));

    const double rest = secondsUntil([this] { return isOpen(WindowId::BattleResult); }, 400);
    // The two advances above already used 1.5 seconds, so the wait measured here must come to
    // between 1.8 and 2.0.
    EXPECT_GT(1.5 + rest, 3.3);
    EXPECT_LT(1.5 + rest, 3.5);
    EXPECT_TRUE(result()->isWon());
}

// The first opening lists the tool and clears its flag. The level row and the owned tool are
// unchanged at the second opening, so the flag alone decides that nothing is new.
TEST_F(BattleOverTest, TheSameWinOpenedTwiceListsItsItemsOnlyTheFirstTime) {
    tools()->addToolData(3, 1, 3, true, true);
    wonLevel("8_3_3");
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(banner()->getHasReward());
    manager->close(WindowId::BattleOver);
    ASSERT_TRUE(open(1));
    EXPECT_FALSE(banner()->getHasReward());
    step();
    EXPECT_FALSE(widget(WindowId::BattleOver, "reward_icon")->isVisible());
}

TEST_F(BattleOverTest, OneItemAfterThreeStandsInTheMiddleAgain) {
    weapons()->addWeapon(2, 1, true, true);
    tools()->addToolData(3, 1, 3, true, true);
    player()->addAlly(2001, 1, true, true);
    wonLevel("9_2_1|8_3_3|11_2001_1");
    ASSERT_TRUE(open(1));
    manager->close(WindowId::BattleOver);
    // The first opening cleared all three flags and left slot 0 at 220 left of the centre. With
    // only the tool flagged again, slot 0 has to move back to the centre and the other two have to
    // hide.
    tools()->getToolData(3)->flag = true;
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(slot(0)->isVisible());
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_FALSE(slot(2)->isVisible());
    EXPECT_FLOAT_EQ(slot(0)->getPositionX(), static_cast<float>(banner()->getCenterX()));
    EXPECT_EQ(textOf(caption(0)), "Barrel unlocked!");
}

TEST_F(BattleOverTest, ANameThatIsNoGbTextShowsAsItStandsAndEveryUnderscoreIsReplaced) {
    // The byte 0xFF cannot begin a GB character, so the name cannot be converted and must come
    // through byte for byte.
    addRow(config()->toolTable, {{"id", "99"}, {"name", "Odd\xff" "Tool"}, {"icon", "icon/tool/odd.png"}}, true);
    TableRow* message = config()->msgTable.FindRow("name", "level_unlock");
    ASSERT_NE(message, nullptr);
    // Two underscores show that the replacement goes on past the first match. The edit is made in
    // the loaded table, so it has to come before the banner opens and builds its caption.
    message->Get("des") = TableCell("_ and _ again");
    // Tool 99 was never given to the player. An item that is not owned still counts as new, like
    // gun 4 in the slot test.
    wonLevel("8_99_1");
    ASSERT_TRUE(open(1));
    EXPECT_EQ(textOf(caption(0)), "Odd\xff" "Tool and Odd\xff" "Tool again");
}

TEST_F(BattleOverTest, ItSwallowsTouchesWhileItIsUp) {
    ASSERT_TRUE(open(0));
    // Well short of the 0.43 seconds after which a loss moves on, so the banner is still the
    // window that gets the touch.
    advance(0.1);
    EXPECT_TRUE(runner->touchDown(Vec2(100, 100)));
    runner->touchUp(Vec2(100, 100));
}

}  // namespace battlewin

namespace battlewin {

// Captions too wide for the gaps between their slots stand side by side, in the slots' order,
// inside the banner and clear of each other; captions that have room stay under their slots.
TEST_F(BattleOverTest, CaptionsNeverRunIntoEachOtherNorOutOfTheBanner) {
    struct Case {
        const char* what;
        std::string message;  // the "level_unlock" text
        std::string reward;
        int shown;
        bool underSlots;
    };
    // A single caption has no neighbour and keeps its place however long it is. The last case uses
    // "_" alone as the message, which leaves just the item names, short enough for three to stay
    // under their slots.
    const std::vector<Case> cases = {
        {"one long caption", "_ unlocked!", "9_4_1", 1, true},
        {"a boat and a gun, as level 10 gives", "_ unlocked!", "11_3001_1|9_4_1", 2, false},
        {"three long captions", "_ unlocked!", "11_3001_1|9_4_1|8_6_1", 3, false},
        {"three short captions", "_", "8_1_1|8_4_1|11_3001_1", 3, true},
    };
    TableRow* message = config()->msgTable.FindRow("name", "level_unlock");
    ASSERT_NE(message, nullptr);
    int levelId = 960;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        message->Get("des") = TableCell(c.message);
        if (!weapons()->getWeaponData(4)) weapons()->addWeapon(4, 1, true, true);
        weapons()->getWeaponData(4)->flag = true;
        for (int tool : {1, 4, 6}) {
            if (!tools()->getToolData(tool)) tools()->addToolData(tool, 1, 3, true, true);
            tools()->getToolData(tool)->flag = true;
        }
        // Boats are kept in the ally list, so boat 3001 is added and flagged as an ally.
        if (!player()->getAllyData(3001)) player()->addAlly(3001, 1, true, true);
        player()->getAllyData(3001)->flag = true;
        addRow(config()->gameTable, {{"id", std::to_string(levelId)}, {"reward", c.reward}}, true);
        // The row just added and the selected level must share one id, so the counter moves on
        // only after this use.
        BattleState::setGameId(levelId++);

        ASSERT_TRUE(open(1));
        // The loop below reads the first c.shown captions, so the count has to match before their
        // positions mean anything.
        ASSERT_EQ(static_cast<int>(banner()->getShownItems().size()), c.shown);
        const float bannerWidth = widget(WindowId::BattleOver, "reward_icon")->getContentSize().width;
        // Starts left of the banner's edge, so the first caption, which may begin at exactly 0,
        // passes the same comparison as the later ones.
        float lastRight = -1;
        for (int i = 0; i < c.shown; ++i) {
            Widget* label = caption(i);
            // The width as drawn, with the label's scale applied. Half of it goes to either side
            // of the label's position.
            const float half = label->getContentSize().width * label->getScaleX() / 2;
            const float x = label->getPositionX();
            EXPECT_GE(x - half, 0) << i;
            EXPECT_LE(x + half, bannerWidth) << i;
            // Each left edge must lie strictly right of the previous caption's right edge, which
            // checks the gap and the slot order together. Captions that just touch fail.
            EXPECT_GT(x - half, lastRight) << i;
            lastRight = x + half;
            if (c.underSlots) {
                EXPECT_FLOAT_EQ(x, slot(i)->getPositionX()) << i;
            }
        }
        manager->close(WindowId::BattleOver);
    }
}

}  // namespace battlewin
