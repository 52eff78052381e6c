#pragma once

#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine {
class Node;
}
namespace engine::ui {
class ImageView;
}

namespace ui::window {

// The revive offer (window 7) that the battle opens when the hero dies: a countdown, the bread
// the player owns and the bread a revive costs. Revive spends the bread, shows the revived
// badge, flies a bread away, closes, brings the hero back and resumes the battle. Closing it or
// letting the countdown run out gives the battle up: the battle ends (event 5) and the
// battle-over banner opens as lost.
class ReviveOffer : public Private::Window<ReviveOffer, WindowId::ReviveOffer> {
public:
    static constexpr const char* kLayoutFile = "gui/Reborn.json";
    // The countdown's step, and the pause before the window goes after an end.
    static constexpr float kTickInterval = 1.0f;
    static constexpr float kEndDelay = 1.0f;
    // The tag of the bread that flies away.
    static constexpr int kBreadTag = 0x7b01;

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;
    void onEnterEnd() {}

    // One countdown step, every second; dt is the time that really passed.
    void Tick(float dt);
    void pauseTick(bool paused) { tickPaused = paused; }
    // The give-up chain.
    void tickOver();
    void onTickOverEnd();
    void timeOut();
    void timeOutEnd();
    void onTouchClose(engine::Ref* sender, TouchEventType type);
    void onTouchRevive(engine::Ref* sender, TouchEventType type);
    // Event 37: the bread is spent and the hero may come back.
    void onReviveSuccess();
    // The revive chain.
    void reviveOver();
    void onReviveEnd();
    void removeSprite(engine::Node* node);

    double getSecondsLeft() const { return secondsLeft; }
    bool isTickPaused() const { return tickPaused; }
    bool areButtonsOn() const { return buttonsOn; }

private:
    // The badge after an end: the countdown goes, the result picture shows, revive goes.
    void showEndBadge(const char* picture);

    Widget* tickIcon = nullptr;
    engine::ui::ImageView* panel = nullptr;
    Widget* reviveIcon = nullptr;
    Widget* reviveButton = nullptr;
    Widget* ownedBreadBox = nullptr;
    Widget* closeButton = nullptr;
    double secondsLeft = 0;
    bool tickPaused = false;
    bool buttonsOn = false;
};

}  // namespace ui::window
