// The card buttons: for every family (buy, upgrade, unlock, equip, the description) and result
// code, the sounds, the toast and how long it holds, what is drawn again, the pop-up and its
// values, and the currencies before and after in the managers and in the saved player file;
// full slots, a fixed gun never pushed out, boats counting their slots afresh, one role in use.

#include <json/json.h>

#include "engine/platform/json.h"
#include "progression/item_grant.h"
#include "progression/prog_common.h"
#include "shop_actions_fixture.h"
#include "ui/common/ui_layout_ex.h"
#include "ui/shop/shop_gun_card.h"

using namespace shoptest;
using TouchEventType = Widget::TouchEventType;
using ui::window::ShopGunCard;

namespace {

// A gun equipped for good that the player can also hold, and a boat that can be unequipped.
const std::vector<Cells> kExtraWeapons = {
    changedRow("weapon.txt", "3", {{"id", "7"}, {"name", "Harpoon"}, {"is_puton_self", "1"}}),
};
// This row is written out whole rather than derived from a shipped one. Its is_puton_self of 0 is
// what lets the boat be unequipped, the opposite of the harpoon's 1 above.
const std::vector<Cells> kExtraMonsters = {
    {{"id", "9105"}, {"name", "Pearl Skiff"}, {"icon", "icon/ally/a3001.png"}, {"isAlly", "105"}, {"hp", "40"},
     {"unlock_des", "lock_a3002"}, {"des_info", "own_a3000"}, {"unlock_cost", "100"}, {"unlock_cost_type", "1"},
     {"can_unlock", "1"}, {"costtype", "1"}, {"upgrade_cost", "50"}, {"max_level", "5"}, {"is_puton_self", "0"}},
};

// What a tap ended in.
struct Outcome {
    // Paths in the order they were played. The comparison with the expected list is by order too,
    // so a refusal heard before the button's own sound would fail.
    std::vector<std::string> sounds;
    bool toastOpen = false;
    std::string toastText;
    float toastHold = 0;
    // Starts at -1 so that it cannot be taken for the kind 1 that a shown toast must have.
    int toastKind = -1;
    // Ids of the cards drawn again since the snapshot that was taken just before the tap.
    std::set<int> redrawn;
    bool slotsRebuilt = false;
    std::vector<std::string> popups;  // "picture amount colour" of each coin pop-up
};

// Which cards the tap must have drawn again: an empty set, just the tapped card, or every id
// listed before the tap. The match is exact, so redrawing too much fails as surely as redrawing
// too little.
enum class Drawn { None, Card, All };

// One row of a table for run(). The rows of a table share one fixture and build on each other:
// what a row spends, levels up or unlocks is still there for the next, so moving, adding or
// removing a row can change the numbers others expect.
struct ResultCase {
    const char* name;
    int id;              // the card
    const char* button;  // its button
    // May be null. It is called before the currencies are sampled, so money it gives or takes does
    // not count as spent.
    std::function<void()> setUp;
    // With true, act() calls the listener with BEGAN and ENDED itself, because a real touch would
    // not reach a widget with touch switched off.
    bool direct;  // the button takes no taps in that state: its handler is called as a tap would
    std::vector<int> sounds;
    const char* toastKey;  // null: no toast
    // Compared only when toastKey is set; rows without a toast leave it at 0.
    float hold;
    Drawn drawn;
    bool slots;
    // Same format as Outcome::popups, for example the coin icon's path followed by " -50 " and the
    // coin colour. An empty string demands that there is no pop-up at all, not that it goes
    // unchecked.
    std::string popup;  // the coin pop-up, "" for none
    // Before minus after, so a cost is positive and a refused purchase must be exactly 0.
    int coinsSpent;
    int goldSpent;
    // May be null. It runs after the common checks, while the state the tap left is untouched. A
    // failing ASSERT inside it leaves just this function, and the remaining rows still run.
    std::function<void()> after;  // more to check
};

// Fixture for the button tests. It opens the shop for a player who can afford most things and owns
// the shotgun, gun 2. act() performs one tap and gathers its effects, and run() holds those
// against a table of expected results.
class ShopActionsTest : public ShopActionTest {
protected:
    // Puts the harpoon and the skiff into the tables; the tests on full slots and on boats look
    // them up by ids 7 and 9105.
    void beforeLaunch() override {
        writeData("weapon.txt", shippedWith("weapon.txt", kExtraWeapons));
        writeData("monster.txt", shippedWith("monster.txt", kExtraMonsters));
    }
    // Later numbers rest on this state: the shotgun at level 3 with no ammunition, 100000 coins
    // and 1000 gold. The shop is opened last, so that its cards are drawn from these values.
    void SetUp() override {
        ShopActionTest::SetUp();
        player()->setProp(ItemType::Coin, 100000);
        player()->setProp(ItemType::Gold, 1000);
        weapons()->addWeapon(2, 3, false, false);
        // Emptied so that the 30 rounds expected after the first purchase are plainly what that
        // purchase brought.
        weapons()->getWeaponData(2)->amm = 0;
        openFinished();
    }
    static TableRow* gunRow(int id) { return config()->weaponTable.FindRowById(id); }
    static TableRow* monster(int id) { return config()->monsterTable.FindRowById(id); }

