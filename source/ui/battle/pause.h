#pragma once

#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
}

namespace ui::window {

// Window 16, two screens on one layout. Opened with true it is the pause menu of a battle:
// music and sound switches and the map, retry and continue buttons; opened with false it is
// the settings panel of the title screen, with the two switches only. Opening pauses a running
// battle and closing resumes it (outside a battle both do nothing). Retry replays the level
// after a short fly-out of its energy cost; map leaves the battle for the level map.
class Pause : public Private::Window<Pause, WindowId::Pause, Private::BaseWindow_1<bool>> {
public:
    static constexpr const char* kLayoutFile = "gui/Pause.json";
    // The panel's size in the battle and on the title screen.
    static constexpr float kPanelWidth = 550;
    static constexpr float kPanelHeightBattle = 400;
    static constexpr float kPanelHeightSettings = 300;
    // The tag of an energy fly-out on the root layout.
    static constexpr int kFlyOutTag = 0x5a11;

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* layout);
    // inBattle: the pause menu (true) or the settings panel (false). Always true.
    bool post(bool inBattle) override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;
    void onEnterEnd();

    void onTouchMusic(engine::Ref* sender, TouchEventType type);
    void onTouchSound(engine::Ref* sender, TouchEventType type);
    void onTouchRetry(engine::Ref* sender, TouchEventType type);
    void onTouchMap(engine::Ref* sender, TouchEventType type);
    void onTouchContinue(engine::Ref* sender, TouchEventType type);
    // The energy-cost fly-out from the button before a replay.
    void showEffect(engine::ui::ImageView* button, int level);
    // Gives the saucer's goods back, closes the HUD and this window and prepares the level.
    void gameStart(int level);

    int getGameId() const { return gameId; }

private:
    void setHandlers(bool on);

    engine::ui::ImageView* panelImage = nullptr;
    Widget* musicButton = nullptr;
    Widget* soundButton = nullptr;
    Widget* mapButton = nullptr;
    engine::ui::ImageView* retryButton = nullptr;
    Widget* continueButton = nullptr;
    Widget* costTemplate = nullptr;
    Widget* panelFrame = nullptr;
    int gameId = 0;
};

}  // namespace ui::window
