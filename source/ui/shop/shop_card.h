#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/widget.h"
#include "shop_result.h"

class TableRow;
namespace engine::ui {
class ImageView;
}

namespace ui::window {

class Shop;

// What a button on a shop card asks for when it is tapped. A card renderer binds each of its
// buttons to one of these (with the row or the record as the button's user data); the shop
// hands the tap to the handler set for that kind of button (Shop::setButtonHandler).
enum class ShopButton : int {
    None = 0,
    Info,     // "info_img": the item's description; user data the table row
    Unlock,   // the unlock button of a locked card; the table row
    Equip,    // "btn_equip" of an owned item not in use (a role card: make it current); the record
    Unequip,  // "btn_equip" of an item in use; the record
    Buy,      // "bg1": ammunition for a gun, one more piece of a tool; the record
    Upgrade,  // "bg2" of an owned item; the record
};

// One kind of shop card: the cards of one tab. It draws a card from the card's table row (its
// user data), the player's live record of the item and the player's currencies, and it says
// what its buttons ask of the progression managers. A kind keeps no state of its own: every
// card is drawn again from scratch after anything that may change it.
//
// The shop owns one object per kind (Shop::addCardKind) and draws every card of the current
// tab with the kind of that tab. The protected helpers are the anatomy all cards share: the
// children named below, the grey tint of a locked card, the plates and their "MAX" look, the
// level bar and the breathing pulse of an owned icon.
//
// Children of a card: "title", "icon", "icon_bg", "btn_bg", "img_new", "img_use", "count",
// "unlock_desc", "info_img", "btn_equip" (with "img_dec"), the plates "bg1" and "bg2" (each with
// "cur_img", "num", "btn_name", "btn_numbg"; "bg2" also "lock") and "level_bar" (with "bar",
// "level_num", "item"). A kind reads only those it uses; a missing child is skipped.
class ShopCard {
public:
    using ImageView = engine::ui::ImageView;
    using Widget = engine::ui::Widget;

    static constexpr engine::Color3B kLockedTint{100, 100, 100};
    static constexpr engine::Color3B kOwnedTint{255, 255, 255};
    static constexpr engine::Color3B kMaxColor{253, 229, 119};     // "MAX" on a plate
    static constexpr engine::Color3B kUnlockColor{255, 99, 71};    // the unlock text
    static constexpr const char* kMaxText = "MAX";
    // The level bar's tag in "level_bar": a new drawing replaces the bar of that tag.
    static constexpr int kLevelBarTag = 10;
    static constexpr int kLevelBarZ = 10;
    static constexpr int kLevelHeadZ = 1000;
    static constexpr int kLevelTextZ = 10000;
    static constexpr const char* kLevelBarPicture = "gui/bar/shop_bar.png";

    explicit ShopCard(Shop& owner) : shop(owner) {}
    virtual ~ShopCard() = default;
    ShopCard(const ShopCard&) = delete;
    ShopCard& operator=(const ShopCard&) = delete;

    // The tab (ShopTab) whose cards this kind draws.
    virtual int getTab() const = 0;
    // Draws the card: a clone of the tab's template whose user data is its table row. A card
    // without user data is left as it is. animate only makes the level bar roll from the
    // previous level's fill to the new one.
    virtual void render(ImageView* card, bool animate) = 0;

    // -- what the buttons of this kind ask of the managers -----------------------------------
    // The kind of window 22 (the description) for the item; -1 when it has none.
    virtual int getDescriptionKind() const { return -1; }
    // The player's record of the row's item, or null when the item is not owned.
    virtual void* findRecord(TableRow* row) const { return (void)row, nullptr; }
    // Of a record of this kind: the item's id, its level and its table row.
    virtual int getRecordId(const void* record) const { return (void)record, 0; }
    virtual int getRecordLevel(const void* record) const { return (void)record, 0; }
    virtual TableRow* getRecordRow(const void* record) const { return (void)record, nullptr; }
    // The row's column that names the currency of the upgrade price and of the buy plate.
    virtual const char* getCostTypeColumn() const { return "cost_type"; }
    // Equips or unequips the record's item (saved as its manager saves it).
    virtual void equip(void* record, bool on) { (void)record, (void)on; }
    // The managers' operations behind the unlock, upgrade and buy buttons (ShopResult codes).
    virtual ShopResult unlock(TableRow* row) { return (void)row, SHOP_INVALID; }
    virtual ShopResult upgrade(void* record) { return (void)record, SHOP_INVALID; }
    virtual ShopResult buy(void* record) { return (void)record, SHOP_INVALID; }
    // What the record's latest level added (UTF-8); "" when nothing.
    virtual std::string getUpgradeDes(const void* record) const { return (void)record, std::string(); }

