// Gun and tool cards: every state's pictures, visibility, touch, colours, bound action and
// user data, the level bar and its roll, and what the cards' kinds ask of the managers.

#include <map>
#include <sstream>

#include "core/cell_parser.h"
#include "shop_actions_fixture.h"
#include "widgets/rolling_bar.h"
#include "ui/shop/shop_gun_card.h"
#include "ui/shop/shop_tool_card.h"

using namespace shoptest;
using ui::window::ShopCard;
using ui::window::ShopGunCard;

namespace {

// Everything a card shows and binds, by "widget.property" (plate children as "bg1/num"), with
// the tint and the pulse of its icon.
Look describe(ImageView* card, const void* record) {
    // The paths differ from those of an ally card: the level text and the bar's head are named
    // from the card's root here, without "level_bar/" in front. A key that follows the wrong
    // layout finds no match in the look.
    Look look = describeCard(
        card, record,
        {"title",        "img_new",       "img_use",     "unlock_desc", "count",        "info_img",
         "btn_equip",    "img_dec",       "bg1",         "bg2",         "bg1/cur_img",  "bg1/num",
         "bg1/btn_name", "bg1/btn_numbg", "bg2/cur_img", "bg2/num",     "bg2/btn_name", "bg2/btn_numbg",
         "bg2/lock",     "level_num",     "item"});
    Widget* icon = engine::ui::findWidget(card, "icon");
    look["icon.tint"] = colourText(icon->getColor());
    // Tells only whether the icon moves at all; two pulses would read "1" as well. The test that
    // draws a card again and again counts the actions itself for that reason.
    look["icon.pulse"] = icon->getNumberOfRunningActions() > 0 ? "1" : "0";
    return look;
}

// Gives null when the card has no bar yet, which the test of a card without a row relies on. The
// "level_bar" widget itself is used unchecked, so the card must be of a kind that has one.
RollingBar* levelBar(ImageView* card) {
    return dynamic_cast<RollingBar*>(engine::ui::findWidget(card, "level_bar")->getChildByTag(ShopCard::kLevelBarTag));
}

// Counts by type over all children, because a search by tag would stop at the first bar and hide a
// second one.
int barsIn(ImageView* card) {
    int n = 0;
    for (engine::Node* c : engine::ui::findWidget(card, "level_bar")->getChildren())
        n += dynamic_cast<RollingBar*>(c) ? 1 : 0;
    return n;
}

// Guns and tools can be paid for in both currencies from the start, and the tests lower a balance
// where a price has to be out of reach. The tests begin on the list of guns without tapping its
// tab.
class ShopCardTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        player()->setProp(ItemType::Coin, 100000);
        player()->setProp(ItemType::Gold, 1000);
        openFinished();
    }
    // Draws every card again and describes the card of row id.
    Look cardLook(int id, const void* record) {
        shop()->updateAllScrollItem();
        ImageView* card = shop()->findCard(id);
        // A function that returns a value can't use ASSERT_NE, so a missing card is reported here
        // and an empty look returned; the caller's comparison then fails too instead of reading
        // through a null pointer.
        EXPECT_NE(card, nullptr) << id;
        return card ? describe(card, record) : Look{};
    }
    static std::string msg(const char* key) { return config()->getMsgString(key); }

    // A card of a row of the test's own table, drawn by the tab's kind on the shop's root.
    ImageView* customCard(const char* templateName, TableRow* row, int tab) {
        // Copies the laid-out template, so a row that is in no shipped table is drawn on real
        // widgets. The row is given to the card as a bare pointer, so the table it comes from has
        // to stay alive while the card is in use.
        auto* model = engine::ui::findWidget<ImageView>(shop()->getPanel(), templateName);
        auto* card = dynamic_cast<ImageView*>(model->clone());
        // Must come before render(), which gets nothing but the card and finds the row through its
        // user data.
        card->setUserData(row);
        shop()->getLayout()->addChild(card);
        shop()->getCardKind(tab)->render(card, false);
        return card;
    }
};

}  // namespace