    // Runs one tap (or its handler) on the button and tells what came of it.
    Outcome act(int id, const char* button, bool direct) {
        // Traces of the previous case are cleared first: its sounds, its toast and the children of
        // the panel, among which its pop-ups would otherwise be counted for this tap. The snapshot
        // comes after that and directly before the tap, so the clearing is not mistaken for
        // redrawing.
        quiet();
        closeToast();
        shop()->getUiPanel()->removeAllChildren();
        Snapshot before;
        if (direct) {
            Widget* w = child(card(id), button);
            // Held by value, so that it stays callable for ENDED whatever the handler does to the
            // button's own listener.
            auto listener = w->getTouchEventListener();
            // An EXPECT with a guard below, since an ASSERT returns without a value and cannot be
            // used in a function that returns an Outcome.
            EXPECT_TRUE(listener) << button;
            if (listener) {
                listener(w, TouchEventType::BEGAN);
                listener(w, TouchEventType::ENDED);
            }
        } else {
            tapOnCard(id, button);
        }
        Outcome o;
        o.sounds = effects();
        const Toast t = toast();
        o.toastOpen = t.open;
        o.toastText = t.text;
        o.toastHold = t.hold;
        o.toastKind = t.kind;
        o.redrawn = before.redrawn();
        o.slotsRebuilt = before.slotsRebuilt();
        for (ImageView* p : coinPopups()) {
            // A pop-up without its number is recorded with question marks, so the case fails on
            // the comparison instead of crashing on a null pointer.
            auto* num = child<engine::ui::TextBMFont>(p, "num");
            o.popups.push_back(picture(p) + " " + (num ? num->getString() : "?") + " " +
                               (num ? colourText(num->getColor()) : "?"));
        }
        return o;
    }

    // The coins and gold in the saved player file.
    std::pair<int, int> savedCurrencies() {
        // A member missing from the parsed section reads as a JSON null, which asInt() turns into
        // 0.
        Json::Value v;
        EXPECT_TRUE(engine::json::parse(savedSection("data_player_0.dat", "player"), &v));
        return {v["coin"].asInt(), v["gold"].asInt()};
    }

    // Runs the rows in order. For each it calls setUp, samples the currencies, taps, and then
    // compares sounds, toast, redrawn cards, slots, pop-up, amounts spent and the saved file
    // before calling the row's own check.
    void run(const std::vector<ResultCase>& cases) {
        for (const ResultCase& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.setUp) c.setUp();
            // Sampled after setUp. The gun unlock sets 2000 coins first, so its 1500 is measured
            // as 2000 - 500 and not against the balance of the row before.
            const int coins = player()->getProp(ItemType::Coin);
            const int gold = player()->getProp(ItemType::Gold);
            // Listed before the tap, so a Drawn::All row demands that each card present at that
            // moment was drawn again.
            const std::set<int> all = allCardIds();
            Outcome o = act(c.id, c.button, c.direct);

            std::vector<std::string> sounds;
            for (int s : c.sounds) sounds.push_back(soundPath(s));
            EXPECT_EQ(o.sounds, sounds);
            if (c.toastKey) {
                EXPECT_TRUE(o.toastOpen);
                EXPECT_EQ(o.toastText, msg(c.toastKey));
                EXPECT_FLOAT_EQ(o.toastHold, c.hold);
                EXPECT_EQ(o.toastKind, 1);
            } else {
                EXPECT_FALSE(o.toastOpen) << o.toastText;
            }
            const std::set<int> drawn = c.drawn == Drawn::None ? std::set<int>{}
                                        : c.drawn == Drawn::Card ? std::set<int>{c.id}
                                                                 : all;
            EXPECT_EQ(o.redrawn, drawn);
            EXPECT_EQ(o.slotsRebuilt, c.slots);
            // A one-element list, so a second pop-up from the same tap would fail too.
            EXPECT_EQ(o.popups, c.popup.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.popup});
            EXPECT_EQ(coins - player()->getProp(ItemType::Coin), c.coinsSpent);
            EXPECT_EQ(gold - player()->getProp(ItemType::Gold), c.goldSpent);
            // What the managers hold is what the player file holds after the next save.
            EXPECT_EQ(savedCurrencies(),
                      std::make_pair(player()->getProp(ItemType::Coin), player()->getProp(ItemType::Gold)));
            if (c.after) c.after();
        }
    }

    // These two paths begin the expected pop-up texts; the picture tells a coin price from a gold
    // price.
    const std::string coinIcon = "gui/icon/glodcoin.png";
    const std::string goldIcon = "gui/icon/coin_gold.png";
    // Members rather than locals of the setUp functions, because the button keeps a bare pointer
    // to them that is read at the tap, after setUp has returned.
    WeaponData staleGun;
    ToolData staleTool;
};

}  // namespace