    // -- shared helpers (public for the shop and the tests) ----------------------------------
    // The row's "name" converted from GB2312 to UTF-8 (the raw text when it does not convert).
    static std::string rowName(TableRow* row);
    // The row's "id".
    static int rowId(TableRow* row);
    // A level or a top level as a text stream prints a float: 3, 10, 2.5.
    static std::string levelText(float value);
    // The card's table row, from its user data (null when it has none).
    static TableRow* cardRow(const Widget* card);
    // Colours the card's prices again by what the player holds now (those drawn with check).
    static void recolourPrices(ImageView* card);

protected:
    struct Plate {
        Widget* plate = nullptr;
        ImageView* curImg = nullptr;
        Widget* num = nullptr;
        ImageView* btnName = nullptr;
        ImageView* btnNumbg = nullptr;
        ImageView* lock = nullptr;
    };
    struct Anatomy {
        ImageView* card = nullptr;
        Widget* title = nullptr;
        ImageView* icon = nullptr;
        Widget* iconBg = nullptr;
        Widget* btnBg = nullptr;
        Widget* imgNew = nullptr;
        Widget* imgUse = nullptr;
        Widget* count = nullptr;
        Widget* unlockDesc = nullptr;
        Widget* infoImg = nullptr;
        ImageView* btnEquip = nullptr;
        ImageView* imgDec = nullptr;
        Plate bg1, bg2;
        Widget* levelBar = nullptr;
        Widget* barMark = nullptr;
        Widget* levelNum = nullptr;
        Widget* head = nullptr;
    };

    // Looks the children up on the card.
    static Anatomy findAnatomy(ImageView* card);
    static Plate findPlate(Widget* plate);

    // Binds the button's taps to the shop's handler of that kind, with the user data.
    void bindButton(Widget* button, ShopButton action, void* userData);

    // The tint of the card, "icon_bg", "btn_bg", "icon" and "level_bar".
    static void tintCard(const Anatomy& a, const engine::Color3B& colour);
    // "bg2" as the unlock plate of a locked card: its backing, price backing and caption.
    static void dressUnlockPlate(const Plate& p);
    // A locked card's right plate when the item cannot be unlocked here: plain, padlocked,
    // untouchable, without price or caption.
    static void padlockPlate(const Plate& p);
    // The "MAX" look of a plate: "MAX" in its colour, no currency icon, no price backing.
    static void showMax(const Plate& p);
    // A price on a plate in the currency's icon and colour (red-orange when check is set and
    // the player holds less).
    static void showPrice(const Plate& p, int costType, int amount, bool check);
    // The level bar: the old bar (tag 10) replaced by a fresh one, the level text, the head
    // marker; the fill set at once to the previous level's share, then to the level's share,
    // rolling when animate is set. A top level below 1 gives an empty bar.
    static void rebuildLevelBar(const Anatomy& a, float level, float maxLevel, bool animate);
    // Stops the icon's actions and starts the endless breathing of an owned icon.
    static void startPulse(Widget* icon);

    // The steps every card of a table row takes first: "img_new" hidden, "info_img" touchable
    // and bound to the description with the row, the name on "title", the row's "icon".
    void drawHeader(const Anatomy& a, TableRow* row);
    // The locked look of a card with a price plate (guns and tools): grey, no left plate, the
    // unlock text (atNumKey with the row's "unlock_num" when it is 1 or more, else the message
    // the row's desColumn names), the unlock price, and the unlock button when "can_unlock" is
    // 1 or more. lockLeftPlate also makes "bg1" untouchable.
    void drawPricedLocked(const Anatomy& a, TableRow* row, const char* atNumKey, const char* desColumn,
                          bool lockLeftPlate);
    // The first steps of the owned look of a card with a price plate: the new mark, the pulse,
    // the white tint, the left plate shown, the plates' backings, "img_dec" shown and the
    // yellow equip button.
    static void drawPricedOwned(const Anatomy& a, bool isNew);
    // The equip button of an owned item: the unequip handler while in use, else the equip one.
    void drawEquipButton(const Anatomy& a, bool inUse, void* record);
    // The right plate of an owned item below its top level: the upgrade price in the card's
    // currency with the afford check, and the upgrade handler. At the top level: "MAX".
    // touchBelowTop makes the plate touchable below the top level; untouchableAtTop makes it
    // untouchable at the top level.
    void drawUpgradePlate(const Anatomy& a, TableRow* row, int level, void* record, int costType,
                          bool touchBelowTop, bool untouchableAtTop);
    // A whole card with price plates (guns and tools): the header, then the locked look
    // (drawPricedLocked with these arguments) or the kind's owned look (drawOwnedPlates), and
    // the level bar at the record's level (empty while locked).
    void renderPriced(ImageView* card, bool animate, const char* atNumKey, const char* desColumn,
                      bool lockLeftPlate);
    // The owned look renderPriced asks of the kind for the row's record.
    virtual void drawOwnedPlates(const Anatomy& a, TableRow* row, void* record) {
        (void)a, (void)row, (void)record;
    }

    // Small setters that skip a missing widget.
    static void setShown(engine::Node* node, bool shown);
    static void setTouch(Widget* widget, bool touch);
    static void loadPicture(Widget* image, const std::string& file);
    static void setLabel(Widget* label, const std::string& text);
    static void setTint(engine::Node* node, const engine::Color3B& colour);

    Shop& shop;
};

// A card kind whose records are the player's Record of a row: a Record with its "id" and
// "level", and its table row in the member Row.
template <class Record, TableRow* Record::*Row>
class ShopRecordCard : public ShopCard {
public:
    using ShopCard::ShopCard;

    int getRecordId(const void* record) const override { return record ? of(record).id : 0; }
    int getRecordLevel(const void* record) const override { return record ? of(record).level : 0; }
    TableRow* getRecordRow(const void* record) const override { return record ? of(record).*Row : nullptr; }

protected:
    static const Record& of(const void* record) { return *static_cast<const Record*>(record); }
};

}  // namespace ui::window
