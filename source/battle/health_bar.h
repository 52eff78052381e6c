#pragma once

#include "engine/scene/sprite.h"

class RollingBar;
namespace engine {
class Action;
}

namespace battle {

// A monster's fading health bar, lent from the battle manager's pool: shown over its owner
// at a percentage, held 0.2 s, faded out over 0.5 s, then free again.
class HealthBar : public engine::Sprite {
public:
    // A new bar with the creator's reference (not autoreleased), or null.
    static HealthBar* create();

    HealthBar();
    ~HealthBar() override;

    bool init() override;
    // owner: the monster (not owned); percent 0..100.
    void show(engine::Ref* monster, int percent);
    // Places the bar above its owner.
    void updatePos();
    // The end of the fade: the bar is free.
    void showCallback();
    bool isShowing() const { return owner != nullptr; }
    void destroy();

    engine::Ref* getOwner() const { return owner; }
    RollingBar* getBar() const { return bar; }

private:
    void makeFade();

    RollingBar* bar = nullptr;     // child of the sprite
    engine::Ref* owner = nullptr;   // not owned
    engine::Action* fade = nullptr;  // hold, fade and free: made once, run again at every show
};

}  // namespace battle
