#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/common/base_window.h"
#include "ui/shop/shop_card.h"
#include "window_ids.h"

class DataTable;
class TableRow;
struct AllyData;
struct ToolData;
struct WeaponData;
namespace engine::ui {
class ImageView;
class ScrollView;
}  // namespace engine::ui

// The shop's tabs by id: the user data of the tab buttons "btn1" to "btn6".
namespace ShopTab {
constexpr int Guns = 1;    // "weapon.txt", every row
constexpr int Tools = 2;   // "tool.txt", rows whose "cost_type" is 1 or more
constexpr int Allies = 3;  // "monster.txt", rows whose "isAlly" is 1 to 99
constexpr int Boats = 4;   // "monster.txt", rows whose "isAlly" is 100 or more
constexpr int Other = 5;   // no cards: the other items' slot row
constexpr int Roles = 26;  // "role.txt", every row, three cards to a row
}  // namespace ShopTab

// The sounds the shop plays (rows of "sound.txt").
namespace ShopSound {
constexpr int Click = 1003;
constexpr int Buy = 1008;  // buy, unlock or upgrade
constexpr int Equip = 1009;
constexpr int Refuse = 1015;
}  // namespace ShopSound

namespace ui::window {

// The shop (window 6): six tab buttons, a scrolling list of the current tab's cards, the
// equipped-slot row at the right edge of the panel, the bread, energy and coin counters and a
// close button. Every opening starts on the guns tab.
//
// A tab lists the data rows of its table as clones of the tab's card template, built one card
// per 0.01 s step while the loading flag keeps tab taps and the tutorial waiting; the end of
// every list pushes event 8 with the shop's id. Each card is drawn by the card kind registered
// for its tab (addCardKind); a card's buttons go to the handler set for their kind of button
// (setButtonHandler). The shop itself handles the unequip buttons and the slots.
class Shop : public Private::Window<Shop, WindowId::Shop> {
public:
    static constexpr const char* kLayoutFile = "gui/Shop.json";
    // Seconds between two steps of a list build.
    static constexpr float kBuildStep = 0.01f;
    // Where the pop-up templates rest while unused (off the screen).
    static constexpr float kParkX = 1000;
    static constexpr float kParkY = 1500;
    // The slot row: its x in the panel and the y of its top slot.
    static constexpr int kSlotX = 1201;
    static constexpr int kSlotTopY = 637;
    // The tag of a role card's idle animation.
    static constexpr int kRoleAnimTag = 11;

    using ButtonHandler = std::function<void(ShopCard& kind, Widget* button, TouchEventType phase)>;

    Shop();
    ~Shop() override;

    using BaseWindow::init;
    using BaseWindow::post;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;

    // -- counters, tabs and the list -----------------------------------------------------------
    // Event 10: with true the three counters show the player's bread, energy and coins again.
    void setPropNum(bool refresh);
    // Event 22 (the role animations are loaded), and the end of the roles list: the idle
    // animations on the role cards.
    void onLoadRoleBack();
    void onTouchClose(engine::Ref* sender, TouchEventType type);
    void onTouchBtn(engine::Ref* sender, TouchEventType type);
    void updateTab();
    void updateBtnsNew();
    void initScrollView();
    void loadTick();
    void createItem(TableRow* row);
    // Draws every card of the list again with the current tab's kind.
    void updateAllScrollItem();
    // Drops a pending build step, empties the list and forgets its cards as tutorial targets.
    void clearScrollList();

    // -- the equipped-slot row ------------------------------------------------------------------
    void updateItemBtn();
    void onTouchUnUseGun(engine::Ref* sender, TouchEventType type);
    void onTouchUnUseTool(engine::Ref* sender, TouchEventType type);
    void onTouchUnUseAlly(engine::Ref* sender, TouchEventType type);

    // -- cards --------------------------------------------------------------------------------
    void updateGunItem(engine::ui::ImageView* card, bool animate);
    void updateToolItem(engine::ui::ImageView* card, bool animate);
    void updateAllyItem(engine::ui::ImageView* card, bool animate);
    void updateBoatItem(engine::ui::ImageView* card, bool animate);
    void updateRoleItem(engine::ui::ImageView* card);
    // Draws a card with the current tab's kind (nothing when the tab has none).
    void renderCard(engine::ui::ImageView* card, bool animate);
    // Draws every card of the list whose row "id" is id again (the current tab's kind).
    void renderCardsOf(int id, bool animate);
    // Enters the kind that draws the cards of its tab (replacing one there before).
    void addCardKind(std::unique_ptr<ShopCard> kind);
    ShopCard* getCardKind(int tab) const;
    // The card of the list whose row "id" is id; null when none.
    engine::ui::ImageView* findCard(int id) const;
    std::vector<engine::ui::ImageView*> getCards() const;

