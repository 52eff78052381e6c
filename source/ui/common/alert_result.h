#pragma once

#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
class Text;
}  // namespace engine::ui

namespace ui::window {

// The toast (window 4): a one-line message with a kind icon that pops in, holds,
// fades and closes itself. Touches pass through it to the windows below.
class AlertResult : public Private::Window<AlertResult, WindowId::AlertResult, Private::BaseWindow_3<int, const char*, int>> {
public:
    static constexpr const char* kLayoutFile = "gui/AlertResult.json";

    // Seconds of each stage.
    static constexpr float kPopIn = 0.32f;
    static constexpr float kHoldMessage = 1.5f;
    static constexpr float kHoldNeedBuy = 0.5f;
    static constexpr float kHoldKind0 = 0.8f;
    static constexpr float kFade = 0.5f;
    static constexpr float kAfterFade = 0.5f;

    using BaseWindow::init;
    using BaseWindow_3::post;
    bool init(UILayoutEx* layout);
    // kind 0, 1 or 2 picks the icon (any other keeps the last one); currencyType -1
    // for none.
    bool post(int kind, const char* text, int currencyType) override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override { (void)sender, (void)type; }

    void onEnterEnd();
    void onAllActionEnd();
    void onFadeOutEnd();

    // How long the message stays before it fades.
    float holdTime() const;
    int getKind() const { return kind; }
    int getCurrencyType() const { return currencyType; }

private:
    int kind = 0;
    int currencyType = -1;
    engine::ui::ImageView* sign = nullptr;
    Widget* signBg = nullptr;
    engine::ui::ImageView* textBg = nullptr;
    engine::ui::Text* contextText = nullptr;
};

}  // namespace ui::window
