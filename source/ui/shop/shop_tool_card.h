#pragma once

#include "progression/tool_manager.h"
#include "ui/shop/shop_card.h"

namespace ui::window {

// The cards of the tools tab: a row of "tool.txt" and the player's ToolData of it. Locked:
// grey, the unlock text and price, the unlock button when "can_unlock" is 1 or more. Owned: the
// buy plate ("bg1": one more piece for "price" while the count is below "count_max", else
// "MAX"), the equip button and the upgrade plate ("bg2").
class ShopToolCard : public ShopRecordCard<ToolData, &ToolData::toolRow> {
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

protected:
    void drawOwnedPlates(const Anatomy& a, TableRow* row, void* record) override;
};

}  // namespace ui::window