    // -- card buttons ---------------------------------------------------------------------------
    // Sets (or, with an empty function, clears) the handler of one kind of card button. A tap
    // on a button whose kind has no handler does nothing. The shop sets Unequip itself.
    void setButtonHandler(ShopButton button, ButtonHandler handler);
    // What card kinds call: the button's user data, and its taps handed to the handler of
    // `action` with the kind that bound it. The button's user int remembers the action.
    void bindButton(Widget* button, ShopCard& kind, ShopButton action, void* userData);
    // The action a button was bound to (None for a button never bound).
    static ShopButton getBoundAction(const Widget* button);
    // The unequip of an equipped card's button: the kind unequips the record's item, then the
    // slot row and the item's cards are drawn again.
    void onTouchUnequipCard(ShopCard& kind, Widget* button, TouchEventType type);

    // -- card actions (shop_actions.cpp) -------------------------------------------------------
    // The handlers of the card buttons by kind of button, set when the shop is made. Each acts
    // on a completed tap (the sound on release; a press dragged into a scroll of the list does
    // nothing), asks the kind that bound the button for the operation, then tells the outcome:
    // the card, the slot row or the whole list drawn again and a pop-up, or the refusal's sound
    // and toast.
    void installActions();
    // "info_img": the item's description (window 22).
    void onTouchInfo(ShopCard& kind, Widget* button, TouchEventType type);
    // "btn_equip" of an owned item not in use: equipped within its kind's slots (when they are
    // full the last one that can be unequipped makes room); a role is made the current one.
    void onTouchEquip(ShopCard& kind, Widget* button, TouchEventType type);
    // "bg1": ammunition for a gun, one more piece of a tool.
    void onTouchBuy(ShopCard& kind, Widget* button, TouchEventType type);
    // "bg2" of an owned item: one level up.
    void onTouchUpgrade(ShopCard& kind, Widget* button, TouchEventType type);
    // The unlock button of a locked card.
    void onTouchUnlock(ShopCard& kind, Widget* button, TouchEventType type);
    // The same handlers as plain touch listeners of a card's button, by item.
    void onTouchOpenWeaponIntrduction(engine::Ref* sender, TouchEventType type);
    void onTouchOpenToolIntrduction(engine::Ref* sender, TouchEventType type);
    void onTouchOpenAllyIntroduction(engine::Ref* sender, TouchEventType type);
    void onTouchOpenBoatIntrduction(engine::Ref* sender, TouchEventType type);
    void onTouchUseGun(engine::Ref* sender, TouchEventType type);
    void onTouchUseTool(engine::Ref* sender, TouchEventType type);
    void onTouchUseAlly(engine::Ref* sender, TouchEventType type);
    void onTouchUseRole(engine::Ref* sender, TouchEventType type);
    void onTouchBuyBullet(engine::Ref* sender, TouchEventType type);
    void onTouchBuyTool(engine::Ref* sender, TouchEventType type);
    void onTouchUpgradeGun(engine::Ref* sender, TouchEventType type);
    void onTouchUpgradeTool(engine::Ref* sender, TouchEventType type);
    void onTouchUpgradeAlly(engine::Ref* sender, TouchEventType type);
    void onTouchUnlockGun(engine::Ref* sender, TouchEventType type);
    void onTouchUnlockTool(engine::Ref* sender, TouchEventType type);
    void onTouchUnlockAlly(engine::Ref* sender, TouchEventType type);
    void onTouchUnlockRole(engine::Ref* sender, TouchEventType type);

