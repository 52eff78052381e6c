#pragma once

#include <string>

#include "progression/player_manager.h"
#include "ui/shop/shop_card.h"

namespace ui::window {

// The cards of the allies tab: a row of "monster.txt" whose "isAlly" is 1 to 99 and the
// player's AllyData of it. The left plate "bg1" holds the description ("desc"): the row's
// "unlock_des" message while locked (red-orange), its "des_info" message once owned (white).
// Locked: grey, the unlock plate with the unlock price, or the padlock when "can_unlock" is
// below 1; the mage ally ("can_unlock" 2) comes only with the special pack and shows no right
// plate at all. Owned: the equip button (grey and without taps for an ally equipped for good,
// "is_puton_self" 1 or more) and the upgrade plate priced by "upgrade_cost" in "costtype".
//
// The boats tab draws its cards the same way (ShopBoatCard), with the rules of its own put in
// through the three hooks below.
class ShopAllyCard : public ShopRecordCard<AllyData, &AllyData::monsterRow> {
public:
    using ShopRecordCard::ShopRecordCard;

    // What the row's "can_unlock" says of the mage ally.
    static constexpr int kMageUnlock = 2;

    int getTab() const override;
    void render(ImageView* card, bool animate) override;

    int getDescriptionKind() const override;
    void* findRecord(TableRow* row) const override;
    const char* getCostTypeColumn() const override { return "costtype"; }
    void equip(void* record, bool on) override;
    ShopResult unlock(TableRow* row) override;
    ShopResult upgrade(void* record) override;
    std::string getUpgradeDes(const void* record) const override;

    // Whether the row is equipped for good: granted equipped, its card offers no unequip.
    static bool isFixed(TableRow* row);

protected:
    // The last rule of the locked look, after the unlock plate is dressed: the mage ally shows
    // no right plate.
    virtual void lockedPlateRule(const Anatomy& a, TableRow* row);
    // The description of an owned item: the row's "des_info" message as it stands.
    virtual std::string ownedText(TableRow* row, const AllyData& ally) const;
    // The equip button of an item equipped for good: grey, no caption, no taps.
    virtual void drawFixedInUse(const Anatomy& a);

private:
    void drawLocked(const Anatomy& a, TableRow* row, std::string& text);
    void drawOwned(const Anatomy& a, TableRow* row, AllyData* ally, std::string& text);
};

}  // namespace ui::window