// The rows follow the shotgun through its states: ammunition 0 to 30, then level 3 to 4 by a paid
// upgrade, then 10 set by hand. After that they turn to guns the player does not own yet.
TEST_F(ShopActionsTest, GunButtonsTellEveryResult) {
    // Read before the rows run, at the level the shotgun has then. Once the upgrade has made it
    // level 4, the table would give the price of the next step.
    const int upgradeAt3 = prog::levelValue(gunRow(2), "upgrade_cost", 3);
    ASSERT_EQ(ShopGunCard::ammunitionPrice(gunRow(2)), 50);
    const std::vector<ResultCase> cases = {
        {"ammunition bought", 2, "bg1", nullptr, false, {ShopSound::Buy}, nullptr, 0, Drawn::Card, true,
         coinIcon + " -50 " + kCoinColour, 50, 0,
         [] { EXPECT_EQ(weapons()->getWeaponData(2)->amm, 30); }},
        {"ammunition without the coins", 2, "bg1", [] { player()->setProp(ItemType::Coin, 10); }, false,
         {ShopSound::Buy, ShopSound::Refuse}, "ui_coin_notenough", 0.5f, Drawn::All, false, "", 0, 0,
         [] { EXPECT_EQ(weapons()->getWeaponData(2)->amm, 30); }},
        {"ammunition of a gun the manager does not hold", 2, "bg1",
         [this] {
             // Coins are restored so that a shortage cannot explain the outcome. The cards are
             // drawn first and the pointer is replaced last, so that the tap finds the copy with
             // id 99. That id is unknown to the weapon manager, and the tap must end in the data
             // error with nothing spent.
             player()->setProp(ItemType::Coin, 100000);
             shop()->updateAllScrollItem();
             staleGun = *weapons()->getWeaponData(2);
             staleGun.id = 99;
             child(card(2), "bg1")->setUserData(&staleGun);
         },
         false, {ShopSound::Buy}, "ui_error_data", 1.5f, Drawn::None, false, "", 0, 0, nullptr},
        {"upgrade", 2, "bg2", [] { shop()->updateAllScrollItem(); }, false, {ShopSound::Buy}, nullptr, 0,
         Drawn::Card, false, "", upgradeAt3, 0,
         [this, upgradeAt3] {
             EXPECT_EQ(weapons()->getWeaponData(2)->level, 4);
             // The upgrade pop-up: centred across the screen, 50 above the plate, the price paid
             // for the level before.
             Widget* info = shop()->getInfoAlter();
             EXPECT_FLOAT_EQ(info->getPositionX(), 640);
             EXPECT_NEAR(info->getPositionY(), worldOf(child(card(2), "bg2")).y + 50, 5);
             EXPECT_EQ(label(info, "name"), "Shotgun");
             EXPECT_EQ(label(info, "atk"), weapons()->getWeaponUpgradeDes(2));
             // Without this, two empty descriptions would satisfy the comparison above.
             EXPECT_FALSE(label(info, "atk").empty());
             EXPECT_EQ(picture(info, "icon"), "icon/weapon/gun2.png");
             EXPECT_EQ(label(child(info, "coin_info"), "num"), "-" + std::to_string(upgradeAt3));
             EXPECT_EQ(picture(info, "coin_info"), coinIcon);
         }},
        {"upgrade at the top level", 2, "bg2",
         [] {
             // The level is written straight into the manager's record, so the card has to be
             // drawn again to match it. Unlike the tool and ally rows at their top level, this one
             // uses a real tap: the gun's plate still takes touches.
             weapons()->getWeaponData(2)->level = 10;
             shop()->updateAllScrollItem();
         },
         false, {ShopSound::Buy}, "ui_shop_gunIsMaxLevel", 1.5f, Drawn::None, false, "", 0, 0,
         [] { EXPECT_EQ(weapons()->getWeaponData(2)->level, 10); }},
        // Tested before the level: an unaffordable upgrade at the top is refused for the coins.
        {"upgrade at the top level without the coins", 2, "bg2", [] { player()->setProp(ItemType::Coin, 0); }, false,
         {ShopSound::Buy, ShopSound::Refuse}, "ui_coin_notenough", 0.5f, Drawn::All, false, "", 0, 0, nullptr},
        {"unlock", 3, "bg2", [] { player()->setProp(ItemType::Coin, 2000); }, false, {ShopSound::Buy}, nullptr, 0,
         Drawn::Card, false, coinIcon + " -1500 " + kCoinColour, 1500, 0,
         [] {
             // A gun that is not held has no record, as the next row checks with a null pointer,
             // so this must pass before the card is worth looking at. After the unlock the card's
             // button offers to equip the gun.
             ASSERT_NE(weapons()->getWeaponData(3), nullptr);
             EXPECT_EQ(Shop::getBoundAction(child(shop()->findCard(3), "btn_equip")), ShopButton::Equip);
         }},
        // A gold price the player cannot pay still tells of coins; a failed unlock draws nothing.
        {"unlock without the gold", 4, "bg2", [] { player()->setProp(ItemType::Gold, 10); }, false,
         {ShopSound::Buy, ShopSound::Refuse}, "ui_coin_notenough", 0.5f, Drawn::None, false, "", 0, 0,
         [] { EXPECT_EQ(weapons()->getWeaponData(4), nullptr); }},
        // The pistol's row has no unlock price.
        {"unlock of a row without a price", 5, "bg2", [] { child(shop()->findCard(5), "bg2")->setUserData(gunRow(1)); },
         false, {ShopSound::Buy}, "ui_error_data", 1.5f, Drawn::None, false, "", 0, 0, nullptr},
    };
    run(cases);
}

