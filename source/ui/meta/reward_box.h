#pragma once

#include <vector>

#include "core/cell_parser.h"
#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
class TextBMFont;
}  // namespace engine::ui

namespace ui::window {

// The reward reveal (window 13): a box opens and the rewards come out one after the other;
// each pops up above the box with its count while a copy of it flies to the counter of its
// kind, where it vanishes and tells the counters to refresh (event 10). After the last one
// the window closes itself. It only shows: whoever opens it has granted the rewards already.
class RewardBox : public Private::Window<RewardBox, WindowId::RewardBox, Private::BaseWindow_2<std::vector<TypeIdNum>, bool>> {
public:
    static constexpr const char* kLayoutFile = "gui/RewardBox.json";

    // Seconds of the reveal.
    static constexpr float kFirstWait = 0.5f;   // after the pop-in, before the box opens
    static constexpr float kGrow = 0.25f;       // a reward grows to full size
    static constexpr float kFlight = 0.8f;      // its copy flies to the counter
    static constexpr float kStep = 1.25f;       // from one reward to the next
    // Where a reward pops up and where its copy starts (design coordinates).
    static constexpr float kShowX = 640.0f;
    static constexpr float kShowY = 414.0f;
    // The local z-order of the reward picture over the box.
    static constexpr int kIconZ = 10000;
    // The root's opacity: only the backdrop is drawn with it.
    static constexpr int kDimOpacity = 150;

    using BaseWindow::init;
    using BaseWindow_2::post;
    bool init(UILayoutEx* layout);
    bool post(std::vector<TypeIdNum> rewards, bool dim) override;
    void onEnter() override;
    void onExit() override;

    // The steps of the reveal.
    void onEnterEnd();
    void startShow();
    void showTick();
    // A copy has landed: it goes and the counters refresh.
    void setPlayerProp(engine::Node* copy);

    // Where the copy of an item type flies to.
    static engine::Vec2 getIconMoveDic(int type);

    const std::vector<TypeIdNum>& getRewardList() const { return rewardList; }
    int getRewardIndex() const { return rewardIndex; }
    engine::ui::ImageView* getIcon() const { return icon; }

private:
    engine::ui::ImageView* panel = nullptr;      // "img_bg"
    engine::ui::ImageView* box = nullptr;        // "box_down": carries the reveal's timer
    engine::ui::ImageView* openLid = nullptr;    // "box_up_open"
    engine::ui::ImageView* closedLid = nullptr;  // "box_up_close"
    engine::ui::ImageView* icon = nullptr;       // "icon" of the root
    engine::ui::TextBMFont* iconNum = nullptr;   // its "txt_num"
    engine::ui::ImageView* light = nullptr;      // "light" of the box
    std::vector<TypeIdNum> rewardList;
    int rewardTotal = 0;
    int rewardIndex = 0;
};

}  // namespace ui::window
