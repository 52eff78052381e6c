#include "ui/shop/shop_ally_card.h"

#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/ui/image_view.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "progression/prog_common.h"
#include "ui/shop/shop.h"

namespace ui::window {

namespace {

PlayerManager* player() {
    return PlayerManager::GetSingleton();
}

// The message a key cell of the row names ("" for an empty cell or a key the messages lack).
std::string messageOf(TableRow* row, const char* column) {
    const std::string key = prog::cellText(row, column);
    return key.empty() ? std::string() : CommonConfig::GetSingleton()->getMsgString(key);
}

}  // namespace

int ShopAllyCard::getTab() const {
    return ShopTab::Allies;
}

int ShopAllyCard::getDescriptionKind() const {
    // The description window shows allies and boats as the monsters they are.
    return ItemType::NewMonster;
}

void* ShopAllyCard::findRecord(TableRow* row) const {
    return row ? player()->getAllyData(rowId(row)) : nullptr;
}

void ShopAllyCard::equip(void* record, bool on) {
    // Written with the next save of the player file.
    if (record) player()->useAlly(getRecordId(record), on);
}

ShopResult ShopAllyCard::unlock(TableRow* row) {
    return player()->unlockAlly(row);
}

ShopResult ShopAllyCard::upgrade(void* record) {
    return record ? player()->upgradeAlly(getRecordId(record)) : SHOP_INVALID;
}

std::string ShopAllyCard::getUpgradeDes(const void* record) const {
    return record ? player()->getAllyUpgradeDes(getRecordId(record)) : std::string();
}

bool ShopAllyCard::isFixed(TableRow* row) {
    return prog::cellInt(row, "is_puton_self") >= 1;
}

void ShopAllyCard::render(ImageView* card, bool animate) {
    TableRow* row = cardRow(card);
    if (!row) return;
    Anatomy a = findAnatomy(card);
    Widget* desc = engine::ui::findWidget(a.bg1.plate, "desc");
    drawHeader(a, row);

    auto* ally = static_cast<AllyData*>(findRecord(row));
    std::string text;
    setShown(a.imgUse, false);
    if (!ally) {
        drawLocked(a, row, text);
        setTint(desc, kUnlockColor);
    } else {
        drawOwned(a, row, ally, text);
        setTint(desc, kOwnedTint);
    }
    setLabel(desc, text);
    rebuildLevelBar(a, ally ? static_cast<float>(ally->level) : 0.0f,
                    static_cast<float>(prog::cellInt(row, "max_level")), animate);
}

void ShopAllyCard::drawLocked(const Anatomy& a, TableRow* row, std::string& text) {
    text = messageOf(row, "unlock_des");
    tintCard(a, kLockedTint);
    dressUnlockPlate(a.bg2);
    setShown(a.bg2.btnName, true);
    // The equip button keeps its touchability and gets no handler.
    loadPicture(a.btnEquip, "gui/icon/btn_gray.png");
    setShown(a.imgDec, false);
    bindButton(a.bg2.plate, ShopButton::Unlock, row);
    // An unlock price keeps its currency's colour even when the player cannot pay it.
    showPrice(a.bg2, prog::cellInt(row, "unlock_cost_type"), prog::cellInt(row, "unlock_cost"), false);
    if (prog::cellInt(row, "can_unlock") < 1) {
        padlockPlate(a.bg2);
    } else {
        setTouch(a.bg2.plate, true);
        setShown(a.bg2.lock, false);
    }
    lockedPlateRule(a, row);
}

void ShopAllyCard::lockedPlateRule(const Anatomy& a, TableRow* row) {
    // The mage ally comes only with the special pack: no price, no unlock button.
    if (prog::cellInt(row, "can_unlock") == kMageUnlock) {
        setShown(a.bg2.plate, false);
        setTouch(a.bg2.plate, false);
    }
}

std::string ShopAllyCard::ownedText(TableRow* row, const AllyData& ally) const {
    (void)ally;
    return messageOf(row, "des_info");
}

void ShopAllyCard::drawFixedInUse(const Anatomy& a) {
    setShown(a.imgDec, false);
    loadPicture(a.btnEquip, "gui/icon/btn_gray.png");
    setTouch(a.btnEquip, false);
}

void ShopAllyCard::drawOwned(const Anatomy& a, TableRow* row, AllyData* ally, std::string& text) {
    setShown(a.imgNew, ally->isNewUnlock);
    startPulse(a.icon);
    text = ownedText(row, *ally);
    tintCard(a, kOwnedTint);

    // The right plate turns into the upgrade plate.
    setShown(a.bg2.plate, true);
    loadPicture(a.bg2.plate, "gui/button/labelbg.png");
    loadPicture(a.bg2.btnNumbg, "gui/icon/shop_btn_numbg.png");
    loadPicture(a.bg2.btnName, "gui/txt/upgrade.png");
    setShown(a.bg2.lock, false);
    setShown(a.imgDec, true);
    setShown(a.bg2.btnName, true);

    // The equip button.
    loadPicture(a.btnEquip, "gui/icon/iconbg_yellow.png");
    if (!ally->isUse) {
        loadPicture(a.imgDec, "gui/txt/equipment.png");
        setTouch(a.btnEquip, true);
        bindButton(a.btnEquip, ShopButton::Equip, ally);
    } else {
        setShown(a.imgUse, true);
        if (!isFixed(row)) {
            setShown(a.imgDec, true);
            loadPicture(a.imgDec, "gui/txt/shop_txt_equiped.png");
            setTouch(a.btnEquip, true);
            bindButton(a.btnEquip, ShopButton::Unequip, ally);
            loadPicture(a.btnEquip, "gui/icon/shop_btnbg.png");
        } else {
            drawFixedInUse(a);
        }
    }

    // The upgrade plate: the price at the current level, red-orange when the player holds less.
    if (ally->level < prog::cellInt(row, "max_level")) {
        setShown(a.bg2.btnNumbg, true);
        showPrice(a.bg2, prog::cellInt(row, getCostTypeColumn()), prog::levelValue(row, "upgrade_cost", ally->level),
                  true);
        setTouch(a.bg2.plate, true);
        bindButton(a.bg2.plate, ShopButton::Upgrade, ally);
    } else {
        // "MAX" under the upgrade caption, and no taps.
        showMax(a.bg2);
        setTouch(a.bg2.plate, false);
    }
}

}  // namespace ui::window