// The same course for tools. The shortage row sets 29 coins against a price of 30, the closest
// miss possible. The row with the stale tool then restores 100000, which also pays for the upgrade
// and the unlock further down.
TEST_F(ShopActionsTest, ToolButtonsTellEveryResult) {
    tapTab(ShopTab::Tools);
    TableRow* bomb = config()->toolTable.FindRowById(1);
    // The price at level 1, where the bomb stands until the upgrade row, and the amount the
    // upgrade pop-up must show afterwards.
    const int upgradeAt1 = prog::levelValue(bomb, "upgrade_cost", 1);
    const std::vector<ResultCase> cases = {
        {"piece bought", 1, "bg1", nullptr, false, {ShopSound::Buy}, nullptr, 0, Drawn::Card, true,
         coinIcon + " -30 " + kCoinColour, 30, 0, [] { EXPECT_EQ(tools()->getToolData(1)->num, 6); }},
        {"piece without the coins", 1, "bg1", [] { player()->setProp(ItemType::Coin, 29); }, false,
         {ShopSound::Buy, ShopSound::Refuse}, "ui_coin_notenough", 0.5f, Drawn::All, false, "", 0, 0, nullptr},
        {"piece of a tool the manager does not hold", 1, "bg1",
         [this] {
             // The same device as for the guns: enough coins, then a copy of the record under an
             // id the tool manager does not hold.
             player()->setProp(ItemType::Coin, 100000);
             staleTool = *tools()->getToolData(1);
             staleTool.id = 99;
             child(card(1), "bg1")->setUserData(&staleTool);
         },
         false, {ShopSound::Buy}, "ui_error_data", 1.5f, Drawn::None, false, "", 0, 0, nullptr},
        {"upgrade", 1, "bg2", [] { shop()->updateAllScrollItem(); }, false, {ShopSound::Buy}, nullptr, 0,
         Drawn::Card, false, "", upgradeAt1, 0,
         [upgradeAt1] {
             EXPECT_EQ(label(child(shop()->getInfoAlter(), "coin_info"), "num"), "-" + std::to_string(upgradeAt1));
             EXPECT_EQ(label(shop()->getInfoAlter(), "name"), "Bomb");
         }},
        // At the top level the plate takes no taps; its handler still says so.
        {"upgrade at the top level", 1, "bg2",
         [] {
             tools()->getToolData(1)->level = 10;
             shop()->updateAllScrollItem();
             // Shows that the direct call in this row is needed, as a touch on the plate would be
             // ignored.
             EXPECT_FALSE(child(shop()->findCard(1), "bg2")->isTouchEnabled());
         },
         true, {ShopSound::Buy}, "ui_shop_toolIsMaxLevel", 1.5f, Drawn::None, false, "", 0, 0, nullptr},
        {"unlock", 3, "bg2", nullptr, false, {ShopSound::Buy}, nullptr, 0, Drawn::Card, false,
         coinIcon + " -500 " + kCoinColour, 500, 0, [] { EXPECT_EQ(tools()->getToolData(3)->num, 3); }},
        {"unlock for gold", 5, "bg2", nullptr, false, {ShopSound::Buy}, nullptr, 0, Drawn::Card, false,
         goldIcon + " -60 " + kGoldColour, 0, 60, nullptr},
    };
    run(cases);
}

