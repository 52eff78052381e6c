#pragma once

#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class Text;
}

namespace ui::window {

// The about panel (window 26): a panel that pops in and closes on the next released touch
// anywhere on the screen. The title screen's about button opens it.
class About : public Private::Window<About, WindowId::About> {
public:
    static constexpr const char* kLayoutFile = "gui/About.json";

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    bool post() override { return true; }
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    void onEnterEnd() {}
};

}  // namespace ui::window
