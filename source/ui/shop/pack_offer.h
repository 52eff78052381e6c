#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

class TableRow;
struct TypeIdNum;
namespace engine::ui {
class ImageView;
class TextBMFont;
}  // namespace engine::ui

namespace ui::window {

// The special-ally pack offer (window 23), opened by the main menu's pack button. The pack is the
// row of "store.txt" whose "othertype" is 6: its items ("prop") as a row of cards, its price
// ("cost" in "pay_type") on the buy button, and always the mage ally, whose heart wanders about
// its place. The buy asks the player manager for the pack, which takes the price, grants the
// mage ally and the items and pushes event 20; on that event, one tick later, the offer closes
// and the celebration (window 24) opens. Once the mage ally is owned the buy button is grey and
// takes no taps; a tap on the close button or anywhere on the root closes the offer.
class PackOffer : public Private::Window<PackOffer, WindowId::PackOffer> {
public:
    static constexpr const char* kLayoutFile = "gui/FristRecharge.json";
    // The pack's row: the first row of "store.txt" with this "othertype".
    static constexpr const char* kPackOtherType = "6";
    // Where the first item card goes, from the panel's middle; the next ones follow to its right
    // one card width and this gap further on.
    static constexpr float kFirstCardLeft = 47;
    static constexpr float kFirstCardBelow = 18;
    static constexpr float kCardGap = 20;
    // The cards and their names stay this far inside the panel's right edge; the names keep
    // this gap between them (a long name is drawn smaller to fit).
    static constexpr float kPanelMargin = 16;
    static constexpr float kNameGap = 8;
    // The heart's wander: one straight move of this many seconds to a point up to this far from
    // its layout place on each axis.
    static constexpr float kHeartSeconds = 1.3f;
    static constexpr int kHeartStray = 15;

    PackOffer() = default;
    ~PackOffer() override;

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    void onTouchClose(engine::Ref* sender, TouchEventType type);
    void onTouchGetReward(engine::Ref* sender, TouchEventType type);
    // One step of the heart's wander; the end of the step before.
    void heartMove(engine::Node* node);
    // Event 20: the pack is the player's.
    void onPackObtained();

    // The pack's row of "store.txt"; null when there is none.
    static TableRow* packRow();

    engine::ui::ImageView* getPanel() const { return imgBg; }
    Widget* getCloseButton() const { return btnClose; }
    engine::ui::ImageView* getBuyButton() const { return btnBuy; }
    engine::ui::ImageView* getItemTemplate() const { return itemTemplate; }
    engine::ui::ImageView* getHeart() const { return heart; }
    const std::vector<engine::ui::ImageView*>& getRewardItems() const { return rewardItems; }
    const engine::Vec2& getHeartPos() const { return heartPos; }

private:
    void clearRewardItems();
    void showPrice(TableRow* row);
    void showStoreItem(engine::ui::ImageView* icon, engine::ui::TextBMFont* name, const TypeIdNum& item);

    engine::ui::ImageView* imgBg = nullptr;
    Widget* btnClose = nullptr;
    engine::ui::ImageView* btnBuy = nullptr;
    engine::ui::ImageView* itemTemplate = nullptr;
    std::vector<engine::ui::ImageView*> rewardItems;  // each held with a reference
    engine::Vec2 heartPos;
    engine::ui::ImageView* heart = nullptr;
};

}  // namespace ui::window