// Two tables, one for each tab, because cards are looked up, and the list of all ids is taken, on
// the tab being shown. Money and allies carry over from the first table to the second.
TEST_F(ShopActionsTest, AllyAndBoatButtonsTellEveryResult) {
    tapTab(ShopTab::Allies);
    const int gullAt1 = prog::levelValue(monster(2000), "upgrade_cost", 1);
    const std::vector<ResultCase> allyCases = {
        {"ally unlocked for gold", 2002, "bg2", nullptr, false, {ShopSound::Buy}, nullptr, 0, Drawn::Card, false,
         goldIcon + " -40 " + kGoldColour, 0, 40,
         [] {
             ASSERT_NE(player()->getAllyData(2002), nullptr);
             EXPECT_EQ(player()->getAllyData(2002)->level, 1);
         }},
        {"ally without the coins", 2001, "bg2", [] { player()->setProp(ItemType::Coin, 100); }, false,
         {ShopSound::Buy, ShopSound::Refuse}, "ui_coin_notenough", 0.5f, Drawn::None, false, "", 0, 0, nullptr},
        {"ally upgrade", 2000, "bg2", [] { player()->setProp(ItemType::Coin, 100000); }, false, {ShopSound::Buy},
         nullptr, 0, Drawn::Card, false, "", gullAt1, 0,
         [gullAt1] {
             // The level has gone from 1 to 2, while the pop-up below must still show the price
             // read for level 1.
             EXPECT_EQ(player()->getAllyData(2000)->level, 2);
             Widget* info = shop()->getInfoAlter();
             EXPECT_EQ(label(info, "name"), "Storm Gull");
             EXPECT_EQ(picture(info, "icon"), "icon/ally/a2000.png");
             EXPECT_EQ(label(info, "atk"), player()->getAllyUpgradeDes(2000));
             EXPECT_EQ(label(child(info, "coin_info"), "num"), "-" + std::to_string(gullAt1));
         }},
        {"ally at the top level", 2000, "bg2",
         [] {
             // Level 5 is the top for this ally, whereas the gun and the bomb are set to 10. The
             // handler is called directly here.
             player()->getAllyData(2000)->level = 5;
             shop()->updateAllScrollItem();
         },
         true, {ShopSound::Buy}, "ui_shop_allyIsMaxLevel", 1.5f, Drawn::None, false, "", 0, 0, nullptr},
    };
    run(allyCases);

    tapTab(ShopTab::Boats);
    const std::vector<ResultCase> boatCases = {
        {"boat unlocked for gold", 3002, "bg2", nullptr, false, {ShopSound::Buy}, nullptr, 0, Drawn::Card, false,
         goldIcon + " -150 " + kGoldColour, 0, 150, nullptr},
        // Without a raft the sloop is padlocked; buying the raft draws every card again and the
        // sloop can be bought.
        {"the first boat", 3000, "bg2",
         [] {
             // This also removes the boat unlocked in the row before. Otherwise the player would
             // already own a boat, and the raft would not be the first.
             player()->clearAllyData();
             shop()->updateAllScrollItem();
             EXPECT_FALSE(child(shop()->findCard(3001), "bg2")->isTouchEnabled());
         },
         false, {ShopSound::Buy}, nullptr, 0, Drawn::All, false, coinIcon + " -500 " + kCoinColour, 500, 0,
         [] {
             EXPECT_TRUE(child(shop()->findCard(3001), "bg2")->isTouchEnabled());
             EXPECT_FALSE(child(child(shop()->findCard(3001), "bg2"), "lock")->isVisible());
         }},
        {"the second boat", 3001, "bg2", nullptr, false, {ShopSound::Buy}, nullptr, 0, Drawn::Card, false,
         coinIcon + " -3000 " + kCoinColour, 3000, 0, [] { EXPECT_NE(player()->getAllyData(3001), nullptr); }},
    };
    run(boatCases);
}

// Roles differ from the other families: the unlock goes through btn_equip instead of bg2 and shows
// no coin pop-up, and instead of filling several slots exactly one role is in use.
TEST_F(ShopActionsTest, RoleUnlockShowsNoPopUpAndRolesKeepOneInUse) {
    tapTab(ShopTab::Roles);
    // The role costs 5000, as the later purchase shows by leaving 1000 of 6000. With 4000 the tap
    // has to be refused.
    player()->setProp(ItemType::Coin, 4000);
    // Reads the picture on a role's button: dangqian.png on the role in use, xuanze.png on an
    // owned role that can be chosen. It finds the card anew on each call, so it can be used across
    // redraws.
    auto caption = [](int id) { return picture(child(shop()->findCard(id), "btn_equip"), "btn_dec"); };

    // Too few coins: refused, nothing drawn.
    clearSounds();
    tapOnCard(2, "btn_equip");
    EXPECT_EQ(effects(), (std::vector<std::string>{soundPath(ShopSound::Buy), soundPath(ShopSound::Refuse)}));
    EXPECT_EQ(toast().text, msg("ui_coin_notenough"));
    EXPECT_FLOAT_EQ(toast().hold, 0.5f);
    EXPECT_EQ(player()->getRoleData(2), nullptr);
    // The caption is hidden for as long as the role is not owned; the same widget must be visible
    // after the purchase.
    EXPECT_FALSE(child(child(shop()->findCard(2), "btn_equip"), "btn_dec")->isVisible());

    player()->setProp(ItemType::Coin, 6000);
    closeToast();
    quiet();
    tapOnCard(2, "btn_equip");
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Buy)});
    ASSERT_NE(player()->getRoleData(2), nullptr);
    EXPECT_EQ(player()->getProp(ItemType::Coin), 1000);
    EXPECT_FALSE(toast().open);
    EXPECT_TRUE(coinPopups().empty());
    EXPECT_EQ(caption(2), "gui/txt/xuanze.png");
    EXPECT_TRUE(child(child(shop()->findCard(2), "btn_equip"), "btn_dec")->isVisible());
    // Buying a role does not put it to use: role 1 stays the current one.
    EXPECT_EQ(caption(1), "gui/txt/dangqian.png");

    // Made current: the two buttons swap looks, and any number of taps keeps one role in use.
    player()->addRole(3, false, false);
    // Role 3 was added through the player manager and not by a tap, so the cards have to be drawn
    // again before its button can be used.
    shop()->updateAllScrollItem();
    // No id equals the one before it, and the first differs from role 1, which is in use at the
    // start. A repeat would hit a button that takes no touches and play no sound. The row ends on
    // 3, which the checks after the loop rely on.
    for (int id : {2, 3, 2, 1, 3}) {
        SCOPED_TRACE(id);
        quiet();
        tapOnCard(id, "btn_equip");
        EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Equip)});
        // Counted over the whole list, since looking at the tapped role alone would miss an old
        // one left in use.
        int inUse = 0;
        for (const auto& role : player()->getRoleList()) inUse += role->isUse ? 1 : 0;
        EXPECT_EQ(inUse, 1);
        EXPECT_TRUE(player()->getRoleData(id)->isUse);
        for (int other : {1, 2, 3}) {
            EXPECT_EQ(caption(other), other == id ? "gui/txt/dangqian.png" : "gui/txt/xuanze.png") << other;
            EXPECT_EQ(child(shop()->findCard(other), "btn_equip")->isTouchEnabled(), other != id) << other;
        }
    }
    // A tap on the current role's button does nothing.
    quiet();
    tapOnCard(3, "btn_equip");
    EXPECT_TRUE(effects().empty());
    Json::Value roles;
    ASSERT_TRUE(engine::json::parse(savedSection("data_player_0.dat", "role_list"), &roles));
    for (Json::ArrayIndex i = 0; i < roles.size(); ++i)
        EXPECT_EQ(roles[i]["isUse"].asInt(), roles[i]["id"].asInt() == 3 ? 1 : 0) << roles[i]["id"].asInt();
}

