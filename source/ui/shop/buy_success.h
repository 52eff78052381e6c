#pragma once

#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
}

namespace ui::window {

// The celebration of the special-ally pack (window 24), opened when the pack is bought: its panel
// pops in and stars twinkle over its title picture, one at a time and at least 0.05 s apart,
// until a tap anywhere closes it. It grants nothing.
class BuySuccess : public Private::Window<BuySuccess, WindowId::BuySuccess> {
public:
    static constexpr const char* kLayoutFile = "gui/BuySuccess.json";
    // Seconds between the window's ticks, and from one star to the next.
    static constexpr float kTickSeconds = 0.016f;
    static constexpr float kStarGap = 0.05f;
    // A star starts at this opacity.
    static constexpr int kStarOpacity = 100;
    // The tag of the stars on the title picture.
    static constexpr int kStarTag = 2424;

    BuySuccess() = default;
    ~BuySuccess() override;

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    void tick(float dt);
    // A star that has twinkled goes.
    void starRemoveEnd(engine::Node* node);

    engine::ui::ImageView* getPanel() const { return panel; }
    engine::ui::ImageView* getStarTemplate() const { return starTemplate; }
    engine::ui::ImageView* getTitleImg() const { return titleImg; }
    float getStarTimer() const { return starTimer; }

private:
    void removeStars();

    engine::ui::ImageView* panel = nullptr;
    engine::ui::ImageView* starTemplate = nullptr;
    engine::ui::ImageView* titleImg = nullptr;
    float starTimer = 0;
};

}  // namespace ui::window