// Unlike the ally table, this one puts the player back after each case, so the cases do not lean
// on one another. A new case may change guns and coins freely; anything else it alters it has to
// restore itself.
TEST_F(ShopCardTest, GunCardsInEveryState) {
    // Shipped: the pistol (gun 1) has unlimited ammunition, is equipped for good and is owned.
    ASSERT_NE(weapons()->getWeaponData(1), nullptr);
    auto pistol = [] { return weapons()->getWeaponData(1); };
    const std::string unlockAt1 = "Clear level 1 to get it";
    // Pins the shipped wording that the expected texts are made from: the "_" is replaced by the
    // row's "unlock_num", so 1 gives "Clear level 1 to get it". If the message is reworded, this
    // check fails first and says why.
    ASSERT_EQ(msg("ui_shop_unlockGunAtNum"), "Clear level _ to get it");

    // setUp runs while the other tab is open and returns the record that the buttons are expected
    // to carry; null stands for a gun the player does not own.
    struct Case {
        const char* name;
        std::function<const void*()> setUp;  // returns the gun's record (null: locked)
        int id;
        Look want;
    };
    const Case cases[] = {
        {"locked, can be unlocked", [] { return nullptr; }, 2,
         {{"tint", kGreyTint},
          {"icon.tint", kGreyTint},
          {"icon.pulse", "0"},
          {"title.text", "Shotgun"},
          {"img_new.shown", "0"},
          {"img_use.shown", "0"},
          {"count.shown", "0"},
          {"bg1.shown", "0"},
          {"img_dec.shown", "0"},
          {"unlock_desc.shown", "1"},
          {"unlock_desc.text", unlockAt1},
          {"unlock_desc.color", kShortColour},
          {"info_img.touch", "1"},
          {"info_img.action", "info"},
          {"info_img.data", "row"},
          {"btn_equip.pic", "gui/icon/btn_gray.png"},
          {"btn_equip.action", "none"},
          {"bg2.pic", "gui/button/labelbg3.png"},
          {"bg2/btn_numbg.pic", "gui/icon/shop_btn_numbg2.png"},
          {"bg2/btn_name.pic", "gui/txt/buy_dir.png"},
          {"bg2/cur_img.pic", "gui/icon/glodcoin.png"},
          {"bg2/num.text", "800"},
          {"bg2/num.color", kCoinColour},
          {"bg2/lock.shown", "0"},
          {"bg2.touch", "1"},
          {"bg2.action", "unlock"},
          {"bg2.data", "row"},
          {"level_num.text", "0/10"},
          {"level_num.shown", "0"},
          {"item.shown", "0"}}},
        {"locked, unlocked with gold", [] { return nullptr; }, 4,
         {{"bg2/cur_img.pic", "gui/icon/coin_gold.png"},
          {"bg2/num.text", "60"},
          {"bg2/num.color", kGoldColour},
          {"unlock_desc.text", "Clear level 10 to get it"}, {"bg2.action", "unlock"}}},
        {"owned, not in use, ammunition below the limit",
         [] {
             // Level 3 decides several wanted values at once: an upgrade price of 440, the text
             // "3/10" and an ammunition limit of 140. The 60 rounds the gun comes with are below
             // that limit, so the left plate still sells.
             weapons()->addWeapon(2, 3, false, false);
             return weapons()->getWeaponData(2);
         },
         2,
         {{"tint", kWhiteTint},
          {"icon.tint", kWhiteTint},
          {"icon.pulse", "1"},
          {"img_new.shown", "0"},
          {"img_use.shown", "0"},
          {"unlock_desc.shown", "0"},
          {"count.shown", "1"},
          {"count.text", "60"},
          {"bg1.shown", "1"},
          {"bg1.pic", "gui/button/labelbg.png"},
          {"bg1/btn_numbg.pic", "gui/icon/shop_btn_numbg.png"},
          {"bg1/btn_name.pic", "gui/txt/buy_bullet2.png"},
          {"bg1/cur_img.shown", "1"},
          {"bg1/num.text", "50"},
          {"bg1/num.color", kCoinColour},
          {"bg1.touch", "1"},
          {"bg1.action", "buy"},
          {"bg1.data", "record"},
          {"img_dec.shown", "1"},
          {"img_dec.pic", "gui/txt/equipment.png"},
          {"btn_equip.pic", "gui/icon/iconbg_yellow.png"},
          {"btn_equip.touch", "1"},
          {"btn_equip.action", "equip"},
          {"btn_equip.data", "record"},
          {"bg2.pic", "gui/button/labelbg.png"},
          {"bg2/btn_numbg.pic", "gui/icon/shop_btn_numbg.png"},
          {"bg2/btn_name.pic", "gui/txt/upgrade_gun2.png"},
          {"bg2/num.text", "440"},  // 200 + 2 x 120 at level 3
          {"bg2/num.color", kCoinColour},
          {"bg2/lock.shown", "0"},
          {"bg2.touch", "1"},
          {"bg2.action", "upgrade"},
          {"bg2.data", "record"},
          {"level_num.text", "3/10"},
          {"level_num.shown", "1"},
          {"item.shown", "1"}}},
        {"owned, in use",
         [] {
             weapons()->addWeapon(2, 3, false, true);
             // Being added does not put this gun in use; the case before shows it owned with
             // "equip" on offer. Hence the separate call.
             weapons()->useGun(2, true);
             return weapons()->getWeaponData(2);
         },
         2,
         // New, but the second card of the list is made after the list cleared the flags.
         {{"img_new.shown", "0"},
          {"img_dec.pic", "gui/txt/shop_txt_equiped.png"},
          {"btn_equip.pic", "gui/icon/shop_btnbg.png"},
          {"btn_equip.touch", "1"},
          {"btn_equip.action", "unequip"},
          {"btn_equip.data", "record"},
          {"img_use.shown", "1"}}},
        {"owned, unlimited ammunition, in use, new",
         [pistol] {
             // The pistol has just been added again by the end of the loop below, and nothing here
             // puts it in use, yet "img_use" is wanted: a gun equipped for good is in use as soon
             // as it is owned.
             pistol()->isNewUnlock = true;
             return pistol();
         },
         1,
         {{"img_new.shown", "1"},  // the first card is made before the flags are cleared
          {"img_dec.shown", "0"},
          {"btn_equip.pic", "gui/icon/btn_gray.png"},
          {"btn_equip.touch", "0"},
          {"img_use.shown", "1"},
          {"count.shown", "0"},
          {"bg1.shown", "1"},
          {"bg1/num.shown", "1"},
          {"bg1/num.text", "MAX"},
          {"bg1/num.color", kCoinColour},
          {"bg1/cur_img.shown", "0"},
          {"bg1/btn_numbg.shown", "0"},
          {"bg1.pic", "gui/button/labelbg2.png"},
          {"bg1/btn_name.pic", "gui/txt/buy_bullet.png"},
          {"bg1.action", "none"},
          {"bg2.action", "upgrade"}}},
        {"owned, unlimited ammunition, not in use",
         [pistol] {
             // Cleared by hand to reach a state in which the two marks part: the gun no longer
             // counts as used, but its equip button must stay dead and unlabelled, because that
             // follows from the row and not from this flag.
             pistol()->isUse = false;
             return pistol();
         },
         1, {{"img_use.shown", "0"}, {"img_dec.shown", "0"}, {"btn_equip.touch", "0"}}},
        {"owned, ammunition at the limit",
         [] {
             weapons()->addWeapon(2, 3, false, false);
             // Exactly at the limit, where nothing more is sold. The case after it has 139 rounds
             // and still gets the price and the buy action, so the two together fix the boundary:
             // the plate closes when the stock reaches the limit, not one round earlier.
             weapons()->getWeaponData(2)->amm = 140;  // "amm_max" 120|9_10 at level 3
             return weapons()->getWeaponData(2);
         },
         2,
         {{"count.shown", "1"},
          {"count.text", "140"},
          {"bg1/num.text", "MAX"},
          {"bg1/num.color", kCoinColour},
          {"bg1/cur_img.shown", "0"},
          {"bg1/btn_numbg.shown", "0"},
          {"bg1.pic", "gui/button/labelbg2.png"},
          {"bg1/btn_name.pic", "gui/txt/buy_bullet.png"},
          {"bg1.touch", "0"}}},
        {"owned, one round short of the limit",
         [] {
             weapons()->addWeapon(2, 3, false, false);
             weapons()->getWeaponData(2)->amm = 139;
             return weapons()->getWeaponData(2);
         },
         2, {{"bg1/num.text", "50"}, {"bg1.touch", "1"}, {"bg1.action", "buy"}}},
        {"owned, at the top level",
         [] {
             // The gun is at its top level before its card is made, so the upgrade state never
             // came up on this card. A gun that reaches the top on an existing card takes another
             // path, which the test with single-level rows covers.
             weapons()->addWeapon(2, 10, false, false);
             return weapons()->getWeaponData(2);
         },
         2,
         {{"bg2/num.text", "MAX"},
          {"bg2/num.color", kCoinColour},
          {"bg2/cur_img.shown", "0"},
          {"bg2/btn_numbg.shown", "0"},
          {"bg2.pic", "gui/button/labelbg2.png"},
          {"bg2.touch", "1"},  // as laid out
          {"bg2.action", "none"},  // a card made at the top level has no upgrade handler
          {"level_num.text", "10/10"},
          {"level_num.shown", "1"},
          {"item.shown", "0"}}},
        {"owned, prices the player cannot pay",
         [] {
             weapons()->addWeapon(2, 3, false, false);
             // One coin short of the 50 that ammunition costs, the tightest balance that must turn
             // the price to kShortColour. The upgrade at 440 is out of reach as well. The prices
             // stay readable; just their colour changes.
             player()->setProp(ItemType::Coin, 49);
             return weapons()->getWeaponData(2);
         },
         2,
         {{"bg1/num.text", "50"},
          {"bg1/num.color", kShortColour},
          {"bg2/num.text", "440"},
          {"bg2/num.color", kShortColour}}},
        {"locked, cannot be unlocked here",
         [] {
             // Takes away even the pistol, the one gun here that can't be unlocked in the shop,
             // because there is no other way to see its card locked.
             weapons()->clearData();
             player()->setProp(ItemType::Coin, 0);
             return nullptr;
         },
         1,
         {{"tint", kGreyTint},
          {"unlock_desc.text", "Buy it in the shop"},  // no "unlock_num": the row's "ui_des" message
          {"bg2/lock.shown", "1"},
          {"bg2.touch", "0"},
          {"bg2.pic", "gui/button/labelbg2.png"},
          {"bg2/cur_img.shown", "0"},
          {"bg2/btn_name.shown", "0"},
          {"bg2/num.shown", "0"},
          {"bg2/btn_numbg.shown", "0"},
          {"bg2.action", "none"},
          {"btn_equip.pic", "gui/icon/btn_gray.png"},
          {"level_num.text", "0/10"},
          {"level_num.shown", "0"}}},
    };
    // Each case on a list of its own, as the player would find it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving the guns before the set-up and coming back after it makes the cards from the new
        // state. Drawing the old cards again would not do: the new mark and the handler of the
        // right plate depend on what the gun was when its card was made.
        tapTab(ShopTab::Tools);
        const void* record = c.setUp();
        tapTab(ShopTab::Guns);
        ImageView* card = shop()->findCard(c.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(lookDifferences(describe(card, record), c.want), "");
        // Removes the record that the case's pointer refers to, so it has to come after the
        // comparison. The pistol and the coins are then given back; gold needs no such step, as no
        // case spends or sets it.
        weapons()->clearData();
        weapons()->addWeapon(1, 1, false, false);
        player()->setProp(ItemType::Coin, 100000);
    }
}

