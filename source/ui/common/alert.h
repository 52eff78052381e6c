#pragma once

#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace ui::window {

// The confirm box (window 3): a title, a question, OK and cancel. The opener's
// member function hears the answer once, after the box has closed: true for OK,
// false for cancel or a release outside the panel.
class Alert : public Private::Window<Alert, WindowId::Alert, Private::BaseWindow_4<const char*, const char*, engine::Ref*, Private::SEL_CallFuncB>> {
public:
    static constexpr const char* kLayoutFile = "gui/Alert.json";

    using BaseWindow::init;
    using BaseWindow_4::post;
    bool init(UILayoutEx* layout);
    bool post(const char* title, const char* text, engine::Ref* target,
              Private::SEL_CallFuncB callback) override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    void onEnterScaleEnd();
    void onTouchBtn(engine::Ref* sender, TouchEventType type);
    void onScaleEnd();

    int getConfirmed() const { return confirmed; }

private:
    Private::SEL_CallFuncB callback = nullptr;
    engine::Ref* target = nullptr;
    int confirmed = 0;
    Widget* panel = nullptr;
    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* messageText = nullptr;
    engine::ui::Button* okButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;
};

}  // namespace ui::window