    // -- result pop-ups (shop_popups.cpp) -------------------------------------------------------
    // Seconds and distances of the pop-ups.
    static constexpr float kCoinRise = 0.8f;
    static constexpr float kCoinFadeDelay = 0.3f;
    static constexpr float kInfoRise = 1.6f;
    static constexpr float kInfoFadeDelay = 0.8f;
    static constexpr float kRiseBy = 100;
    static constexpr uint8_t kFadedOpacity = 150;
    // A clone of "coin_alter" in "ui_panel" at position (world coordinates) shifted sideways by
    // up to 50 either way: the currency's icon and minus the cost; it rises 100 in 0.8 s, dims
    // to 150 from 0.3 s on and is gone at 0.8 s.
    void showCoinAlert(engine::Vec2 position, int costType, int cost);
    // "info_alter" itself, restarted: the item's icon, its name (the table's text), the upgrade
    // text and minus the price paid, centred across the screen 50 above position; it rises 100
    // in 1.6 s, holding its opacity for 0.8 s and dimming to 150 over the next 0.8 s, then
    // rests off the screen.
    void showInfoAlert(engine::Vec2 position, std::string icon, std::string name, std::string text, int costType,
                       int cost);
    void coinAlertMoveEnd(engine::Node* node);
    void alertMoveEnd(engine::Node* node);

    // -- what cards, actions and tests read ---------------------------------------------------
    int getCurTab() const { return curTab; }
    int getLastTab() const { return lastTab; }
    int getLoadIndex() const { return loadIndex; }
    int getRowCount() const { return rowCount; }
    float getTabPosX() const { return tabPosX; }
    engine::ui::ScrollView* getScroll() const { return scroll; }
    engine::ui::ImageView* getPanel() const { return imgBg; }
    engine::ui::ImageView* getItemTemplate() const { return itemTemplate; }
    Widget* getCloseButton() const { return btnClose; }
    Widget* getCoinAlter() const { return coinAlter; }
    Widget* getInfoAlter() const { return infoAlter; }
    Widget* getUiPanel() const { return uiPanel; }
    const std::vector<engine::ui::ImageView*>& getTabBtns() const { return tabBtns; }
    engine::ui::ImageView* getTabBtn(int tab) const;
    const std::vector<engine::ui::ImageView*>& getSlotItems() const { return slotItems; }
    const std::vector<WeaponData*>& getUseGuns() const { return useGuns; }
    const std::vector<ToolData*>& getUseTools() const { return useTools; }
    const std::vector<AllyData*>& getUseAllies() const { return useAllies; }
    int getUseGunNum() const { return useGunNum; }
    int getUseToolNum() const { return useToolNum; }
    int getUseAllyNum() const { return useAllyNum; }

    // The table a tab lists (null for the other-items tab), and whether a row is listed there.
    static DataTable* tabTable(int tab);
    static bool tabLists(int tab, TableRow* row);

private:
    void onCardButton(ShopCard& kind, ShopButton action, engine::Ref* sender, TouchEventType type);
    // The slot row after an unequip: rebuilt, and the item's cards drawn again.
    void afterUnequip(int id);
    void registerCardTargets(engine::ui::ImageView* card, int id);
    void forgetCardTargets();
    void removeSlots();
    void fillGunSlot(engine::ui::ImageView* slot, WeaponData* gun);
    void fillToolSlot(engine::ui::ImageView* slot, ToolData* tool);
    void fillAllySlot(engine::ui::ImageView* slot, AllyData* ally);
    void placeCard(engine::ui::ImageView* card);
    void runPulse(engine::Node* light);

    engine::ui::ImageView* imgBg = nullptr;
    Widget* btnClose = nullptr;
    Widget* closeLight = nullptr;
    engine::ui::ScrollView* scroll = nullptr;
    engine::ui::ImageView* itemTemplate = nullptr;
    engine::ui::ImageView* slotTemplate = nullptr;
    engine::ui::ImageView* gunSlotTemplate = nullptr;
    Widget* coinAlter = nullptr;
    Widget* infoAlter = nullptr;
    Widget* counters[3] = {};
    Widget* uiPanel = nullptr;
    std::vector<engine::ui::ImageView*> tabBtns;
    std::vector<engine::ui::ImageView*> slotItems;
    std::vector<WeaponData*> useGuns;
    std::vector<ToolData*> useTools;
    std::vector<AllyData*> useAllies;
    int curTab = 0;
    int lastTab = 0;
    int loadIndex = 0;
    int rowCount = 0;
    int useGunNum = 0;
    int useToolNum = 0;
    int useAllyNum = 0;
    float tabPosX = 0;

    std::map<int, std::unique_ptr<ShopCard>> cardKinds;
    std::map<ShopButton, ButtonHandler> buttonHandlers;
};

}  // namespace ui::window