// Here the same cards are drawn again from state to state, where the gun cases get new ones. The
// bomb goes from 5 pieces to full and back, so each thing a full card hides or disables must also
// be restored.
TEST_F(ShopCardTest, ToolCardsInEveryState) {
    tapTab(ShopTab::Tools);
    // This pointer is the manager's own record and stays valid throughout; writing to it changes
    // what the next drawing shows, with no price paid.
    ToolData* bomb = tools()->getToolData(1);  // shipped: 5 pieces, in use
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(bomb->isUse);

    // Null is passed because the player does not own tool 3, and the unlock plate is accordingly
    // expected to carry the row.
    Look locked = cardLook(3, nullptr);  // "unlock_num" 2
    EXPECT_EQ(lookDifferences(locked, {{"tint", kGreyTint},
                                   {"unlock_desc.text", "Clear level 2 to get it"},
                                   {"unlock_desc.color", kShortColour},
                                   {"bg1.shown", "0"},
                                   {"bg1.touch", "0"},  // a locked tool's left plate takes no taps
                                   {"count.shown", "0"},
                                   {"bg2/num.text", "500"},
                                   {"bg2.action", "unlock"},
                                   {"bg2.data", "row"},
                                   {"btn_equip.pic", "gui/icon/btn_gray.png"},
                                   {"btn_equip.action", "none"}}),
              "");

    Look owned = cardLook(1, bomb);
    EXPECT_EQ(lookDifferences(owned, {{"tint", kWhiteTint},
                                  {"icon.pulse", "1"},
                                  {"count.shown", "1"},
                                  {"count.text", "5"},
                                  {"bg1.pic", "gui/button/labelbg.png"},
                                  {"bg1/btn_name.pic", "gui/txt/buy2.png"},
                                  {"bg1/cur_img.shown", "1"},
                                  {"bg1/btn_numbg.shown", "1"},
                                  {"bg1/num.text", "30"},
                                  {"bg1/num.color", kCoinColour},
                                  {"bg1.touch", "1"},
                                  {"bg1.action", "buy"},
                                  {"bg1.data", "record"},
                                  {"bg2/btn_name.pic", "gui/txt/upgrade.png"},
                                  {"bg2/num.text", "200"},
                                  {"bg2.touch", "1"},
                                  {"bg2.action", "upgrade"},
                                  {"img_dec.pic", "gui/txt/shop_txt_equiped.png"},
                                  {"btn_equip.action", "unequip"},
                                  {"img_use.shown", "1"},
                                  {"level_num.text", "1/10"},
                                  {"level_num.shown", "1"},
                                  {"item.shown", "1"}}),
              "");

    // Both limits are reached at once: 99 pieces close the left plate, level 10 closes the right
    // one. The drawing after this must turn "bg1/num" and "bg2/num" alike to "MAX" and stop the
    // taps on both plates.
    bomb->num = 99;  // "count_max"
    bomb->level = 10;
    Look full = cardLook(1, bomb);
    EXPECT_EQ(lookDifferences(full, {{"count.text", "99"},
                                 {"bg1/num.text", "MAX"},
                                 {"bg1/num.color", kCoinColour},
                                 {"bg1/cur_img.shown", "0"},
                                 {"bg1/btn_numbg.shown", "0"},
                                 {"bg1.pic", "gui/button/labelbg2.png"},
                                 {"bg1.touch", "0"},
                                 {"bg1.action", "buy"},  // still attached, but the plate takes no taps
                                 {"bg2/num.text", "MAX"},
                                 {"bg2.pic", "gui/button/labelbg2.png"},
                                 {"bg2.touch", "0"},
                                 {"level_num.text", "10/10"},
                                 {"item.shown", "0"}}),
              "");

    // One piece and one level below the limits, the nearest state in which both plates must sell
    // again. This catches a drawing that hides the price or switches off the taps for a full tool
    // but does not undo it.
    bomb->num = 98;
    bomb->level = 9;
    tools()->useTool(1, false);
    Look back = cardLook(1, bomb);
    EXPECT_EQ(lookDifferences(back, {{"bg1/num.text", "30"},
                                 {"bg1.touch", "1"},
                                 {"bg2/num.text", "1000"},  // 200 + 8 x 100
                                 {"bg2.touch", "1"},
                                 {"img_dec.pic", "gui/txt/equipment.png"},
                                 {"btn_equip.action", "equip"},
                                 {"img_use.shown", "0"}}),
              "");
}

