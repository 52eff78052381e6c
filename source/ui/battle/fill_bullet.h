#pragma once

#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
}

namespace ui::window {

// The refill offer (window 17) of a battle: the player ran out of ammunition or of a tool, or
// lacks rage, and owns a refill item of that kind. It shows the item with OK and cancel, pauses
// the battle, and once it has shrunk away tells its opener the choice (1 OK, 0 not) and the
// kind. It neither uses the item nor resumes the battle: the opener does both.
class FillBullet : public Private::Window<FillBullet, WindowId::FillBullet, Private::BaseWindow_5<int, int, int, engine::Ref*, Private::SEL_CallFuncII>> {
public:
    static constexpr const char* kLayoutFile = "gui/FillBullet.json";
    // The kinds: the store items' "othertype".
    static constexpr int kAmmo = 2;
    static constexpr int kTool = 3;
    static constexpr int kRage = 4;

    using BaseWindow::init;
    using BaseWindow_5::post;
    bool init(UILayoutEx* layout);
    // mode (2 at every call) and id (the tool's for kind 3) are not used here. Always true.
    bool post(int mode, int kind, int id, engine::Ref* target, Private::SEL_CallFuncII callback) override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    void onEnterScaleEnd();
    void onTouchBtn(engine::Ref* sender, TouchEventType type);
    // Closes the window, then calls the opener back.
    void onScaleEnd();

    int getKind() const { return kind; }
    int getChoice() const { return choice; }

private:
    Private::SEL_CallFuncII callback = nullptr;
    engine::Ref* target = nullptr;
    int choice = 0;
    engine::ui::ImageView* panel = nullptr;
    Widget* okButton = nullptr;
    Widget* cancelButton = nullptr;
    engine::Vec2 cancelHome;
    engine::ui::ImageView* otherBox = nullptr;
    engine::ui::ImageView* itemBox = nullptr;
    int kind = 0;
};

}  // namespace ui::window
