/*
 * Draws the shop's cards for hero roles and hands their actions to the player manager, which keeps
 * the role records. render() looks up the row's record through findRecord(); whether that record
 * is null, not in use or in use decides which of three looks the card's button gets. The button is
 * bound to the table row while the role is locked and to the record once it is owned, matching
 * what unlock() and equip() take.
 */
#include "ui/shop/shop_role_card.h"

#include "core/data_table.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "progression/player_manager.h"
#include "progression/prog_common.h"
#include "ui/common/common_func.h"
#include "ui/shop/shop.h"

namespace ui::window {

namespace {

PlayerManager* player() {
    return PlayerManager::GetSingleton();
}

}  // namespace

int ShopRoleCard::getTab() const {
    return ShopTab::Roles;
}

void* ShopRoleCard::findRecord(TableRow* row) const {
    return row ? player()->getRoleData(rowId(row)) : nullptr;
}

int ShopRoleCard::getRecordId(const void* record) const {
    return record ? static_cast<const RoleData*>(record)->id : 0;
}

TableRow* ShopRoleCard::getRecordRow(const void* record) const {
    return record ? static_cast<const RoleData*>(record)->roleRow : nullptr;
}

// A call with on == false changes nothing, and neither does a null record.
void ShopRoleCard::equip(void* record, bool on) {
    if (record && on) player()->useRole(getRecordId(record), true);
}

ShopResult ShopRoleCard::unlock(TableRow* row) {
    return player()->unlockRole(row);
}

void ShopRoleCard::render(ImageView* card, bool animate) {
    (void)animate;  // a role card has no level bar
    TableRow* row = cardRow(card);
    if (!row) return;
    auto* background = engine::ui::findWidget<ImageView>(card, "role_bg");
    auto* button = engine::ui::findWidget<ImageView>(card, "btn_equip");
    Widget* title = engine::ui::findWidget(card, "title");
    Widget* price = engine::ui::findWidget(card, "prop_num");
    Widget* caption = engine::ui::findWidget(button, "btn_dec");
    auto* currency = engine::ui::findWidget<ImageView>(card, "icon_rmb");

    setLabel(title, rowName(row));
    loadPicture(background, prog::cellText(row, "ui_bg"));

    // A null record is what marks the role as locked.
    auto* role = static_cast<RoleData*>(findRecord(row));
    if (!role) {
        // The button keeps its picture from the template.
        setShown(caption, false);
        setShown(currency, true);
        setShown(price, true);
        const int type = prog::cellInt(row, "unlock_cost_type");
        const int cost = prog::cellInt(row, "unlock_cost");
        CommonFunc::setMoneyIcon(currency, price, type, cost, false);
        setTouch(button, true);
        bindButton(button, ShopButton::Unlock, row);
        return;
    }
    // A card can be drawn again after its role was unlocked, so this undoes what the locked branch
    // showed.
    setShown(caption, true);
    setShown(currency, false);
    setShown(price, false);
    if (!role->isUse) {
        loadPicture(caption, "gui/txt/xuanze.png");
        loadPicture(button, "gui/icon/iconbg_yellow.png");
        // Needed on a redraw: if this was the current role's card, the branch below had turned its
        // taps off.
        setTouch(button, true);
        bindButton(button, ShopButton::Equip, role);
    } else {
        loadPicture(caption, "gui/txt/dangqian.png");
        loadPicture(button, "gui/icon/iconbg_gray.png");
        // This branch binds nothing, so switching touch off is what keeps an earlier Equip binding
        // from firing.
        setTouch(button, false);
    }
}

}  // namespace ui::window
