/*
 * Draws the shop's cards for tools and carries out their actions through the tool manager.
 * findRecord() turns a table row into the player's record; equip, upgrade and buy take that record
 * and pass on its id, while unlock() works from the row itself. render() leaves the common layout
 * to renderPriced(), and drawOwnedPlates() fills in the buy, equip and upgrade plates.
 */
#include "ui/shop/shop_tool_card.h"

#include "core/data_table.h"
#include "engine/ui/image_view.h"
#include "item_types.h"
#include "progression/prog_common.h"
#include "progression/tool_manager.h"
#include "ui/shop/shop.h"

namespace ui::window {

namespace {

ToolManager* tools() {
    return ToolManager::GetSingleton();
}

}  // namespace

int ShopToolCard::getTab() const {
    return ShopTab::Tools;
}

int ShopToolCard::getDescriptionKind() const {
    return ItemType::Tool;
}

void* ShopToolCard::findRecord(TableRow* row) const {
    return row ? tools()->getToolData(rowId(row)) : nullptr;
}

void ShopToolCard::equip(void* record, bool on) {
    if (record) tools()->useTool(getRecordId(record), on);
}

ShopResult ShopToolCard::unlock(TableRow* row) {
    return tools()->unlockTool(row);
}

// A null record is answered with SHOP_INVALID without asking the manager.
ShopResult ShopToolCard::upgrade(void* record) {
    return record ? tools()->upgradeTool(getRecordId(record)) : SHOP_INVALID;
}

ShopResult ShopToolCard::buy(void* record) {
    return record ? tools()->buyToolNum(getRecordId(record)) : SHOP_INVALID;
}

std::string ShopToolCard::getUpgradeDes(const void* record) const {
    return record ? tools()->getToolUpgradeDes(getRecordId(record)) : std::string();
}

void ShopToolCard::render(ImageView* card, bool animate) {
    renderPriced(card, animate, "ui_shop_unlockToolAtNum", "des_ui", true);
}

// The record is used without a check, so it must be that of an owned tool.
void ShopToolCard::drawOwnedPlates(const Anatomy& a, TableRow* row, void* record) {
    auto* tool = static_cast<ToolData*>(record);
    const int costType = prog::cellInt(row, "cost_type");
    drawPricedOwned(a, tool->isNewUnlock);
    loadPicture(a.bg1.btnName, "gui/txt/buy2.png");
    loadPicture(a.bg2.btnName, "gui/txt/upgrade.png");
    drawEquipButton(a, tool->isUse, tool);

    // The buy plate: one more piece until the count reaches "count_max".
    setShown(a.count, true);
    setLabel(a.count, std::to_string(tool->num));
    // Turned on before the limit is checked, so a plate that was at its maximum on an earlier draw
    // can take taps again.
    setTouch(a.bg1.plate, true);
    bindButton(a.bg1.plate, ShopButton::Buy, tool);
    setShown(a.bg1.curImg, true);
    // With a "count_max" of 10, a tool at 9 still shows its price, and at 10 the plate shows the
    // maximum.
    if (tool->num < prog::cellInt(row, "count_max")) {
        setShown(a.bg1.btnNumbg, true);
        showPrice(a.bg1, costType, prog::cellInt(row, "price"), true);
    } else {
        // The handler stays attached, but the plate takes no taps.
        showMax(a.bg1);
        setTouch(a.bg1.plate, false);
    }

    drawUpgradePlate(a, row, tool->level, tool, costType, true, true);
}

}  // namespace ui::window
