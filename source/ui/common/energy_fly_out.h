#pragma once

#include <functional>

#include "engine/ui/widget.h"

namespace engine::ui {
class ImageView;
}

namespace ui::window {

// The energy a level costs, flown up from the button that starts it (the pause menu's retry, the
// result screen's again and next): the energy sound, then a copy of `flyTemplate` (a layout's
// "level_effect", an "icon" with a "num") tagged `tag` on `root`, showing "-N" and rising with
// a sparkle; at its end it is removed and `start` runs. Without a template `start` runs at once.
// When the player lacks the energy nothing flies: the battle manager's prepareGame tells the
// player, and the answer is false.
bool flyOutEnergyCost(engine::ui::Widget* root, engine::ui::Widget* flyTemplate, int tag,
                      engine::ui::ImageView* button, int level, std::function<void()> start);

}  // namespace ui::window
