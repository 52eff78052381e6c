// Ally, boat and role cards: every state as a table of what the card shows, binds and carries;
// the mage ally without a plate, the second boat locked until a first boat is owned, the boats'
// health in their description, allies and boats equipped for good, the roles' three looks; the
// level bar's roll and one bar however often a card is drawn; names that do not convert.

#include "progression/prog_common.h"
#include "shop_actions_fixture.h"
#include "ui/shop/shop_ally_card.h"
#include "ui/shop/shop_boat_card.h"
#include "ui/shop/shop_role_card.h"

using namespace shoptest;

namespace {

// Rows of the test's own beside the shipped ones: an ally that cannot be unlocked here and has
// one level, a boat whose health is 37.9 and that can be unequipped, a boat marked as the mage
// ("can_unlock" 2, which only allies honour) and a boat of type 200 whose name is no GB2312.
const std::vector<Cells> kExtraMonsters = {
    {{"id", "9003"}, {"name", "Sheep Dog"}, {"icon", "icon/ally/a2000.png"}, {"isAlly", "3"},
     {"unlock_des", "lock_a2003"}, {"des_info", "own_a3000"}, {"unlock_cost", "300"}, {"unlock_cost_type", "1"},
     {"can_unlock", "0"}, {"costtype", "2"}, {"upgrade_cost", "70"}, {"max_level", "1"}, {"is_puton_self", "0"}},
    {{"id", "9105"}, {"name", "Pearl Skiff"}, {"icon", "icon/ally/a3001.png"}, {"isAlly", "105"}, {"hp", "37.9"},
     {"unlock_des", "lock_a3002"}, {"des_info", "own_a3000"}, {"unlock_cost", "100"}, {"unlock_cost_type", "1"},
     {"can_unlock", "1"}, {"costtype", "1"}, {"upgrade_cost", "50"}, {"max_level", "5"}, {"is_puton_self", "0"}},
    {{"id", "9150"}, {"name", "Ghost Ship"}, {"icon", "icon/ally/a3002.png"}, {"isAlly", "150"},
     {"unlock_des", "lock_a3002"}, {"des_info", "own_a3002"}, {"unlock_cost", "90"}, {"unlock_cost_type", "2"},
     {"can_unlock", "2"}, {"costtype", "1"}, {"upgrade_cost", "50"}, {"max_level", "5"}, {"is_puton_self", "0"}},
    {{"id", "9200"}, {"name", "Bad\xff\xfeName"}, {"icon", "icon/ally/a3003.png"}, {"isAlly", "200"}, {"hp", "12"},
     {"unlock_des", "lock_a3003"}, {"des_info", "own_a3000"}, {"unlock_cost", "100"}, {"unlock_cost_type", "1"},
     {"can_unlock", "1"}, {"costtype", "1"}, {"upgrade_cost", "50"}, {"max_level", "5"}, {"is_puton_self", "0"}},
};

// Paths start at the card's root and a slash steps into a child, so "bg2/num" is the number on the
// right plate. A key in a case is one of these paths, a dot and a property, such as
// "bg2/num.text"; the card's own "tint" is the exception. A widget missing from this list can't be
// checked by a case, so add its path here first.
const std::vector<std::string> kAllyPaths = {
    "icon",          "title",       "img_new",        "img_use",      "info_img",    "btn_equip",
    "btn_equip/img_dec", "bg1/desc", "bg2",           "bg2/cur_img",  "bg2/num",     "bg2/btn_name",
    "bg2/btn_numbg", "bg2/lock",    "level_bar/level_num", "level_bar/item"};

// Walks tables of cases over one open shop: a case changes the player, the cards are drawn again
// and the look of one card is compared. Nothing is put back between cases, so the order of a table
// matters: a balance, level or flag set by one case still holds for those after it.
class ShopAllyCardTest : public ShopActionTest {
protected:
    // The shipped rows and the test's own go into one table, which has to be written before the
    // config reads it: both the cards and monster() take their rows from there. The id sets
    // checked at the start of the tests show that both sorts of row arrived.
    void beforeLaunch() override { writeData("monster.txt", shippedWith("monster.txt", kExtraMonsters)); }
    // The balances are set before the shop opens, so that its first drawing already sees them.
    void SetUp() override {
        ShopActionTest::SetUp();
        player()->setProp(ItemType::Coin, 100000);
        // With no gold, a price in gold is out of reach. Ally 2002 (40 gold) and role 3 (200 gold)
        // rely on this to show that an unlock price keeps its currency's colour, whereas an
        // upgrade price turns to kShortColour when it can't be paid.
        player()->setProp(ItemType::Gold, 0);
        openFinished();
    }
    static TableRow* monster(int id) { return config()->monsterTable.FindRowById(id); }
    // Takes the wanted price from the progression code instead of a fixed number, so a change of
    // the shipped "upgrade_cost" does not break the cases. The level passed is the one the ally
    // has now, not the one it would reach.
    static int upgradePrice(int id, int level) { return prog::levelValue(monster(id), "upgrade_cost", level); }

