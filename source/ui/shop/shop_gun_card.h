#pragma once

#include "progression/weapon_manager.h"
#include "ui/shop/shop_card.h"

namespace ui::window {

// The cards of the guns tab: a row of "weapon.txt" and the player's WeaponData of it.
// Locked: grey, the unlock text and price, the unlock button when "can_unlock" is 1 or more.
// Owned: the ammunition plate ("bg1": the price of "buy_bullet" while the stock is below
// "amm_max" at the gun's level, else "MAX"; a gun whose "amm_max" is below 1 has unlimited
// ammunition and can be neither equipped nor unequipped from its card), the equip button and
// the upgrade plate ("bg2").
class ShopGunCard : public ShopRecordCard<WeaponData, &WeaponData::weaponRow> {
public:
    using ShopRecordCard::ShopRecordCard;

    int getTab() const override;
    void render(ImageView* card, bool animate) override;

    int getDescriptionKind() const override;
    void* findRecord(TableRow* row) const override;
    void equip(void* record, bool on) override;
    ShopResult unlock(TableRow* row) override;
    ShopResult upgrade(void* record) override;
    ShopResult buy(void* record) override;
    std::string getUpgradeDes(const void* record) const override;

    // The gun's ammunition limit at its level ("amm_max", cut toward zero); below 1 means
    // unlimited ammunition.
    static int ammunitionLimit(const WeaponData& gun);
    // The price of one ammunition purchase: the cost part of the row's "buy_bullet" (-1 when
    // the cell has no price).
    static int ammunitionPrice(TableRow* row);

protected:
    void drawOwnedPlates(const Anatomy& a, TableRow* row, void* record) override;
};

}  // namespace ui::window