// Draws cards for rows that are in no shipped table, each built to break one assumption: no unlock
// level, a name that can't be converted, a top level of 0, a missing message and a gun of a single
// level.
TEST_F(ShopCardTest, RowsOfTheirOwnReachTheRareStates) {
    DataTable table;
    // Cells are separated by tabs and have to follow the order of the column line, empty ones
    // included. Row 50 is a tool and has its message under "des_ui"; the gun rows have theirs
    // under "ui_des".
    table.Open(
        "custom\n"
        "id\tname\ticon\tcost_type\tmax_level\tupgrade_cost\tunlock_num\tui_des\tdes_ui\tunlock_cost\t"
        "unlock_cost_type\tcan_unlock\tamm_max\tbuy_bullet\tcount_max\tprice\n"
        "50\tSpare\ticon/tool/tool1.png\t1\t10\t100\t0\t\tdes_ui_tool_shop\t90\t1\t0\t\t\t9\t10\n"
        "51\t\xff\xfeOdd\ticon/weapon/gun2.png\t1\t10\t100\t12\tui_des_gun_shop\t\t90\t1\t1\t10\t5_5\t\t\n"
        "2\tNo top\ticon/weapon/gun2.png\t1\t0\t100\t0\tui_des_gun_shop\t\t90\t1\t1\t10\t5_5\t\t\n"
        "52\tNo key\ticon/weapon/gun2.png\t1\t10\t100\t0\tno_such_key\t\t90\t1\t1\t10\t\t\t\n",
        true);
    // Six lines go in and five are counted, so the count includes one line besides the four rows
    // of data. The check stops the test before a badly split text could make FindRowById() miss
    // its rows.
    ASSERT_EQ(table.GetRowCount(), 5);

    // A tool that cannot be unlocked here: padlocked, its own message, no price.
    ImageView* spare = customCard("img_item_tool", table.FindRowById(50), ShopTab::Tools);
    EXPECT_EQ(lookDifferences(describe(spare, nullptr), {{"unlock_desc.text", "Buy it in the shop"},
                                                     {"bg2/lock.shown", "1"},
                                                     {"bg2.touch", "0"},
                                                     {"bg2/num.shown", "0"},
                                                     {"bg2.action", "none"}}),
              "");

    // A name that is no GB2312 shows its raw bytes; every "_" of the unlock text takes the level.
    ImageView* odd = customCard("img_item_gun", table.FindRowById(51), ShopTab::Guns);
    EXPECT_EQ(label(odd, "title"), "\xff\xfeOdd");
    EXPECT_EQ(label(odd, "unlock_desc"), "Clear level 12 to get it");

    // A top level below 1 gives an empty bar, never a division by zero.
    weapons()->addWeapon(2, 3, false, false);
    // The row borrows id 2 so that the card finds the shotgun just added: the level 3 comes from
    // the player's record, the top level 0 from this row. A made-up id would leave the card locked
    // and its fill uncomputed.
    ImageView* noTop = customCard("img_item_gun", table.FindRowById(2), ShopTab::Guns);
    ASSERT_NE(levelBar(noTop), nullptr);
    EXPECT_EQ(levelBar(noTop)->getPercent(), 0);
    EXPECT_EQ(label(noTop, "level_num"), "3/0");
    EXPECT_FALSE(child(noTop, "level_num")->isVisible());
    EXPECT_FALSE(child(noTop, "item")->isVisible());
    // Level 3 is beyond a top level of 0, so the gun counts as fully upgraded and the plate offers
    // nothing more.
    EXPECT_EQ(label(child(noTop, "bg2"), "num"), "MAX");

    // A message key missing from the messages gives an empty unlock text; an empty
    // "buy_bullet" has no price.
    ImageView* noKey = customCard("img_item_gun", table.FindRowById(52), ShopTab::Guns);
    EXPECT_EQ(label(noKey, "unlock_desc"), "");
    // A price of -1 can't be mistaken for a real one, whereas 0 would read as free. Row 51 with
    // "5_5" shows the normal result next to it.
    EXPECT_EQ(ShopGunCard::ammunitionPrice(table.FindRowById(52)), -1);
    EXPECT_EQ(ShopGunCard::ammunitionPrice(table.FindRowById(51)), 5);

    // A gun of a single level drawn locked and then owned: its right plate asks for the
    // upgrade (which reports the top level), no longer for the unlock.
    DataTable single;
    single.Open(
        "single\n"
        "id\tname\ticon\tcost_type\tmax_level\tupgrade_cost\tunlock_cost\tunlock_cost_type\tcan_unlock\tamm_max\n"
        "3\tOne level\ticon/weapon/gun3.png\t1\t1\t100\t90\t1\t1\t10\n",
        true);
    ImageView* one = customCard("img_item_gun", single.FindRowById(3), ShopTab::Guns);
    // The starting point has to be certain: if the card were not bound to the unlock, the change
    // checked below would prove nothing.
    ASSERT_EQ(Shop::getBoundAction(child(one, "bg2")), ShopButton::Unlock);
    weapons()->addWeapon(3, 1, false, false);
    // Draws the existing card again now that the gun is owned. Level 1 is already the top, so the
    // card goes straight from locked to "MAX" without a state in which an upgrade had a price.
    shop()->updateGunItem(one, true);
    EXPECT_EQ(label(child(one, "bg2"), "num"), "MAX");
    EXPECT_EQ(Shop::getBoundAction(child(one, "bg2")), ShopButton::Upgrade);
    // The data has to change together with the action. An unlock handler reads this pointer as a
    // table row, an upgrade works on a record, and the pointer is untyped, so a mismatch would go
    // unnoticed until it is used.
    EXPECT_EQ(child(one, "bg2")->getUserData(), weapons()->getWeaponData(3));

    // A card without a row is left as it is.
    auto* bare = dynamic_cast<ImageView*>(shop()->getItemTemplate()->clone());
    // A fresh copy of the template has no row in its user data. The picture is noted beforehand,
    // and the missing bar afterwards shows that the drawing stopped before it added anything.
    const std::string before = picture(bare, "btn_equip");
    shop()->updateGunItem(bare, true);
    EXPECT_EQ(picture(bare, "btn_equip"), before);
    EXPECT_EQ(levelBar(bare), nullptr);
}

