#pragma once

#include "ui/shop/shop_ally_card.h"

namespace ui::window {

// The cards of the boats tab: rows of "monster.txt" whose "isAlly" is 100 or more, drawn as ally
// cards with three rules of their own. The boat of type 101 can be unlocked only while the
// player owns a boat of type 100 (the padlock shows until then, the price stays); boats of types
// 100 to 109 write their health ("hp" at their level, cut toward zero) in place of every "_" of
// their description; a boat equipped for good shows the caption "equipped" on a yellow button
// that takes no taps.
class ShopBoatCard : public ShopAllyCard {
public:
    using ShopAllyCard::ShopAllyCard;

    // The boat that needs a boat of kNeededBoat first.
    static constexpr int kSecondBoat = 101;
    static constexpr int kNeededBoat = 100;
    // Boats of these types add health to the hero and say how much.
    static constexpr int kFirstHealthBoat = 100;
    static constexpr int kLastHealthBoat = 109;
    // The scale of the "equipped" caption of a boat equipped for good.
    static constexpr float kFixedCaptionScale = 0.9f;

    int getTab() const override;

protected:
    void lockedPlateRule(const Anatomy& a, TableRow* row) override;
    std::string ownedText(TableRow* row, const AllyData& ally) const override;
    void drawFixedInUse(const Anatomy& a) override;
};

}  // namespace ui::window