    // The set-up is a function, not a ready record, because it must run when its turn comes: a
    // record fetched while the table is built would miss what the earlier cases do. "want" names
    // just the properties the case is about; the rest of the look goes unchecked.
    struct Case {
        const char* name;
        std::function<const void*()> setUp;  // the card's record (null: locked)
        int id;
        Look want;
    };
    // Runs the cases in order on the tab that is open, so the caller has to tap the right tab
    // first. A card that can't be found ends the whole walk, since the later cases build on the
    // earlier ones; a wrong look is reported and the walk goes on.
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const void* record = c.setUp();
            // Has to come after the set-up: the set-up changes only the player's data, and the
            // cards show it once they are drawn again.
            shop()->updateAllScrollItem();
            ImageView* cardOf = card(c.id);
            ASSERT_NE(cardOf, nullptr);
            // The record is passed along so that the "data" entries can tell what a button
            // carries: "row" for the table row of a locked card, "record" for the player's own
            // record of an owned one.
            EXPECT_EQ(lookDifferences(describeCard(cardOf, record, kAllyPaths), c.want), "");
        }
    }
};

}  // namespace

// Follows ally 2001 from locked to level 4, in use, too dear to upgrade, new and at the top level,
// always on the same card. That also shows each drawing undoing what the one before it set up,
// such as the grey tint, the unlock action and the hidden level.
TEST_F(ShopAllyCardTest, AllyCardsInEveryState) {
    tapTab(ShopTab::Allies);
    // Of the test's own rows only 9003, with "isAlly" 3, lands here; those with 105, 150 and 200
    // are found on the boats' tab.
    EXPECT_EQ(allCardIds(), (std::set<int>{2000, 2001, 2002, 2003, 9003}));
    // Gives the player the ally and returns the manager's record, which check() needs to recognise
    // the data bound to the buttons. The lambda is captured by reference in the table, so the
    // table must be used within this test.
    auto own = [](int id, int level) {
        player()->addAlly(id, level, false, false);
        return player()->getAllyData(id);
    };
    const std::vector<Case> cases = {
        {"locked, for coins", [] { return nullptr; }, 2001,
         {{"tint", kGreyTint},
          {"icon.color", kGreyTint},
          {"icon.pulse", "0"},
          {"title.text", "Gunner"},
          {"bg1/desc.text", msg("lock_a2001")},
          {"bg1/desc.color", kShortColour},
          {"img_new.shown", "0"},
          {"img_use.shown", "0"},
          {"info_img.touch", "1"},
          {"info_img.action", "info"},
          {"info_img.data", "row"},
          {"btn_equip.pic", "gui/icon/btn_gray.png"},
          {"btn_equip.action", "none"},
          {"btn_equip/img_dec.shown", "0"},
          {"bg2.shown", "1"},
          {"bg2.touch", "1"},
          {"bg2.pic", "gui/button/labelbg3.png"},
          {"bg2.action", "unlock"},
          {"bg2.data", "row"},
          {"bg2/btn_numbg.pic", "gui/icon/shop_btn_numbg2.png"},
          {"bg2/btn_name.pic", "gui/txt/buy_dir.png"},
          {"bg2/btn_name.shown", "1"},
          {"bg2/cur_img.pic", "gui/icon/glodcoin.png"},
          {"bg2/num.text", "1500"},
          {"bg2/num.color", kCoinColour},
          {"bg2/lock.shown", "0"},
          {"level_bar/level_num.text", "0/10"},
          {"level_bar/level_num.shown", "0"},
          {"level_bar/item.shown", "0"}}},
        // An unlock price keeps its colour when the player cannot pay it (no gold at all).
        {"locked, for gold the player lacks", [] { return nullptr; }, 2002,
         {{"bg2/cur_img.pic", "gui/icon/coin_gold.png"}, {"bg2/num.text", "40"}, {"bg2/num.color", kGoldColour},
          {"bg2.action", "unlock"}, {"bg2.touch", "1"}}},
        {"locked mage ally: no right plate at all", [] { return nullptr; }, 2003,
         {{"tint", kGreyTint}, {"bg2.shown", "0"}, {"bg2.touch", "0"}, {"bg1/desc.text", msg("lock_a2003")},
          {"bg1/desc.color", kShortColour}, {"info_img.action", "info"}}},
        {"locked, cannot be unlocked here", [] { return nullptr; }, 9003,
         {{"bg2.shown", "1"}, {"bg2.touch", "0"}, {"bg2.pic", "gui/button/labelbg2.png"},
          {"bg2/lock.shown", "1"}, {"bg2/cur_img.shown", "0"}, {"bg2/num.shown", "0"}, {"bg2/btn_name.shown", "0"},
          {"bg2/btn_numbg.shown", "0"}, {"level_bar/level_num.text", "0/1"}}},
        {"owned, not in use, below the top level", [&] { return own(2001, 4); }, 2001,
         {{"tint", kWhiteTint},
          {"icon.color", kWhiteTint},
          {"icon.pulse", "1"},
          {"bg1/desc.text", msg("own_a2001")},
          {"bg1/desc.color", kWhiteTint},
          {"img_new.shown", "0"},
          {"img_use.shown", "0"},
          {"btn_equip.pic", "gui/icon/iconbg_yellow.png"},
          {"btn_equip.touch", "1"},
          {"btn_equip.action", "equip"},
          {"btn_equip.data", "record"},
          {"btn_equip/img_dec.shown", "1"},
          {"btn_equip/img_dec.pic", "gui/txt/equipment.png"},
          {"bg2.pic", "gui/button/labelbg.png"},
          {"bg2.touch", "1"},
          {"bg2.action", "upgrade"},
          {"bg2.data", "record"},
          {"bg2/btn_numbg.pic", "gui/icon/shop_btn_numbg.png"},
          {"bg2/btn_name.pic", "gui/txt/upgrade.png"},
          {"bg2/btn_name.shown", "1"},
          {"bg2/lock.shown", "0"},
          {"bg2/cur_img.shown", "1"},
          {"bg2/cur_img.pic", "gui/icon/glodcoin.png"},
          {"bg2/num.text", std::to_string(upgradePrice(2001, 4))},
          {"bg2/num.color", kCoinColour},
          {"level_bar/level_num.text", "4/10"},
          {"level_bar/level_num.shown", "1"},
          {"level_bar/item.shown", "1"}}},
        {"owned, in use", [] {
             // Builds on the case before: the ally is already owned at level 4 and here is merely
             // put in use. The equip button then offers the opposite action, "unequip", with the
             // same record.
             player()->useAlly(2001, true);
             return player()->getAllyData(2001);
         },
         2001,
         {{"img_use.shown", "1"}, {"btn_equip/img_dec.shown", "1"},
          {"btn_equip/img_dec.pic", "gui/txt/shop_txt_equiped.png"}, {"btn_equip.pic", "gui/icon/shop_btnbg.png"},
          {"btn_equip.touch", "1"}, {"btn_equip.action", "unequip"}, {"btn_equip.data", "record"}}},
        {"owned, upgrade unaffordable", [] {
             // The balance stays at 10 coins for the rest of the table. The top-level case profits
             // from it: its "MAX" is wanted in kCoinColour although the player could not pay for
             // an upgrade, so that text does not follow the balance.
             player()->setProp(ItemType::Coin, 10);
             return player()->getAllyData(2001);
         },
         2001, {{"bg2/num.text", std::to_string(upgradePrice(2001, 4))}, {"bg2/num.color", kShortColour}}},
        {"owned, new", [] {
             // The flag is written straight into the record and must survive the drawing, because
             // updateAllScrollItem() runs between this line and the look at "img_new".
             player()->getAllyData(2001)->isNewUnlock = true;
             return player()->getAllyData(2001);
         },
         2001, {{"img_new.shown", "1"}}},
        {"owned at the top level", [] {
             // Sets the level directly instead of buying six upgrades, which 10 coins would not
             // pay for. At 10 of 10 the price, its coin and the bar's head go, while the level
             // text stays shown.
             player()->getAllyData(2001)->level = 10;
             return player()->getAllyData(2001);
         },
         2001,
         {{"bg2/num.text", "MAX"}, {"bg2/num.color", kCoinColour}, {"bg2/num.shown", "1"}, {"bg2/cur_img.shown", "0"},
          {"bg2/btn_numbg.shown", "0"}, {"bg2.pic", "gui/button/labelbg2.png"}, {"bg2.touch", "0"},
          {"bg2/btn_name.pic", "gui/txt/upgrade.png"}, {"bg2/btn_name.shown", "1"},
          {"level_bar/level_num.text", "10/10"}, {"level_bar/level_num.shown", "1"}, {"level_bar/item.shown", "0"}}},
        // The storm gull is granted equipped for good.
        {"owned, in use, equipped for good", [] { return player()->getAllyData(2000); }, 2000,
         {{"img_use.shown", "1"}, {"btn_equip/img_dec.shown", "0"}, {"btn_equip.pic", "gui/icon/btn_gray.png"},
          {"btn_equip.touch", "0"}, {"tint", kWhiteTint}}},
        // Only boats of types 100 to 109 write a value into their description.
        {"owned ally whose description has a blank", [&] { return own(9003, 1); }, 9003,
         {{"bg1/desc.text", "Adds _ health to your hero."}, {"bg2/num.text", "MAX"}, {"bg2.touch", "0"}}},
    };
    // The 9003 card was drawn locked earlier in this table and ends it owned at level 1 of 1. Its
    // plate takes no taps in both states, first because "can_unlock" is 0 and then because there
    // is no level left to buy.
    check(cases);
}