// Follows the roll step by step, with the head that travels at the end of the fill. The gun has 3
// of 10 levels, so a still drawing stands at 30 and an animated one climbs there from 20.
TEST_F(ShopCardTest, TheLevelBarRollsOnlyWhenAnimated) {
    weapons()->addWeapon(2, 3, false, false);
    shop()->updateAllScrollItem();
    ImageView* card = shop()->findCard(2);
    ASSERT_NE(card, nullptr);
    Widget* head = child(card, "item");

    shop()->updateGunItem(card, false);
    RollingBar* bar = levelBar(card);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 30);
    EXPECT_FALSE(bar->isRolling());
    // The rolling bar takes the exact place of the laid-out "bar", which is hidden further down;
    // otherwise a second, unmoving fill would be seen.
    EXPECT_EQ(bar->getPosition(), child(card, "bar")->getPosition());
    EXPECT_EQ(bar->getTextureFile(), "gui/bar/shop_bar.png");
    // The three orders rise from fill to head to number, so the head covers the end of the fill
    // and the level text stays readable on top of both.
    EXPECT_EQ(bar->getLocalZOrder(), 10);
    EXPECT_EQ(head->getLocalZOrder(), 1000);
    EXPECT_EQ(child(card, "level_num")->getLocalZOrder(), 10000);
    EXPECT_FALSE(child(card, "bar")->isVisible());
    // Repeats the card's own formula, whole-number cuts included, since a head off by a fraction
    // of a point would fail the comparison. The offset counts from the bar's middle: with a width
    // of 200, 50 percent gives 0 and 30 percent gives 100 x -20 / 50 = -40, so the head stands 40
    // to the left of x.
    auto headX = [&](int percent) {
        const int x = static_cast<int>(bar->getPositionX()) + 3;
        return static_cast<float>(static_cast<int>(x + bar->getContentSize().width / 2 * (percent - 50) / 50.0));
    };
    EXPECT_FLOAT_EQ(head->getPositionX(), headX(30));

    shop()->updateGunItem(card, true);
    // Fetched again because the drawing may have replaced the bar, in which case the old pointer
    // would be of no use.
    bar = levelBar(card);
    EXPECT_EQ(bar->getPercent(), 20);  // from the previous level's fill
    EXPECT_TRUE(bar->isRolling());
    std::vector<int> seen{20};
    // At most 20 steps, so a bar that fails to stop ends in a failed check and not in an endless
    // loop; the roll itself needs five.
    for (int i = 0; i < 20 && bar->isRolling(); ++i) {
        runner.step(0.0101f);
        // Notes a value just when it changes, so a step that moves nothing does not upset the
        // expected series. The head is compared on each step all the same, as it must not lag
        // behind the fill.
        if (seen.back() != static_cast<int>(bar->getPercent())) seen.push_back(static_cast<int>(bar->getPercent()));
        EXPECT_FLOAT_EQ(head->getPositionX(), headX(static_cast<int>(bar->getPercent())));
    }
    EXPECT_EQ(seen, (std::vector<int>{20, 22, 24, 26, 28, 30}));
    EXPECT_FALSE(bar->isRolling());

    // Just unlocked: level 1 of 10 rolls up from an empty bar.
    weapons()->getWeaponData(2)->level = 1;
    shop()->updateGunItem(card, true);
    EXPECT_EQ(levelBar(card)->getPercent(), 0);
    // Twice as many steps as 10 percent needs at 2 a step, so this also shows that the bar stops
    // at its goal and does not run past it.
    runner.steps(10, 0.0101f);
    EXPECT_EQ(levelBar(card)->getPercent(), 10);
}

