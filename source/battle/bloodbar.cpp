// Health bars over monsters, pooled by the battle manager.
#include "battle/bloodbar.h"

namespace _battle {

BloodBar* BloodBar::create() {
    BloodBar* bar = new BloodBar();
    if (bar->init()) return bar;
    delete bar;
    return nullptr;
}

BloodBar::BloodBar() = default;

BloodBar::~BloodBar() = default;

bool BloodBar::init() {
    return engine::Sprite::init();
}

void BloodBar::show(engine::Ref* monster, int percent) {
    (void)percent;
    owner = monster;
}

void BloodBar::updatePos() {}

void BloodBar::showCallback() {
    owner = nullptr;
}

void BloodBar::destroy() {}

}  // namespace _battle
