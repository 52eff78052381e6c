/*
 * Ties the guns tab to WeaponManager: button operations on an owned gun reach the manager by the
 * gun's id, while the drawing runs through renderPriced, which calls back drawOwnedPlates once
 * findRecord has found a record. The untyped record passed around is that WeaponData. An
 * ammunition limit below 1 means unlimited and changes both the equip button and the ammunition
 * plate.
 */
#include "ui/shop/shop_gun_card.h"

#include "core/cell_parser.h"
#include "core/data_table.h"
#include "engine/ui/image_view.h"
#include "item_types.h"
#include "progression/prog_common.h"
#include "progression/weapon_manager.h"
#include "ui/shop/shop.h"

namespace ui::window {

namespace {

WeaponManager* weapons() {
    return WeaponManager::GetSingleton();
}

}  // namespace

int ShopGunCard::getTab() const {
    return ShopTab::Guns;
}

int ShopGunCard::getDescriptionKind() const {
    return ItemType::Gun;
}

// The pointer also becomes the user data of the card's buttons, so the record must outlive those
// bindings.
void* ShopGunCard::findRecord(TableRow* row) const {
    return row ? weapons()->getWeaponData(rowId(row)) : nullptr;
}

void ShopGunCard::equip(void* record, bool on) {
    if (record) weapons()->useGun(getRecordId(record), on);
}

ShopResult ShopGunCard::unlock(TableRow* row) {
    return weapons()->unlockGun(row);
}

// A null record is answered with SHOP_INVALID and never reaches the manager.
ShopResult ShopGunCard::upgrade(void* record) {
    return record ? weapons()->upgradeGun(getRecordId(record)) : SHOP_INVALID;
}

ShopResult ShopGunCard::buy(void* record) {
    return record ? weapons()->buyBullet(getRecordId(record)) : SHOP_INVALID;
}

std::string ShopGunCard::getUpgradeDes(const void* record) const {
    return record ? weapons()->getWeaponUpgradeDes(getRecordId(record)) : std::string();
}

// The limit depends on the level, so an upgrade that raises it can turn a "MAX" ammunition plate
// back into a price.
int ShopGunCard::ammunitionLimit(const WeaponData& gun) {
    return prog::levelValue(gun.weaponRow, "amm_max", gun.level);
}

// Only the cost of the parsed cell is used; the currency on the plate comes from "cost_type".
int ShopGunCard::ammunitionPrice(TableRow* row) {
    CostNum price;
    CellParser::readStringData(prog::cellText(row, "buy_bullet"), price);
    return price.cost;
}

void ShopGunCard::render(ImageView* card, bool animate) {
    renderPriced(card, animate, "ui_shop_unlockGunAtNum", "ui_des", false);
}

void ShopGunCard::drawOwnedPlates(const Anatomy& a, TableRow* row, void* record) {
    auto* gun = static_cast<WeaponData*>(record);
    const int costType = prog::cellInt(row, "cost_type");
    drawPricedOwned(a, gun->isNewUnlock);
    // Replaces the unlock caption that dressUnlockPlate put on this plate while the gun was
    // locked.
    loadPicture(a.bg2.btnName, "gui/txt/upgrade_gun2.png");

    // The equip button. A gun with unlimited ammunition shows whether it is equipped, but
    // cannot be equipped or unequipped from its card.
    drawEquipButton(a, gun->isUse, gun);
    const int limit = ammunitionLimit(*gun);
    // Must follow drawEquipButton, which has just made the button touchable and given it a handler
    // and pictures.
    if (limit < 1) {
        setShown(a.imgDec, false);
        setTouch(a.btnEquip, false);
        loadPicture(a.btnEquip, "gui/icon/btn_gray.png");
    }

    // The ammunition plate.
    if (limit < 1) {
        setShown(a.count, false);
        showMax(a.bg1);
        loadPicture(a.bg1.btnName, "gui/txt/buy_bullet.png");
    } else {
        setShown(a.count, true);
        setLabel(a.count, std::to_string(gun->amm));
        // With a limit of 120, a stock of 119 still offers a purchase and 120 shows "MAX".
        if (gun->amm < limit) {
            // showMax hides the price backing and showPrice does not restore it, so a gun that has
            // fired since it was full needs this.
            setShown(a.bg1.btnNumbg, true);
            showPrice(a.bg1, costType, ammunitionPrice(row), true);
            setTouch(a.bg1.plate, true);
            bindButton(a.bg1.plate, ShopButton::Buy, gun);
            loadPicture(a.bg1.btnName, "gui/txt/buy_bullet2.png");
        } else {
            showMax(a.bg1);
            loadPicture(a.bg1.btnName, "gui/txt/buy_bullet.png");
            // The Buy handler of an earlier drawing may still be bound, so touch is switched off
            // at a full stock; the branch above switches it on again.
            setTouch(a.bg1.plate, false);
        }
    }

    // The upgrade plate keeps the touchability it was laid out with; at the top level it also
    // keeps the handler an earlier drawing gave it, which then reports the top level.
    drawUpgradePlate(a, row, gun->level, gun, costType, false, false);
}

}  // namespace ui::window