// Repeated drawing must replace what an earlier one added to the card. Bars left behind would lie
// on top of each other, and pulses left running would add up.
TEST_F(ShopCardTest, DrawingACardAgainKeepsOneBarAndOnePulse) {
    weapons()->addWeapon(2, 3, false, false);
    shop()->updateAllScrollItem();
    ImageView* card = shop()->findCard(2);
    // Goes through both entry points, updateGunItem() and renderCard(), with the roll switched on
    // and off, because each of them could leave a bar behind.
    for (int i = 0; i < 4; ++i) {
        shop()->updateGunItem(card, i % 2 == 0);
        shop()->renderCard(card, false);
    }
    EXPECT_EQ(barsIn(card), 1);
    // One frame passes before the count, so the number is that of the actions really running on
    // the icon.
    runner.step();
    EXPECT_EQ(child(card, "icon")->getNumberOfRunningActions(), 1u);
    // And so does a list built again for the same tab.
    tapTab(ShopTab::Tools);
    tapTab(ShopTab::Guns);
    for (ImageView* c : shop()->getCards()) EXPECT_EQ(barsIn(c), 1);
}

// The guide keeps bare pointers to buttons on cards, and those cards go when the list is emptied.
// The test checks that the entries are dropped at that moment and that the tools' buttons get
// indices of their own, 14 and up.
TEST_F(ShopCardTest, CardButtonsAreTutorialTargetsUntilTheirListIsEmptied) {
    ImageView* gun1 = shop()->findCard(1);
    ImageView* gun2 = shop()->findCard(2);
    ASSERT_NE(gun2, nullptr);
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 10), child(gun1, "bg2"));
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 11), child(gun2, "bg1"));
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 12), child(gun2, "bg2"));
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 13), child(gun2, "btn_equip"));
    EXPECT_EQ(guide()->getBtnFlag(WindowId::Shop, 13), 1);
    // Index 14 belongs to the tools, so it must be empty as long as their list has not been built.
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 14), nullptr);

    tapTab(ShopTab::Tools);
    for (int index = 10; index <= 13; ++index) {
        // Both the button and its flag are cleared; a flag of 1 without a button would announce a
        // target that is gone.
        EXPECT_EQ(guide()->getBtn(WindowId::Shop, index), nullptr) << index;
        EXPECT_EQ(guide()->getBtnFlag(WindowId::Shop, index), 0) << index;
    }
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 14), child(shop()->findCard(1), "bg1"));
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 19), child(shop()->findCard(2), "btn_equip"));
    // The tab buttons stay.
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 1), shop()->getTabBtn(ShopTab::Guns));

    // Closing the window drops the remaining entries too, those of the tab buttons included, which
    // had outlived the change of tab.
    windows->close(WindowId::Shop);
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 19), nullptr);
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 1), nullptr);
}

