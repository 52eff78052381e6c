// The shop's equipped-slot row: the column of slots at the right edge of the panel that shows
// what is equipped for the current tab, and the unequip taps on its slots.
#include <string>

#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "progression/player_manager.h"
#include "progression/prog_common.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui/common/common_func.h"
#include "ui/shop/shop.h"
#include "ui/shop/shop_gun_card.h"

namespace ui::window {

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;

// How far an ally's icon stands above the template's icon.
constexpr float kAllyIconRise = 25;
// The other items' slots show the day-counted coin bonus of the store.
constexpr int kOtherDayBonus = 1;
constexpr const char* kOtherItemIcon = "icon/other/sheep.png";

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// A slot without an "icon" child is left as it is.
void loadIcon(ImageView* slot, const std::string& file) {
    if (auto* icon = findWidget<ImageView>(slot, "icon")) icon->loadTexture(file, engine::ui::TextureResType::LOCAL);
}

// Without a row the path is an empty string.
std::string rowIcon(TableRow* row) {
    return row ? row->Get("icon").str() : std::string();
}

// Keeps a widget alive while its own tap is handled: the handler may take it off the screen.
class KeepAlive {
public:
    // One reference is taken here and given back in the destructor, so the count balances on
    // whichever path the handler returns. A null ref is accepted and ignored by both.
    explicit KeepAlive(engine::Ref* ref) : ref_(ref) {
        if (ref_) ref_->retain();
    }
    ~KeepAlive() {
        if (ref_) ref_->release();
    }
    // A copy would release a second time for a single retain, so copying is ruled out.
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    engine::Ref* ref_;
};

}  // namespace

// Each slot in the list holds two references while on screen: the parent's from addChild() and the
// list's own from retain() in updateItemBtn(). Both are dropped here, and the list is emptied so
// that no pointer to a released slot remains.
void Shop::removeSlots() {
    for (ImageView* slot : slotItems) {
        if (slot->getParent()) slot->removeFromParent();
        slot->release();
    }
    slotItems.clear();
}

// Rebuilds the whole column for the current tab: drop the old slots, read how many slots the tab
// has, collect what is equipped, then clone one slot per place and fill it. The old slots go
// first, before the tab is looked at, so a tab without slots ends up with an empty column.
void Shop::updateItemBtn() {
    removeSlots();

    const char* key = nullptr;
    ImageView* slotModel = slotTemplate;
    switch (curTab) {
        case ShopTab::Guns:
            key = "shop_gun_space_num";
            slotModel = gunSlotTemplate;
            break;
        case ShopTab::Tools:
            key = "shop_tool_space_num";
            break;
        case ShopTab::Allies:
            key = "shop_ally_space_num";
            break;
        case ShopTab::Other:
            key = "shop_other_space_num";
            break;
        default:
            return;  // boats and roles have no slots
    }
    // The number of places comes from the configuration and the number of items from the records,
    // independently of each other. With 4 places and 2 equipped items, slots 0 and 1 are filled
    // and 2 and 3 are drawn empty; with 4 places and 5 items, the fifth is not drawn.
    const int slots = prog::iniInt(key);

    // Kept local, unlike the other tabs' lists, because these are only needed while the slots are
    // filled below.
    std::vector<OtherToolData*> others;
    int shown = 0;
    switch (curTab) {
        case ShopTab::Guns:
            // The list is rebuilt from the isUse flags each time. It holds plain pointers to
            // records that belong to the weapon manager's list.
            useGuns.clear();
            for (const auto& gun : WeaponManager::GetSingleton()->getWeaponList())
                if (gun->isUse) useGuns.push_back(gun.get());
            useGunNum = static_cast<int>(useGuns.size());
            shown = useGunNum;
            break;
        case ShopTab::Tools:
            useTools.clear();
            for (const auto& tool : ToolManager::GetSingleton()->getToolList())
                if (tool->isUse) useTools.push_back(tool.get());
            useToolNum = static_cast<int>(useTools.size());
            shown = useToolNum;
            break;
        case ShopTab::Allies:
            // Allies and boats equipped for good are neither shown nor counted.
            useAllies.clear();
            for (const auto& ally : PlayerManager::GetSingleton()->getAllyList())
                if (prog::cellInt(ally->monsterRow, "is_puton_self") < 1 && ally->isUse)
                    useAllies.push_back(ally.get());
            useAllyNum = static_cast<int>(useAllies.size());
            shown = useAllyNum;
            break;
        default:
            for (const auto& other : PveManager::GetSingleton()->getOtherList())
                if (other->othertype == kOtherDayBonus) others.push_back(other.get());
            shown = static_cast<int>(others.size());
            break;
    }

    // The lists and counts above are already refreshed at this point, so they are current even
    // when no slot can be drawn. The plain template is required on the guns tab as well, since its
    // height sets the spacing.
    if (!slotModel || !slotTemplate) return;
    // Every row spaces its slots by the plain slot's height, the guns' row too.
    const float h = slotTemplate->getContentSize().height;
    for (int i = 0; i < slots; ++i) {
        auto* slot = dynamic_cast<ImageView*>(slotModel->clone());
        if (!slot) continue;
        // Slots overlap by 5 units: with a height of 105 the step is 100, so slot 2 stands 200
        // below kSlotTopY. The inner cast to int drops any fraction of the position.
        slot->setPosition(engine::Vec2(static_cast<float>(kSlotX),
                                       static_cast<float>(static_cast<int>(kSlotTopY - i * (h - 5)))));
        imgBg->addChild(slot);
        // This is the list's own reference, paired with the release() in removeSlots().
        slot->retain();
        slotItems.push_back(slot);
        const bool filled = i < shown;
        switch (curTab) {
            case ShopTab::Guns:
                if (filled) {
                    fillGunSlot(slot, useGuns[i]);
                } else {
                    // The clone starts with whatever the template shows, so an empty place has to
                    // hide the lock and blank the number itself.
                    setShown(findWidget(slot, "lock"), false);
                    CommonFunc::setLabelText(findWidget(slot, "num"), "");
                }
                break;
            case ShopTab::Tools:
                if (filled) {
                    fillToolSlot(slot, useTools[i]);
                } else {
                    CommonFunc::setLabelText(findWidget(slot, "num"), "");
                }
                break;
            case ShopTab::Allies:
                // Allies have no count, so the number is hidden on filled and empty places alike.
                setShown(findWidget(slot, "num"), false);
                if (filled) fillAllySlot(slot, useAllies[i]);
                break;
            default:
                if (filled) {
                    loadIcon(slot, kOtherItemIcon);
                    // Indexing is in range because filled means i is below the size of this list.
                    CommonFunc::setLabelText(findWidget(slot, "num"), std::to_string(others[i]->num));
                } else {
                    CommonFunc::setLabelText(findWidget(slot, "num"), "");
                }
                break;
        }
    }
}

