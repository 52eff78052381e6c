/*
 * Pairs a resolved texture with a clamped percentage and works out the filled rectangle from the
 * current content size at each request, so a change of percentage, direction or size leaves no
 * stored geometry to refresh.
 */
#include "engine/ui/loading_bar.h"

#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create() {
    return createObject<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& file, float percent, TextureResType type) {
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(file, type);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    if (file.empty()) return false;
    TextureRef ref;
    // Resolving into a local keeps the previous texture when the lookup fails.
    if (!resolveTexture(file, type, &ref)) return false;
    texture_ = ref;
    updateContentSizeFromRenderer();
    return true;
}

void LoadingBar::setPercent(float percent) {
    // NaN would slip through both comparisons below. Infinity ends up as 0 too, not 100.
    if (!std::isfinite(percent)) percent = 0;
    percent_ = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

Rect LoadingBar::getFillRect() const {
    const Size& s = getContentSize();
    float w = s.width * percent_ / 100.0f;
    if (direction_ == Direction::LEFT) return Rect(0, 0, w, s.height);
    // A bar 200 wide at 25 percent gives x 150 and width 50.
    return Rect(s.width - w, 0, w, s.height);
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    Widget::copySpecialProperties(model);
    auto* m = dynamic_cast<const LoadingBar*>(model);
    if (!m) return;
    texture_ = m->texture_;
    percent_ = m->percent_;
    direction_ = m->direction_;
}

}  // namespace engine::ui