// ---- what the card kinds ask of the managers ----------------------------------------------

TEST_F(ShopCardTest, TheKindsOperationsAreTheManagersShopOperations) {
    ShopCard* guns = shop()->getCardKind(ShopTab::Guns);
    ShopCard* toolKind = shop()->getCardKind(ShopTab::Tools);
    ASSERT_NE(guns, nullptr);
    ASSERT_NE(toolKind, nullptr);
    EXPECT_EQ(guns->getTab(), ShopTab::Guns);
    EXPECT_EQ(toolKind->getTab(), ShopTab::Tools);
    EXPECT_EQ(guns->getDescriptionKind(), 9);
    EXPECT_EQ(toolKind->getDescriptionKind(), 8);
    EXPECT_STREQ(guns->getCostTypeColumn(), "cost_type");

    // The sum is chosen so that the purchases use it up exactly: 1000 - 800 for the unlock leaves
    // 200, and the first upgrade costs 200. The second upgrade must then fail with
    // SHOP_NO_CURRENCY.
    player()->setProp(ItemType::Coin, 1000);
    TableRow* shotgun = config()->weaponTable.FindRowById(2);
    EXPECT_EQ(guns->findRecord(shotgun), nullptr);
    EXPECT_EQ(guns->unlock(shotgun), SHOP_DONE);  // 800 coins
    // findRecord() returns an untyped pointer; the cast is right because the kind of the guns' tab
    // hands out weapon records. The pointer stays in use below, so each change made through the
    // kind is seen on it.
    auto* gun = static_cast<WeaponData*>(guns->findRecord(shotgun));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(player()->getProp(ItemType::Coin), 200);
    EXPECT_EQ(guns->getRecordId(gun), 2);
    EXPECT_EQ(guns->getRecordLevel(gun), 1);
    EXPECT_EQ(guns->getRecordRow(gun), shotgun);
    EXPECT_EQ(guns->unlock(nullptr), SHOP_INVALID);
    EXPECT_EQ(guns->upgrade(gun), SHOP_DONE);  // 200 at level 1
    EXPECT_EQ(gun->level, 2);
    EXPECT_FALSE(guns->getUpgradeDes(gun).empty());
    EXPECT_EQ(guns->upgrade(gun), SHOP_NO_CURRENCY);
    // Exactly the price of one lot of ammunition. The purchase adds 30 rounds to the stock noted
    // before it and leaves no coins, which shows that the whole price was taken.
    player()->setProp(ItemType::Coin, 50);
    const int stock = gun->amm;
    EXPECT_EQ(guns->buy(gun), SHOP_DONE);
    EXPECT_EQ(gun->amm, stock + 30);
    EXPECT_EQ(player()->getProp(ItemType::Coin), 0);
    guns->equip(gun, true);
    EXPECT_TRUE(gun->isUse);
    guns->equip(gun, false);
    EXPECT_FALSE(gun->isUse);

    ToolData* bomb = tools()->getToolData(1);
    // Enough for one piece at 30 coins: the bomb goes from 5 to 6, and the second purchase is
    // refused.
    player()->setProp(ItemType::Coin, 30);
    EXPECT_EQ(toolKind->buy(bomb), SHOP_DONE);
    EXPECT_EQ(bomb->num, 6);
    EXPECT_EQ(toolKind->buy(bomb), SHOP_NO_CURRENCY);
    toolKind->equip(bomb, false);
    EXPECT_FALSE(bomb->isUse);
    EXPECT_EQ(toolKind->upgrade(nullptr), SHOP_INVALID);
    EXPECT_EQ(toolKind->getRecordRow(bomb), config()->toolTable.FindRowById(1));

    // The managers saved what changed.
    flushSaves();
    const std::string saved = TempDir::read(savedFile("data_weapon_0.dat"));
    // The file may hold the quotes as they are or escaped, so either form is accepted. The comma
    // after the 2 keeps an id such as 20 from passing for the shotgun's.
    EXPECT_TRUE(saved.find("&quot;id&quot;:2,") != std::string::npos || saved.find("\"id\":2,") != std::string::npos)
        << saved;
}