TEST_F(ShopActionsTest, EquippingIntoFreeSlotsRedrawsOnlyTheRowAndTheCard) {
    tapTab(ShopTab::Tools);
    tools()->addToolData(3, 1, 4, false, false);
    // The tool was added behind the shop's back. The cards and the row of slots are brought up to
    // date by separate calls, and both are needed before the count below holds.
    shop()->updateAllScrollItem();
    shop()->updateItemBtn();
    ASSERT_EQ(shop()->getUseToolNum(), 1);  // the bomb
    clearSounds();
    // Taken after the two updates, so that only what the tap draws is counted.
    Snapshot before;
    tapOnCard(3, "btn_equip");
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Equip)});
    EXPECT_TRUE(tools()->getToolData(3)->isUse);
    EXPECT_TRUE(tools()->getToolData(1)->isUse);
    // Nothing was pushed out, so no other card had to change its button.
    EXPECT_EQ(before.redrawn(), std::set<int>{3});
    EXPECT_TRUE(before.slotsRebuilt());
    EXPECT_EQ(shop()->getUseToolNum(), 2);
    // Slot 1 is the second one, behind the bomb. Comparing pointers shows that the slot refers to
    // the manager's own record and not to a copy.
    EXPECT_EQ(shop()->getSlotItems()[1]->getUserData(), tools()->getToolData(3));
    EXPECT_EQ(Shop::getBoundAction(child(card(3), "btn_equip")), ShopButton::Unequip);
}