// The table starts with the boats the game grants, wipes them in its second case and then adds
// what each later case needs. Moving a case across that wipe changes which boats are owned and so
// which cards are locked.
TEST_F(ShopAllyCardTest, BoatCardsInEveryState) {
    tapTab(ShopTab::Boats);
    EXPECT_EQ(allCardIds(), (std::set<int>{3000, 3001, 3002, 3003, 9105, 9150, 9200}));
    const std::vector<Case> cases = {
        // The raft comes with the game, so the sloop can be bought.
        {"second boat, the first one owned", [] { return nullptr; }, 3001,
         {{"tint", kGreyTint}, {"bg2.touch", "1"}, {"bg2/lock.shown", "0"}, {"bg2.action", "unlock"},
          {"bg2/num.text", "3000"}, {"bg1/desc.text", msg("lock_a3001")}, {"info_img.action", "info"}}},
        {"second boat, no first boat", [] {
             // Takes away the granted raft, and with it the condition for buying boat 3001. The
             // plate gets a padlock and refuses taps but keeps its price of 3000 and its picture,
             // unlike a row with "can_unlock" 0, whose price is hidden. Boat 9150 is checked next,
             // still without any boat owned, and its plate does take taps, so the condition does
             // not hold it back.
             player()->clearAllyData();
             return nullptr;
         },
         3001,
         {{"bg2.touch", "0"}, {"bg2/lock.shown", "1"}, {"bg2/cur_img.shown", "1"}, {"bg2/num.shown", "1"},
          {"bg2/num.text", "3000"}, {"bg2/btn_name.shown", "1"}, {"bg2.pic", "gui/button/labelbg3.png"}}},
        // "can_unlock" 2 hides only an ally's plate.
        {"boat marked as the mage", [] { return nullptr; }, 9150,
         {{"bg2.shown", "1"}, {"bg2.touch", "1"}, {"bg2.action", "unlock"}, {"bg2/num.text", "90"},
          {"bg2/num.color", kGoldColour}}},
        {"boat equipped for good", [] {
             // The boat has to be added again after the wipe. No call puts it in use, yet the card
             // shows it as used with a button that takes no taps: being equipped for good is
             // enough. The wanted health comes from levelValue() at level 3 and fills the "_" of
             // the description.
             player()->addAlly(3000, 3, false, false);
             return player()->getAllyData(3000);
         },
         3000,
         {{"tint", kWhiteTint}, {"img_use.shown", "1"}, {"btn_equip/img_dec.shown", "1"},
          {"btn_equip/img_dec.pic", "gui/txt/yizhuangbei.png"}, {"btn_equip/img_dec.scale", "0.9"},
          {"btn_equip.pic", "gui/icon/iconbg_yellow.png"}, {"btn_equip.touch", "0"},
          {"bg1/desc.text", "Adds " + std::to_string(prog::levelValue(monster(3000), "hp", 3)) + " health to your hero."},
          {"level_bar/level_num.text", "3/10"}}},
        {"health boat of 37.9, not in use", [] {
             // The fraction is cut off, not rounded: 37.9 shows as 37 where rounding would give
             // 38. The row's "isAlly" of 105 is what lets the value into the text at all.
             player()->addAlly(9105, 2, false, false);
             return player()->getAllyData(9105);
         },
         9105,
         {{"bg1/desc.text", "Adds 37 health to your hero."}, {"btn_equip.action", "equip"},
          {"btn_equip/img_dec.pic", "gui/txt/equipment.png"}, {"img_use.shown", "0"}}},
        {"health boat in use, not fixed", [] {
             // The same boat, now in use. The wanted scale of 1 sets it apart from a boat equipped
             // for good, whose label has another picture and is drawn at 0.9; a label left at the
             // smaller scale would show up here.
             player()->useAlly(9105, true);
             return player()->getAllyData(9105);
         },
         9105,
         {{"btn_equip.pic", "gui/icon/shop_btnbg.png"}, {"btn_equip/img_dec.pic", "gui/txt/shop_txt_equiped.png"},
          {"btn_equip/img_dec.scale", "1"}, {"btn_equip.action", "unequip"}, {"img_use.shown", "1"}}},
        // A name that is no GB2312 text shows as it is stored; a boat of type 200 keeps its blank.
        {"boat of type 200", [] {
             // The row does have a health of 12, so the "_" stays because of the type, 200, and
             // not for want of a value.
             player()->addAlly(9200, 1, false, false);
             return player()->getAllyData(9200);
         },
         9200, {{"title.text", "Bad\xff\xfeName"}, {"bg1/desc.text", "Adds _ health to your hero."}}},
    };
    check(cases);
}

