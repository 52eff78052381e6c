/*
 * Adapts the inherited ally card drawing to boats: render() there takes the locked or owned path
 * and calls back into these overrides, which adjust widgets already set or rewrite the
 * description.
 */
#include "ui/shop/shop_boat_card.h"

#include "core/base_function.h"
#include "core/data_table.h"
#include "engine/ui/image_view.h"
#include "progression/player_manager.h"
#include "progression/prog_common.h"
#include "ui/shop/shop.h"

namespace ui::window {

int ShopBoatCard::getTab() const {
    return ShopTab::Boats;
}

// The base rule is not called, so a boat whose "can_unlock" is 2 keeps its plate.
void ShopBoatCard::lockedPlateRule(const Anatomy& a, TableRow* row) {
    // The second boat is sold only to a player who owns the first one; until then its plate is
    // padlocked, its price still shown.
    if (prog::cellInt(row, "isAlly") != kSecondBoat) return;
    // With "can_unlock" 1 and no boat of type 100, drawLocked has just enabled taps and hidden the
    // padlock; both are reversed here.
    const bool open = PlayerManager::GetSingleton()->getAllyByType(kNeededBoat) != nullptr &&
                      prog::cellInt(row, "can_unlock") >= 1;
    setTouch(a.bg2.plate, open);
    setShown(a.bg2.lock, !open);
}

std::string ShopBoatCard::ownedText(TableRow* row, const AllyData& ally) const {
    std::string text = ShopAllyCard::ownedText(row, ally);
    const int type = prog::cellInt(row, "isAlly");
    // A boat of type 110 keeps any "_" in its message as written.
    if (type >= kFirstHealthBoat && type <= kLastHealthBoat) {
        BaseFunction::StringReplace(text, "_", std::to_string(prog::levelValue(row, "hp", ally.level)));
    }
    return text;
}

void ShopBoatCard::drawFixedInUse(const Anatomy& a) {
    setShown(a.imgDec, true);
    loadPicture(a.imgDec, "gui/txt/yizhuangbei.png");
    if (a.imgDec) a.imgDec->setScale(kFixedCaptionScale);
    loadPicture(a.btnEquip, "gui/icon/iconbg_yellow.png");
    setTouch(a.btnEquip, false);
}

}  // namespace ui::window
