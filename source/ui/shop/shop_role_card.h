#pragma once

#include "ui/shop/shop_card.h"

struct RoleData;

namespace ui::window {

// The cards of the roles tab: a row of "role.txt" and the player's RoleData of it. A smaller card
// of its own ("role_bg", "title", one button "btn_equip" with its caption "btn_dec", the price
// "icon_rmb" and "prop_num", and the place "role" of the role's idle animation), with no tint,
// level bar or marks. Locked: the unlock price and the button as laid out, which unlocks the
// role. Owned: "select" on a yellow button that makes it the current hero role; the current
// role shows "current" on a grey button that takes no taps.
class ShopRoleCard : public ShopCard {
public:
    using ShopCard::ShopCard;

    int getTab() const override;
    void render(ImageView* card, bool animate) override;

    void* findRecord(TableRow* row) const override;
    int getRecordId(const void* record) const override;
    TableRow* getRecordRow(const void* record) const override;
    // Makes the record's role the only one in use, the current hero role (saved at once). A role
    // is never unequipped: another one is made current.
    void equip(void* record, bool on) override;
    ShopResult unlock(TableRow* row) override;
};

}  // namespace ui::window