// Draws the same two cards with and without the roll. A rolling bar starts at the fill of the
// level below and climbs to that of the present level, so level 4 of 10 goes from 30 to 40.
TEST_F(ShopAllyCardTest, AnAllyBarRollsOnlyWhenAnimatedAndOneBarStaysHoweverOftenItIsDrawn) {
    // Comes before the tab is tapped, so the card is made as an owned one and its bar is already
    // filled when the test first looks at it.
    player()->addAlly(2001, 4, false, false);
    tapTab(ShopTab::Allies);
    ImageView* gunner = card(2001);
    // Looks the bar up by its tag on each call instead of keeping a pointer, so the test does not
    // depend on whether a drawing reuses the bar or puts a new one in its place.
    auto bar = [](ImageView* c) {
        return dynamic_cast<RollingBar*>(child(c, "level_bar")->getChildByTag(ShopCard::kLevelBarTag));
    };
    EXPECT_EQ(bar(gunner)->getPercent(), 40);
    shop()->updateAllyItem(gunner, true);
    EXPECT_EQ(bar(gunner)->getPercent(), 30);
    EXPECT_TRUE(bar(gunner)->isRolling());
    // Long enough for both rolls in this test: 10 percent here and 20 percent for the storm gull
    // below.
    runner.advance(0.2);
    EXPECT_EQ(bar(gunner)->getPercent(), 40);
    EXPECT_FALSE(bar(gunner)->isRolling());
    // The storm gull: level 1 of 5 rolls from empty.
    shop()->updateAllyItem(card(2000), true);
    EXPECT_EQ(bar(card(2000))->getPercent(), 0);
    runner.advance(0.2);
    EXPECT_EQ(bar(card(2000))->getPercent(), 20);

    // Animated drawings alternate with still ones and no time passes in between, so a still
    // drawing meets a roll that has just begun. The last one (i = 3) is still, which is why the
    // card may have no running action afterwards.
    for (int i = 0; i < 4; ++i) shop()->updateAllyItem(gunner, i % 2 == 0);
    int bars = 0;
    // Goes through all children instead of asking for the tag, which would return a single bar
    // even if older ones had been left behind.
    for (engine::Node* n : child(gunner, "level_bar")->getChildren()) bars += dynamic_cast<RollingBar*>(n) ? 1 : 0;
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(gunner->getNumberOfRunningActions(), 0u);
    // An owned ally's icon pulses, so one action is allowed here; more would mean that each
    // drawing had added a pulse of its own.
    EXPECT_LE(child(gunner, "icon")->getNumberOfRunningActions(), 1u);
}

