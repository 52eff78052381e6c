#pragma once

#include <string>

#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
class TextBMFont;
}  // namespace engine::ui

namespace ui::window {

// The description popup (window 22): the name, picture and text of one item and, for guns,
// tools and allies, how it attacks. Opened with an item type and an id: a tool (8), a gun (9)
// or a row of the monster table (13: an enemy, an ally or a boat). Any other type, or an id
// without a row, does not open. A tap anywhere shrinks the panel away and closes the window.
class Description : public Private::Window<Description, WindowId::Description, Private::BaseWindow_2<int, int>> {
public:
    static constexpr const char* kLayoutFile = "gui/Des.json";

    // The panel's sizes: with the attack line, and for an enemy (no attack line).
    static constexpr float kPanelWidth = 442.0f;
    static constexpr float kPanelHeight = 485.0f;
    static constexpr float kEnemyPanelHeight = 400.0f;
    // The description and the attack line are broken into lines this wide.
    static constexpr float kTextWidth = 400.0f;

    using BaseWindow::init;
    using BaseWindow_2::post;
    bool init(UILayoutEx* layout);
    bool post(int type, int id) override;
    void onEnter() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;
    void onEnterEnd() {}
    // The same hide-and-close as a tap.
    void onAllEnd();

private:
    Widget* iconBox = nullptr;
    engine::ui::TextBMFont* titleText = nullptr;
    engine::ui::ImageView* iconImage = nullptr;
    engine::ui::TextBMFont* desText = nullptr;
    engine::ui::TextBMFont* atkText = nullptr;
    Widget* panelBack = nullptr;
    Widget* line = nullptr;
};

}  // namespace ui::window
