#pragma once

#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
class Text;
}  // namespace engine::ui

namespace ui::window {

// The tutorial overlay (window 11): one step of guide.txt over the window it belongs to. It
// dims the screen and shows the guide girl with the step's text in her bubble; a step that
// points at a button (types 1 and 3) also lays a copy of the button the window registered with
// the tutorial manager where the button is, with pulsing lights over it and a bobbing hand.
// A type 1 step ends with a tap released on the copy, which the manager passes on to the real
// button; types 2 and 3 end with a tap anywhere. A running battle is paused while it shows.
class Guide : public Private::Window<Guide, WindowId::Guide, Private::BaseWindow_1<int>> {
public:
    static constexpr const char* kLayoutFile = "gui/Guide.json";

    // The dim of the screen (opacity of the black background) by step kind.
    static constexpr int kDimButton = 120;
    static constexpr int kDimMessage = 80;
    static constexpr float kGirlScale = 1.5f;
    // The bubble overlaps the girl by this much, on the side "girldir" names.
    static constexpr float kBubbleOverlap = 50.0f;
    static constexpr int kGirlDirLeft = 4;
    // The hand rests this far right of and below the lights' centre.
    static constexpr float kHandOffset = 45.0f;

    using BaseWindow::init;
    using BaseWindow_1::post;
    bool init(UILayoutEx* layout);
    // Shows step `guideId`; always true.
    bool post(int guideId) override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    // Lays the overlay out for step guideId.
    void updateGuide();
    // Lays the open overlay out again (the tutorial manager asks, through the window port,
    // when what the step points at has moved) and restarts its lights there.
    void refresh() override;
    void showAction();
    void startShine(engine::Node* node);
    // The copy's touches (type 1 steps).
    void onTouchLight(engine::Ref* sender, TouchEventType type);
    // Stops the lights and the bubble and takes the copy away.
    void clear();

    // What the overlay shows, for its tests.
    int getGuideId() const { return guideId; }
    int getStepType() const { return stepType; }
    Widget* getCopyBtn() const { return copyBtn; }
    const engine::Vec2& getLightPos() const { return lightPos; }

private:
    // The step's registered widget, when it is still on screen.
    Widget* boundWidget() const;
    // A copy of the widget at the widget's place on the overlay, z-order 0; none of its
    // children takes touches (they would swallow the tap that ends the step).
    Widget* copyOf(Widget* widget, const engine::Vec2& worldPos);
    static engine::Vec2 centreOf(Widget* widget, const engine::Vec2& worldPos);
    void showPointer(bool on);
    // The step can be ended by a tap anywhere: a message, a highlight, or a button step whose
    // button could not be copied (it is not registered or not on screen).
    bool endsOnAnyTap() const;

    int guideId = -1;
    int stepType = 0;
    int bindWin = 0;
    int bindBtn = 0;
    engine::Vec2 lightPos;
    engine::Size btnSize;
    Widget* copyBtn = nullptr;
    engine::ui::ImageView* girlImage = nullptr;
    engine::ui::ImageView* chatBubble = nullptr;
    engine::ui::Text* chatText = nullptr;
    engine::ui::ImageView* lightImage = nullptr;
    engine::ui::ImageView* handImage = nullptr;
    engine::ui::ImageView* lights[3] = {nullptr, nullptr, nullptr};
    // The battle ran when the overlay opened, so the overlay paused it and resumes it.
    bool pausedBattle = false;
};

}  // namespace ui::window