// Takes the three roles through their states in one open list: role 1 is current, 3 stays locked,
// and 2 is seen locked and then owned, so its button has to change from an unlock carrying the row
// to an equip carrying the record.
TEST_F(ShopAllyCardTest, RoleCardsLockedOwnedAndCurrent) {
    tapTab(ShopTab::Roles);
    ASSERT_EQ(allCardIds(), (std::set<int>{1, 2, 3}));
    const std::vector<std::string> paths = {"title", "role_bg", "btn_equip", "btn_equip/btn_dec", "icon_rmb",
                                            "prop_num"};
    // Fetches the record anew on each call, so the same lambda serves role 2 before and after it
    // is added. The drawing comes first, as the look is read from the widgets.
    auto look = [&](int id) {
        shop()->updateAllScrollItem();
        return describeCard(card(id), player()->getRoleData(id), paths);
    };
    // Mira is the current role from the start.
    EXPECT_EQ(lookDifferences(look(1), {{"title.text", "Mira"},
                                        {"role_bg.pic", "gui/pic/role1_bg.png"},
                                        {"btn_equip/btn_dec.shown", "1"},
                                        {"btn_equip/btn_dec.pic", "gui/txt/dangqian.png"},
                                        {"btn_equip.pic", "gui/icon/iconbg_gray.png"},
                                        {"btn_equip.touch", "0"},
                                        {"icon_rmb.shown", "0"},
                                        {"prop_num.shown", "0"},
                                        {"tint", kWhiteTint}}),
              "");
    // Locked: the price in its currency's colour, even unaffordable (no gold), and the button as
    // laid out.
    ASSERT_EQ(shop()->getItemTemplate()->getName(), "img_item_role");
    // Read from the template and not written out, because a locked role's button is meant to keep
    // whatever picture the layout gives it. The check of the template's name before it makes sure
    // that the picture comes from a role card.
    const std::string laidOut = picture(shop()->getItemTemplate(), "btn_equip");
    EXPECT_EQ(lookDifferences(look(3), {{"title.text", "Kai"},
                                        {"role_bg.pic", "gui/pic/role3_bg.png"},
                                        {"btn_equip/btn_dec.shown", "0"},
                                        {"icon_rmb.shown", "1"},
                                        {"icon_rmb.pic", "gui/icon/coin_gold.png"},
                                        {"prop_num.shown", "1"},
                                        {"prop_num.text", "200"},
                                        {"prop_num.color", kGoldColour},
                                        {"btn_equip.pic", laidOut},
                                        {"btn_equip.touch", "1"},
                                        {"btn_equip.action", "unlock"},
                                        {"btn_equip.data", "row"}}),
              "");
    EXPECT_EQ(lookDifferences(look(2), {{"prop_num.text", "5000"}, {"icon_rmb.pic", "gui/icon/glodcoin.png"},
                                        {"prop_num.color", kCoinColour}}),
              "");
    // Owned, not current.
    player()->addRole(2, false, false);
    // The price and its coin were shown on this very card a moment ago, so the last two entries
    // check that they are hidden again.
    EXPECT_EQ(lookDifferences(look(2), {{"btn_equip/btn_dec.shown", "1"},
                                        {"btn_equip/btn_dec.pic", "gui/txt/xuanze.png"},
                                        {"btn_equip.pic", "gui/icon/iconbg_yellow.png"},
                                        {"btn_equip.touch", "1"},
                                        {"btn_equip.action", "equip"},
                                        {"btn_equip.data", "record"},
                                        {"icon_rmb.shown", "0"},
                                        {"prop_num.shown", "0"}}),
              "");
    // A role card has no bar and nothing that runs.
    EXPECT_EQ(child(card(2), "level_bar"), nullptr);
}

