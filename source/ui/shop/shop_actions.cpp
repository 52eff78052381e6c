// The shop's card buttons: what a tap on the description picture, the equip button, the buy plate,
// the upgrade plate or the unlock plate of a card asks of the progression managers, and how the
// outcome is told (sounds, toasts, cards, slot row and pop-ups drawn again).
#include <string>
#include <vector>

#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/ui/image_view.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/prog_common.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"
#include "ui/shop/shop.h"
#include "ui/shop/shop_ally_card.h"
#include "ui/shop/shop_boat_card.h"
#include "ui/shop/shop_gun_card.h"

namespace ui::window {

namespace {

using engine::ui::ImageView;
using engine::ui::Widget;

// What a refused operation was: the buy and upgrade refusals for want of currency redraw the
// list, the unlock one does not.
enum class Family { Buy, Upgrade, Unlock };

std::string message(const char* key) {
    return CommonConfig::GetSingleton()->getMsgString(key);
}

// The card a button sits on (the button's parent); null for a button without one.
ImageView* cardOf(Widget* button) {
    return button ? dynamic_cast<ImageView*>(button->getParent()) : nullptr;
}

// Where a button is on the screen: its position converted by its card.
engine::Vec2 worldPosition(Widget* button) {
    return CommonFunc::getWorldPosByNode(static_cast<engine::Node*>(button), nullptr);
}

bool isAllyTab(int tab) {
    return tab == ShopTab::Allies || tab == ShopTab::Boats;
}

// The equipped items of a kind, counted afresh from its manager in the order of its owned
// list, as the slot row counts them: every equipped gun or tool; the equipped allies and boats
// that are not equipped for good. canGo tells which of them an equip may unequip to make room:
// never a gun equipped for good, which the shop itself refuses to unequip.
struct Equipped {
    const char* slotKey = nullptr;
    std::vector<void*> records;
    std::vector<bool> canGo;
};

Equipped equippedOf(int tab) {
    Equipped e;
    if (tab == ShopTab::Guns) {
        e.slotKey = "shop_gun_space_num";
        for (const auto& gun : WeaponManager::GetSingleton()->getWeaponList()) {
            if (!gun->isUse) continue;
            e.records.push_back(gun.get());
            e.canGo.push_back(prog::cellInt(gun->weaponRow, "is_puton_self") < 1);
        }
    } else if (tab == ShopTab::Tools) {
        e.slotKey = "shop_tool_space_num";
        for (const auto& tool : ToolManager::GetSingleton()->getToolList()) {
            if (!tool->isUse) continue;
            e.records.push_back(tool.get());
            e.canGo.push_back(true);
        }
    } else if (isAllyTab(tab)) {
        // One set of slots for allies and boats together.
        e.slotKey = "shop_ally_space_num";
        for (const auto& ally : PlayerManager::GetSingleton()->getAllyList()) {
            if (!ally->isUse || ShopAllyCard::isFixed(ally->monsterRow)) continue;
            e.records.push_back(ally.get());
            e.canGo.push_back(true);
        }
    }
    return e;
}

// The message of an upgrade refused at the top level, by kind.
const char* maxLevelKey(int tab) {
    switch (tab) {
        case ShopTab::Guns:
            return "ui_shop_gunIsMaxLevel";
        case ShopTab::Tools:
            return "ui_shop_toolIsMaxLevel";
        default:
            return "ui_shop_allyIsMaxLevel";
    }
}

// The price of one purchase on the buy plate: a gun's ammunition, a tool's piece.
int buyPrice(int tab, TableRow* row) {
    return tab == ShopTab::Guns ? ShopGunCard::ammunitionPrice(row) : prog::cellInt(row, "price");
}

}  // namespace

// ---- the handlers by kind of button -----------------------------------------------------

void Shop::installActions() {
    setButtonHandler(ShopButton::Info,
                     [this](ShopCard& kind, Widget* button, TouchEventType type) { onTouchInfo(kind, button, type); });
    setButtonHandler(ShopButton::Equip,
                     [this](ShopCard& kind, Widget* button, TouchEventType type) { onTouchEquip(kind, button, type); });
    setButtonHandler(ShopButton::Buy,
                     [this](ShopCard& kind, Widget* button, TouchEventType type) { onTouchBuy(kind, button, type); });
    setButtonHandler(ShopButton::Upgrade, [this](ShopCard& kind, Widget* button, TouchEventType type) {
        onTouchUpgrade(kind, button, type);
    });
    setButtonHandler(ShopButton::Unlock, [this](ShopCard& kind, Widget* button, TouchEventType type) {
        onTouchUnlock(kind, button, type);
    });
}

namespace {

// The refusals every family shares: -1 invalid data, -2 not enough currency. Other results
// (and the top level, which only upgrades report) are told by the caller.
void tellRefusal(Shop& shop, ShopResult result, Family family) {
    if (result == SHOP_INVALID) {
        CommonFunc::showAlertResult(1, message("ui_error_data").c_str());
    } else if (result == SHOP_NO_CURRENCY) {
        // Whatever the currency, the message is the coins' one.
        SoundManager::GetSingleton()->playEffectSoundById(ShopSound::Refuse, false);
        CommonFunc::openNeedBuy(1, message("ui_coin_notenough").c_str(), ItemType::Coin);
        if (family != Family::Unlock) shop.updateAllScrollItem();
    }
}

}  // namespace

void Shop::onTouchInfo(ShopCard& kind, Widget* button, TouchEventType type) {
    if (!CommonFunc::onTouchBtnInScroll(button, type, ShopSound::Click)) return;
    auto* row = static_cast<TableRow*>(button->getUserData());
    const int descriptionKind = kind.getDescriptionKind();
    if (!row || descriptionKind < 0) return;
    WindowManager::GetSingleton()->open(WindowId::Description, descriptionKind, ShopCard::rowId(row));
}

void Shop::onTouchEquip(ShopCard& kind, Widget* button, TouchEventType type) {
    if (!CommonFunc::onTouchBtnInScroll(button, type, ShopSound::Equip)) return;
    void* record = button->getUserData();
    if (!record) return;
    ImageView* card = cardOf(button);
    const int tab = kind.getTab();

    // A role has no slots: it becomes the only one in use, and every role card shows it.
    if (tab == ShopTab::Roles) {
        kind.equip(record, true);
        updateAllScrollItem();
        return;
    }

    // The slots are counted before this tap from the managers themselves: on the boats tab the
    // slot row of the allies (which boats share) may never have been built.
    Equipped equipped = equippedOf(tab);
    void* leaving = nullptr;
    if (equipped.slotKey && static_cast<int>(equipped.records.size()) >= prog::iniInt(equipped.slotKey) &&
        !equipped.records.empty()) {
        for (size_t i = equipped.records.size(); i-- > 0;) {
            if (equipped.canGo[i]) {
                leaving = equipped.records[i];
                break;
            }
        }
        if (!leaving) {
            // Every slot holds an item that stays equipped: there is no room.
            SoundManager::GetSingleton()->playEffectSoundById(ShopSound::Refuse, false);
            CommonFunc::showAlertResult(1, message("ui_shop_noFreeSlot").c_str());
            return;
        }
    }
    kind.equip(record, true);
    if (leaving) {
        // The item that stands last in the owned list gives up its slot.
        kind.equip(leaving, false);
        updateAllScrollItem();
    }
    updateItemBtn();
    if (card) kind.render(card, false);
}

void Shop::onTouchBuy(ShopCard& kind, Widget* button, TouchEventType type) {
    if (!CommonFunc::onTouchBtnInScroll(button, type, ShopSound::Buy)) return;
    void* record = button->getUserData();
    if (!record) return;
    ImageView* card = cardOf(button);
    const ShopResult result = kind.buy(record);
    if (result != SHOP_DONE) {
        tellRefusal(*this, result, Family::Buy);
        return;
    }
    updateItemBtn();
    TableRow* row = kind.getRecordRow(record);
    const int tab = kind.getTab();
    showCoinAlert(worldPosition(button), prog::cellInt(row, kind.getCostTypeColumn()), buyPrice(tab, row));
    if (card) kind.render(card, false);
}

void Shop::onTouchUpgrade(ShopCard& kind, Widget* button, TouchEventType type) {
    if (!CommonFunc::onTouchBtnInScroll(button, type, ShopSound::Buy)) return;
    void* record = button->getUserData();
    if (!record) return;
    ImageView* card = cardOf(button);
    const ShopResult result = kind.upgrade(record);
    if (result == SHOP_MAX_LEVEL) {
        CommonFunc::showAlertResult(1, message(maxLevelKey(kind.getTab())).c_str());
        return;
    }
    if (result != SHOP_DONE) {
        tellRefusal(*this, result, Family::Upgrade);
        return;
    }
    // Read only now that the upgrade went through: the row exists, and the price paid is the
    // one of the level before.
    TableRow* row = kind.getRecordRow(record);
    const int paid = prog::levelValue(row, "upgrade_cost", kind.getRecordLevel(record) - 1);
    const int costType = prog::cellInt(row, kind.getCostTypeColumn());
    const engine::Vec2 position = worldPosition(button);
    if (card) kind.render(card, true);
    showInfoAlert(position, prog::cellText(row, "icon"), prog::cellText(row, "name"), kind.getUpgradeDes(record),
                  costType, paid);
}

void Shop::onTouchUnlock(ShopCard& kind, Widget* button, TouchEventType type) {
    if (!CommonFunc::onTouchBtnInScroll(button, type, ShopSound::Buy)) return;
    auto* row = static_cast<TableRow*>(button->getUserData());
    if (!row) return;
    ImageView* card = cardOf(button);
    const ShopResult result = kind.unlock(row);
    if (result != SHOP_DONE) {
        tellRefusal(*this, result, Family::Unlock);
        return;
    }
    const int tab = kind.getTab();
    if (tab == ShopTab::Roles) {
        if (card) kind.render(card, false);
        return;
    }
    if (card) kind.render(card, true);
    showCoinAlert(worldPosition(button), prog::cellInt(row, "unlock_cost_type"), prog::cellInt(row, "unlock_cost"));
    // The first boat opens the second one: every card is drawn again.
    if (isAllyTab(tab) && prog::cellInt(row, "isAlly") == ShopBoatCard::kNeededBoat) updateAllScrollItem();
}

// ---- the same as plain touch listeners --------------------------------------------------

namespace {

Widget* asWidget(engine::Ref* sender) {
    return dynamic_cast<Widget*>(sender);
}

}  // namespace

#define SHOP_LISTENER(name, tab, family)                                                  \
    void Shop::name(engine::Ref* sender, TouchEventType type) {                           \
        ShopCard* kind = getCardKind(tab);                                                \
        Widget* button = asWidget(sender);                                                \
        if (kind && button) family(*kind, button, type);                                  \
    }

SHOP_LISTENER(onTouchOpenWeaponIntrduction, ShopTab::Guns, onTouchInfo)
SHOP_LISTENER(onTouchOpenToolIntrduction, ShopTab::Tools, onTouchInfo)
SHOP_LISTENER(onTouchOpenAllyIntroduction, ShopTab::Allies, onTouchInfo)
SHOP_LISTENER(onTouchOpenBoatIntrduction, ShopTab::Boats, onTouchInfo)
SHOP_LISTENER(onTouchUseGun, ShopTab::Guns, onTouchEquip)
SHOP_LISTENER(onTouchUseTool, ShopTab::Tools, onTouchEquip)
SHOP_LISTENER(onTouchUseAlly, curTab == ShopTab::Boats ? ShopTab::Boats : ShopTab::Allies, onTouchEquip)
SHOP_LISTENER(onTouchUseRole, ShopTab::Roles, onTouchEquip)
SHOP_LISTENER(onTouchBuyBullet, ShopTab::Guns, onTouchBuy)
SHOP_LISTENER(onTouchBuyTool, ShopTab::Tools, onTouchBuy)
SHOP_LISTENER(onTouchUpgradeGun, ShopTab::Guns, onTouchUpgrade)
SHOP_LISTENER(onTouchUpgradeTool, ShopTab::Tools, onTouchUpgrade)
SHOP_LISTENER(onTouchUpgradeAlly, curTab == ShopTab::Boats ? ShopTab::Boats : ShopTab::Allies, onTouchUpgrade)
SHOP_LISTENER(onTouchUnlockGun, ShopTab::Guns, onTouchUnlock)
SHOP_LISTENER(onTouchUnlockTool, ShopTab::Tools, onTouchUnlock)
SHOP_LISTENER(onTouchUnlockAlly, curTab == ShopTab::Boats ? ShopTab::Boats : ShopTab::Allies, onTouchUnlock)
SHOP_LISTENER(onTouchUnlockRole, ShopTab::Roles, onTouchUnlock)

#undef SHOP_LISTENER

}  // namespace ui::window