TEST_F(ShopActionsTest, EquippingIntoFullSlotsPushesOutTheLastThatCanGoButNeverAFixedGun) {
    // Tools: three slots, four equipped after the tap; the last of the owned list goes.
    tapTab(ShopTab::Tools);
    // Tools 3 and 4 are added in this order because the order of the owned list decides who has to
    // go. With 1, 2 and 3 in use, tapping 4 makes four for three slots, and 3 is the last one
    // besides the newcomer.
    tools()->addToolData(3, 1, 4, false, false);
    tools()->addToolData(4, 1, 4, false, false);
    tools()->useTool(2, true);
    tools()->useTool(3, true);
    shop()->updateAllScrollItem();
    shop()->updateItemBtn();
    ASSERT_EQ(shop()->getUseToolNum(), 3);
    {
        Snapshot before;
        tapOnCard(4, "btn_equip");
        EXPECT_TRUE(tools()->getToolData(4)->isUse);
        EXPECT_FALSE(tools()->getToolData(3)->isUse);
        EXPECT_TRUE(tools()->getToolData(1)->isUse && tools()->getToolData(2)->isUse);
        // Tool 3 lost its place, so its card needs the equip button back; here every card is drawn
        // again, not just the tapped one.
        EXPECT_EQ(before.redrawn(), allCardIds());
        EXPECT_EQ(shop()->getUseToolNum(), 3);
        EXPECT_EQ(shop()->getSlotItems()[2]->getUserData(), tools()->getToolData(4));
        EXPECT_EQ(Shop::getBoundAction(child(card(3), "btn_equip")), ShopButton::Equip);
    }

    // Guns: the pistol and the harpoon are equipped for good, the harpoon last in the owned list.
    tapTab(ShopTab::Guns);
    weapons()->useGun(2, true);
    weapons()->addWeapon(7, 1, false, false);
    // The harpoon is in use without any call to useGun, and together with guns 1 and 2 it fills
    // the three slots.
    ASSERT_TRUE(weapons()->getWeaponData(7)->isUse);
    weapons()->addWeapon(3, 1, false, false);
    shop()->updateAllScrollItem();
    shop()->updateItemBtn();
    ASSERT_EQ(shop()->getUseGunNum(), 3);
    // Seen from the end of the owned list, the harpoon would go first but is fixed, so the choice
    // falls on the shotgun; the pistol is fixed as well.
    tapOnCard(3, "btn_equip");
    EXPECT_TRUE(weapons()->getWeaponData(3)->isUse);
    EXPECT_FALSE(weapons()->getWeaponData(2)->isUse);
    EXPECT_TRUE(weapons()->getWeaponData(7)->isUse);
    EXPECT_TRUE(weapons()->getWeaponData(1)->isUse);
    EXPECT_EQ(shop()->getUseGunNum(), 3);

    // With two slots, both held by guns equipped for good, there is no room at all.
    setIni("shop_gun_space_num", "2");
    // Frees the place gun 3 had taken, leaving guns 1 and 7 in the two slots that remain. Tapping
    // gun 2 then finds nobody who can go, and the tap has to be undone: it stays out of use and
    // the other two keep their places.
    weapons()->useGun(3, false);
    shop()->updateAllScrollItem();
    shop()->updateItemBtn();
    closeToast();
    quiet();
    tapOnCard(2, "btn_equip");
    EXPECT_EQ(effects(), (std::vector<std::string>{soundPath(ShopSound::Equip), soundPath(ShopSound::Refuse)}));
    EXPECT_FALSE(weapons()->getWeaponData(2)->isUse);
    EXPECT_TRUE(weapons()->getWeaponData(1)->isUse && weapons()->getWeaponData(7)->isUse);
    EXPECT_EQ(toast().text, msg("ui_shop_noFreeSlot"));
    // A text missing under this key could make both sides of the comparison above empty.
    EXPECT_FALSE(toast().text.empty());

    // What the shop changed is in the gun file at once.
    Json::Value guns;
    ASSERT_TRUE(engine::json::parse(savedSection("data_weapon_0.dat", "weapons"), &guns))
        << savedSection("data_weapon_0.dat", "weapons");
    // Keyed by id, so the check does not depend on the order in which the guns were saved.
    std::map<int, int> inUse;
    // The key is isuse here but isUse in the role list. JSON keys are case-sensitive, and a wrong
    // one would read as 0.
    for (Json::ArrayIndex i = 0; i < guns.size(); ++i) inUse[guns[i]["id"].asInt()] = guns[i]["isuse"].asInt();
    EXPECT_EQ(inUse, (std::map<int, int>{{1, 1}, {2, 0}, {3, 0}, {7, 1}}));
}

TEST_F(ShopActionsTest, BoatsCountTheSharedSlotsAfreshOnTheBoatsTab) {
    // Two slots for allies and boats together, both held; the allies tab was never shown.
    player()->addAlly(2001, 1, false, false);
    player()->addAlly(2002, 1, false, false);
    player()->addAlly(9105, 1, false, false);
    player()->useAlly(2001, true);
    player()->useAlly(2002, true);
    tapTab(ShopTab::Boats);
    // The shop's own count is still 0 although the player manager has two allies in use. A tap
    // that relied on this count would see free slots and end with three in use, so the boat's tap
    // has to count from the manager.
    ASSERT_EQ(shop()->getUseAllyNum(), 0);
    tapOnCard(9105, "btn_equip");
    EXPECT_TRUE(player()->getAllyData(9105)->isUse);
    // Ally 2002 goes and 2001 stays: the last of the list that can be removed makes room, just as
    // with tools, even though an ally gives way to a boat here.
    EXPECT_FALSE(player()->getAllyData(2002)->isUse);
    EXPECT_TRUE(player()->getAllyData(2001)->isUse);
    // The boat's card is drawn as a boat card, with its unequip button.
    EXPECT_EQ(Shop::getBoundAction(child(card(9105), "btn_equip")), ShopButton::Unequip);
    EXPECT_EQ(picture(card(9105), "img_dec"), "gui/txt/shop_txt_equiped.png");
    // The allies' row shows the new set.
    tapTab(ShopTab::Allies);
    EXPECT_EQ(shop()->getUseAllyNum(), 2);
    // The skiff has the second of the shared slots, the place ally 2002 held.
    EXPECT_EQ(shop()->getSlotItems()[1]->getUserData(), player()->getAllyData(9105));
}

