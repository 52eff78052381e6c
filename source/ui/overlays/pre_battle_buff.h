#pragma once

#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

class TableRow;
namespace engine::ui {
class ImageView;
class ScrollView;
}  // namespace engine::ui

namespace ui::window {

// The pre-battle buffs (window 10): a panel listing the buffs of perbattlebuff.txt with the
// player's coins, opened with a level id. Its close button slides the panel away and starts the
// level; a tap beside the panel only closes it. The list only shows the buffs (its items take
// no touches). The window table has it, though no screen of the game opens it.
class PreBattleBuff : public Private::Window<PreBattleBuff, WindowId::PreBattleBuff, Private::BaseWindow_1<int>> {
public:
    static constexpr const char* kLayoutFile = "gui/PreBattleBuff.json";

    // Seconds between two list items appearing, and the room between two items.
    static constexpr float kLoadStep = 0.01f;
    static constexpr float kItemGap = 6.0f;

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* layout);
    // Puts the panel and the close box back where they belong and shows the coins; always true.
    bool post(int level) override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;
    void onEnterEnd() {}

    // The coin display; also what a change of the player's props (event 10) runs.
    void setPropNum();
    void onTouchClose(engine::Ref* sender, TouchEventType type);

    void initScrollView();
    void loadTick();
    void createItem(TableRow* row);
    void updateItem(engine::ui::ImageView* item);
    void clearScrollList();

    void closeBtnScaleAction();
    void closeBtnMove();
    void bgImgMove();
    void bgImgMoveEnd();

    // What the window shows, for its tests.
    int getItemCount() const { return itemCount; }
    int getLoadedCount() const { return loadedCount; }
    int getLevel() const { return level; }
    engine::ui::ScrollView* getScroll() const { return buffScroll; }

private:
    float itemHeight() const;

    engine::ui::ImageView* listPanel = nullptr;
    Widget* closeBtnImage = nullptr;
    engine::ui::ScrollView* buffScroll = nullptr;
    engine::ui::ImageView* itemTemplate = nullptr;
    Widget* closeBox = nullptr;
    int itemCount = 0;
    int loadedCount = 0;
    int level = 0;
    engine::Vec2 panelHome;
    engine::Vec2 closeBoxHome;
    // The close button was tapped: the panel is on its way out and the level will start.
    bool starting = false;
};

}  // namespace ui::window
