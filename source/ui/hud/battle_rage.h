#pragma once

#include "engine/ui/widget.h"

namespace engine::ui {
class ImageView;
}  // namespace engine::ui

class RollingBar;

namespace ui::window {

class Battle;
namespace battlehud {
class Finder;
}

// The battle HUD's rage: the rage bar and its button, the stars of a full rage, the refill
// offer of an empty one and the rage intro (the screen zooms on the hero, the skill panel
// slides in, the screen goes dark). It owns those widgets; the HUD composes it.
class BattleRage {
public:
    explicit BattleRage(Battle& hud) : hud(hud) {}
    ~BattleRage();
    BattleRage(const BattleRage&) = delete;
    BattleRage& operator=(const BattleRage&) = delete;

    // Finds the widgets (the finder names any missing), then builds the bar; false without it.
    void find(battlehud::Finder& find);
    bool build();
    // A new battle: the bar at the player's rage, the light blinking, the intro at rest.
    void post();
    void resetScreen();
    void onEnter();
    void onExit();
    void clear();
    // The stars of a full rage, one every few ticks.
    void tick(float dt);

    void updateAnger(bool animate);
    void onTouchAnger(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Offers a rage refill when the player owns one and the rage is not full.
    void checkAddAnger();
    void rootMoveAction();
    void onRoleAction();
    void onRootMoveEnd();
    void onMonsterPause(engine::Node* node, bool paused);

    int getRageMax() const { return rageMax; }
    RollingBar* getRageBar() const { return rageBar; }
    // Where a collected rage flies.
    engine::ui::Widget* getBox() const { return rageBox; }

private:
    Battle& hud;
    engine::ui::Widget* rageBox = nullptr;
    engine::ui::ImageView* rageIcon = nullptr;
    engine::ui::ImageView* rageIconBack = nullptr;
    engine::ui::Widget* rageLight = nullptr;
    engine::ui::Widget* colorLayer = nullptr;
    engine::ui::Widget* skillPanel = nullptr;
    engine::ui::Widget* skillText = nullptr;
    engine::ui::ImageView* skillImage = nullptr;
    RollingBar* rageBar = nullptr;
    int rageMax = 0;
    float rageStarTimer = 0;
    float skillPanelX = 0;
    float skillImageX = 0;  // where the intro's picture and text rest, as laid out
    float skillTextX = 0;
};

}  // namespace ui::window