TEST_F(ShopActionsTest, DescriptionPicturesOpenWindow22WithTheirKind) {
    // A stand-in for the description window that notes what it is asked to show.
    struct Asked {
        std::vector<std::pair<int, int>> posts;
    };
    // Static because a local class cannot use the automatic variables of the function around it,
    // and post() has to write here.
    static Asked asked;
    class Description : public ui::window::Private::BaseWindow_2<int, int> {
    public:
        using BaseWindow_2::post;
        int getTag() const override { return WindowId::Description; }
        // Records the arguments in the order of the taps and shows nothing.
        bool post(int kind, int id) override {
            asked.posts.emplace_back(kind, id);
            return false;
        }
    };
    windows->setCreator(WindowId::Description, []() -> ui::WindowManager::BaseWindow* {
        // Created at the first request and handed out again on later ones, so all four taps reach
        // the same window.
        static Description* des = nullptr;
        if (!des) {
            des = new Description();
            des->init(UILayoutEx::create(), true);
        }
        return des;
    });
    clearSounds();
    tapOnCard(2, "info_img");
    tapTab(ShopTab::Tools);
    tapOnCard(1, "info_img");
    tapTab(ShopTab::Allies);
    tapOnCard(2001, "info_img");
    tapTab(ShopTab::Boats);
    tapOnCard(3000, "info_img");
    // Each pair is a kind and the card's id: 9 for the gun, 8 for the tool, and 13 for both the
    // ally and the boat.
    EXPECT_EQ(asked.posts, (std::vector<std::pair<int, int>>{{9, 2}, {8, 1}, {13, 2001}, {13, 3000}}));
    int clicks = 0;
    for (const std::string& s : effects()) clicks += s == soundPath(ShopSound::Click) ? 1 : 0;
    EXPECT_EQ(clicks, 4 + 3);  // four pictures, three tab taps
}

TEST_F(ShopActionsTest, APressDraggedIntoTheListDoesNothing) {
    ImageView* shotgun = card(2);
    // The touch goes to a point on the screen, so the card has to be visible before the position
    // of its button is worked out.
    bringIntoView(shotgun);
    Widget* upgrade = child(shotgun, "bg2");
    const int coins = player()->getProp(ItemType::Coin);
    clearSounds();
    runner.touchDown(middle(upgrade));
    // Pressing alone must stay silent; the sound belongs to a completed tap.
    EXPECT_TRUE(effects().empty());
    // The finger moves 60 away from the button's middle and is lifted there, which has to count as
    // dragging the list and not as a tap on the upgrade.
    runner.touchMove(middle(upgrade) + Vec2(0, 60));
    runner.touchUp(middle(upgrade) + Vec2(0, 60));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(player()->getProp(ItemType::Coin), coins);
    EXPECT_EQ(weapons()->getWeaponData(2)->level, 3);
    // Back to plain white, so the button does not keep a pressed look after the drag.
    EXPECT_EQ(upgrade->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(coinPopups().empty());
}

TEST_F(ShopActionsTest, ButtonsOfCardsAlreadyMadeWorkWhileTheListIsStillBuilt) {
    // The false leaves the list unfinished; the two assertions below make sure that the build is
    // still going on and that the bomb's card already exists, or the tap would prove nothing.
    tapTab(ShopTab::Tools, false);
    ASSERT_TRUE(shop()->isWaitLoading());
    ASSERT_NE(shop()->findCard(1), nullptr);
    tapOnCard(1, "bg1");
    EXPECT_EQ(tools()->getToolData(1)->num, 6);
    finishBuild();
}

// A purchase on one card colours the prices of the others by what is left: an upgrade the
// player could pay before and cannot now turns to the shortage colour.
TEST_F(ShopActionsTest, APurchaseColoursTheOtherCardsPricesByWhatIsLeft) {
    const int pistolLevel = weapons()->getWeaponData(1)->level;
    const int pistolPrice = prog::levelValue(gunRow(1), "upgrade_cost", pistolLevel);
    const int shotgunPrice = prog::levelValue(gunRow(2), "upgrade_cost", 3);
    // With a price of 0 the pistol's upgrade could never become too dear.
    ASSERT_GT(pistolPrice, 0);
    // One coin less than both upgrades cost together. With prices of 100 and 200, say, 299 coins
    // cover the pistol at first; the shotgun's upgrade leaves 99, one short of 100; the reward of
    // 200 makes 299 again.
    player()->setProp(ItemType::Coin, pistolPrice + shotgunPrice - 1);
    shop()->updateAllScrollItem();
    // Looks the label up at each call, so it does not hold on to a widget that a redraw may have
    // replaced.
    auto pistolPriceColour = [this] { return colourText(child(child(card(1), "bg2"), "num")->getColor()); };
    ASSERT_EQ(pistolPriceColour(), kCoinColour);

    tapOnCard(2, "bg2");
    ASSERT_EQ(weapons()->getWeaponData(2)->level, 4);
    runner.advance(0.05);  // the currencies' change is delivered with the next frame
    EXPECT_EQ(pistolPriceColour(), kShortColour);
    // Coins come in again (a reward): affordable again, without the list being drawn again.
    ItemGrant::grant(ItemType::Coin, 0, shotgunPrice, true, 0);
    runner.advance(0.05);
    EXPECT_EQ(pistolPriceColour(), kCoinColour);
}