// Sets up one place for an equipped gun: the tap that unequips it, its icon, its ammunition and
// its lock. It expects a fresh clone and a gun that is not null.
void Shop::fillGunSlot(ImageView* slot, WeaponData* gun) {
    slot->setTouchEnabled(true);
    // The lambda holds a plain pointer to the shop, so the slot must not receive taps after the
    // shop is gone.
    slot->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchUnUseGun(sender, type); });
    // onTouchUnUseGun() casts this pointer back to WeaponData, so the type stored and the listener
    // attached have to match.
    slot->setUserData(gun);
    loadIcon(slot, rowIcon(gun->weaponRow));
    engine::ui::Widget* num = findWidget(slot, "num");
    // A limit below 1 means the gun has no ammunition count to show, so the number is hidden, not
    // written as 0.
    if (ShopGunCard::ammunitionLimit(*gun) < 1) {
        setShown(num, false);
    } else {
        setShown(num, true);
        CommonFunc::setLabelText(num, std::to_string(gun->amm));
    }
    // A gun equipped for good shows its lock and takes no taps.
    if (prog::cellInt(gun->weaponRow, "is_puton_self") < 1) {
        setShown(findWidget(slot, "lock"), false);
    } else {
        // Overrides the setTouchEnabled(true) above; the listener stays attached but gets no taps.
        slot->setTouchEnabled(false);
        setShown(findWidget(slot, "lock"), true);
    }
}

void Shop::fillToolSlot(ImageView* slot, ToolData* tool) {
    slot->setTouchEnabled(true);
    slot->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchUnUseTool(sender, type); });
    slot->setUserData(tool);
    loadIcon(slot, rowIcon(tool->toolRow));
    CommonFunc::setLabelText(findWidget(slot, "num"), std::to_string(tool->num));
}

void Shop::fillAllySlot(ImageView* slot, AllyData* ally) {
    slot->setTouchEnabled(true);
    slot->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchUnUseAlly(sender, type); });
    slot->setUserData(ally);
    if (auto* icon = findWidget<ImageView>(slot, "icon")) {
        // The rise is added to the clone's own position. Since each rebuild starts from a new
        // clone, the icon goes up by 25 once and does not creep higher with each redraw.
        icon->setPositionY(icon->getPositionY() + kAllyIconRise);
        icon->loadTexture(rowIcon(ally->monsterRow), engine::ui::TextureResType::LOCAL);
    }
}

// ---- unequipping ------------------------------------------------------------------------

void Shop::onTouchUnUseGun(engine::Ref* sender, TouchEventType type) {
    // Touch events that the helper does not accept as a tap end here, before anything is
    // unequipped.
    if (!CommonFunc::onTouchBtnInScroll(sender, type, ShopSound::Equip)) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    auto* gun = widget ? static_cast<WeaponData*>(widget->getUserData()) : nullptr;
    if (!gun) return;
    // afterUnequip() rebuilds the row and so drops both references to the tapped slot while its
    // own listener is still running. This extra one holds the widget until the handler returns.
    KeepAlive keep(widget);
    // Copied up front, so the steps after the manager's call do not read the record again.
    const int id = gun->id;
    WeaponManager::GetSingleton()->useGun(id, false);
    afterUnequip(id);
}

void Shop::onTouchUnUseTool(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtnInScroll(sender, type, ShopSound::Equip)) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    auto* tool = widget ? static_cast<ToolData*>(widget->getUserData()) : nullptr;
    if (!tool) return;
    KeepAlive keep(widget);
    const int id = tool->id;
    ToolManager::GetSingleton()->useTool(id, false);
    afterUnequip(id);
}

void Shop::onTouchUnUseAlly(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchBtnInScroll(sender, type, ShopSound::Equip)) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    auto* ally = widget ? static_cast<AllyData*>(widget->getUserData()) : nullptr;
    if (!ally) return;
    KeepAlive keep(widget);
    const int id = ally->id;
    // Written with the next save of the player file.
    PlayerManager::GetSingleton()->useAlly(id, false);
    afterUnequip(id);
}

// Must run after the manager's call: updateItemBtn() chooses the items by their isUse flag, so an
// earlier rebuild would still find the item equipped.
void Shop::afterUnequip(int id) {
    // The row is rebuilt (the tapped slot goes with it), then the item's cards are drawn again.
    updateItemBtn();
    renderCardsOf(id, false);
}

}  // namespace ui::window