// Calls the card kinds directly, with no taps, to show that their operations work on the player's
// own data. Records pass through as untyped pointers, so a record must go back to the kind that
// handed it out.
TEST_F(ShopAllyCardTest, TheKindsAreTheManagersAllyAndRoleOperations) {
    ShopCard* allies = shop()->getCardKind(ShopTab::Allies);
    ShopCard* boats = shop()->getCardKind(ShopTab::Boats);
    ShopCard* roles = shop()->getCardKind(ShopTab::Roles);
    ASSERT_TRUE(allies && boats && roles);
    EXPECT_EQ(allies->getDescriptionKind(), 13);  // the description of a monster's row
    EXPECT_EQ(boats->getDescriptionKind(), 13);
    EXPECT_EQ(roles->getDescriptionKind(), -1);
    EXPECT_STREQ(allies->getCostTypeColumn(), "costtype");
    EXPECT_STREQ(boats->getCostTypeColumn(), "costtype");

    EXPECT_EQ(allies->unlock(monster(2001)), SHOP_DONE);
    void* gunner = allies->findRecord(monster(2001));
    // The same address, not an equal copy: the level and the use flag changed through the kind are
    // read back from the player below.
    ASSERT_EQ(gunner, player()->getAllyData(2001));
    EXPECT_EQ(allies->getRecordId(gunner), 2001);
    EXPECT_EQ(allies->getRecordLevel(gunner), 1);
    EXPECT_EQ(allies->getRecordRow(gunner), monster(2001));
    EXPECT_EQ(allies->upgrade(gunner), SHOP_DONE);
    EXPECT_EQ(player()->getAllyData(2001)->level, 2);
    EXPECT_FALSE(allies->getUpgradeDes(gunner).empty());
    allies->equip(gunner, true);
    EXPECT_TRUE(player()->getAllyData(2001)->isUse);

    TableRow* bruno = config()->roleTable.FindRowById(2);
    EXPECT_EQ(roles->unlock(bruno), SHOP_DONE);
    void* role = roles->findRecord(bruno);
    ASSERT_EQ(role, player()->getRoleData(2));
    EXPECT_EQ(roles->getRecordRow(role), bruno);
    // Choosing a role also releases the former one; role 1 was in use from the start and must have
    // lost its flag afterwards.
    roles->equip(role, true);
    EXPECT_TRUE(player()->getRoleData(2)->isUse);
    EXPECT_FALSE(player()->getRoleData(1)->isUse);
    // A role is never unequipped: the one in use stays.
    roles->equip(role, false);
    EXPECT_TRUE(player()->getRoleData(2)->isUse);
}