// Puts a handler of the test's own in place of the one for unlocking and taps a real card, so the
// whole way is covered: touch, handler, purchase and the new drawing of the card.
TEST_F(ShopCardTest, ATapOnACardButtonReachesTheHandlerSetForItsKindOfButton) {
    struct Heard {
        ShopCard* kind;
        Widget* button;
        int phase;
    };
    std::vector<Heard> heard;
    shop()->setButtonHandler(ShopButton::Unlock, [&](ShopCard& kind, Widget* button, Widget::TouchEventType t) {
        // Noted before the filter on the next line, so that each phase of the touch is counted and
        // not just the one that buys.
        heard.push_back({&kind, button, static_cast<int>(t)});
        // Lets a single phase of the tap through and plays the sound. Without this return the
        // handler would try to unlock on each phase, the first time as soon as the finger comes
        // down.
        if (!CommonFunc::onTouchBtnInScroll(button, t, ShopSound::Buy)) return;
        auto* row = static_cast<TableRow*>(button->getUserData());
        // The cards are drawn again only after a successful purchase; a refused one leaves them as
        // they are. Passing true makes the bar roll, which the last checks on the bar depend on.
        if (kind.unlock(row) == SHOP_DONE) shop()->renderCardsOf(ShopCard::rowId(row), true);
    });
    ImageView* card = shop()->findCard(2);
    Widget* unlock = child(card, "bg2");
    clearSounds();
    tapWidget(unlock);
    // A tap without movement gives two calls, phase 0 when the finger goes down and phase 2 when
    // it is lifted.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].kind, shop()->getCardKind(ShopTab::Guns));
    EXPECT_EQ(heard[0].button, unlock);
    EXPECT_EQ(heard[0].phase, 0);
    EXPECT_EQ(heard[1].phase, 2);
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Buy)});
    ASSERT_NE(weapons()->getWeaponData(2), nullptr);
    // Drawn again as owned, the bar rolling from empty.
    EXPECT_EQ(Shop::getBoundAction(child(card, "btn_equip")), ShopButton::Equip);
    // Level 1 of 10 ends at 10 percent, so a value below that shows the roll still on its way.
    EXPECT_LT(levelBar(card)->getPercent(), 10);
    EXPECT_TRUE(levelBar(card)->isRolling());

    // A kind of button without a handler does nothing at all.
    shop()->setButtonHandler(ShopButton::Equip, {});
    clearSounds();
    tapWidget(child(card, "btn_equip"));
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(weapons()->getWeaponData(2)->isUse);
}
