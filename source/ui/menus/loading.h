#pragma once

#include <string>

#include "ui/common/base_window.h"
#include "window_ids.h"

class RollingBar;
namespace engine::ui {
class Text;
}

namespace ui::window {

// The loading screen (window 1): covers the screen while a battle loads, with a rolling bar
// and a girl with a numbered tip. Loading progress (event 17) sets the bar's target; the last
// step rolls it to 100 %, and one roll step later the screen closes and opens the battle HUD
// with the level, and for a random bonus battle the slot machine over it. It takes no input
// and lets none through.
class Loading : public Private::Window<Loading, WindowId::Loading, Private::BaseWindow_3<int, int, int>> {
public:
    static constexpr const char* kLayoutFile = "gui/Loading.json";

    // Seconds between two roll steps of the bar.
    static constexpr float kRollStep = 0.03f;
    static constexpr const char* kBarTexture = "gui/bar/load_bar.png";

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    bool post(int type) override { return post(type, 0, 0); }
    bool post(int type, int flag) override { return post(type, flag, 0); }
    // type: the LoadingType; flag: kept, unused by battle loading; level: handed to the HUD.
    bool post(int type, int flag, int level) override;
    void onEnter() override;
    void onExit() override;

    // Event 17: (kind, last index, index, text).
    void onLoadingUpdate(int type, int last, int index, const std::string& text);
    // The bar's end callback, armed by the last step.
    void barCallback(int value);

    RollingBar* getBar() const { return bar; }
    int getLoadingType() const { return loadingType; }
    int getLevel() const { return level; }
    int getPercent() const { return percent; }
    // The roll step the bar was given (the setting "loading_wait", at least 1).
    int getRollDelta() const { return rollDelta; }

private:
    int loadingType = -1;
    int flag = 0;
    int level = 0;
    int percent = 0;
    int rollDelta = 1;
    RollingBar* bar = nullptr;  // a child of "img_loadingBg"
    Widget* panel = nullptr;     // "img_loadingBg"
    Widget* girl = nullptr;
    engine::ui::Text* tip = nullptr;
    Widget* effect = nullptr;    // "img_effect"
};

}  // namespace ui::window
