/*
 * Drives the bar's fill, label and head indicator from one percentage, set at once or rolled to in
 * steps. An animated setPercent() only stores the target and schedules update(); each tick then
 * goes back through the direct setPercent(), so label and indicator follow the fill. The roll ends
 * in update(), which reports to the callback, or in stopRoll(), which does not.
 */
#include "widgets/rolling_bar.h"

#include <new>
#include <string>

#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace {

constexpr const char* kRollKey = "RollingBar::roll";

}  // namespace

RollingBar* RollingBar::create() {
    auto* bar = new (std::nothrow) RollingBar();
    if (!bar) return nullptr;
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

RollingBar* RollingBar::createInPlaceOf(engine::ui::Widget* frame, const char* picture, int z) {
    engine::ui::Widget* placeholder = engine::ui::findWidget(frame, "bar");
    if (placeholder) placeholder->setVisible(false);
    RollingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(picture, engine::ui::TextureResType::LOCAL);
    if (frame) frame->addChild(bar, z);
    if (placeholder) bar->setPosition(placeholder->getPosition());
    bar->setVisible(true);
    return bar;
}

RollingBar::~RollingBar() {
    callback = nullptr;
}

void RollingBar::setDescribe(engine::ui::Text* text) {
    describe = text;
    if (describe) describe->setString(" ");
}

void RollingBar::updateDescribe(const char* text) {
    if (!describe) return;
    describe->setString(text ? text : " ");
}

// The bar's x stands for 50 percent. With x 400, width 200 and percent 75 the offset is 50: the
// head lands at 453 for LEFT, at 347 otherwise.
void RollingBar::placeIndicator(int percent) {
    auto* indicator = static_cast<engine::Node*>(getUserData());
    if (!indicator) return;
    int x = static_cast<int>(getPositionX());
    const double offset = static_cast<double>(getContentSize().width / 2) * (percent - 50) / 50.0;
    double head = 0;
    if (getDirection() == Direction::LEFT) {
        x += 3;
        head = x + offset;
    } else {
        x -= 3;
        head = x - offset;
    }
    indicator->setPositionX(static_cast<float>(static_cast<int>(head)));
}

void RollingBar::setPercent(int percent, bool animate) {
    if (animate) {
        // Dropping the old schedule first lets a roll restarted midway pick up the current
        // tickTime.
        unschedule(kRollKey);
        // The engine bar keeps to 0..100: a target outside it could never be reached.
        target = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
        rolling = true;
        schedule([this](float dt) { update(dt); }, tickTime, kRollKey);
        return;
    }
    // This path leaves the schedule and rolling untouched, since update() uses it for every step
    // of a running roll.
    engine::ui::LoadingBar::setPercent(static_cast<float>(percent));
    placeIndicator(percent);
    if (percentTxt) percentTxt->setString(std::to_string(percent) + "%");
}

void RollingBar::update(float dt) {
    (void)dt;
    if (!rolling) return;
    int current = static_cast<int>(getPercent());
    // Arrival is noticed one tick after the last step: from 97 to 100 by 2 the ticks show 99, then
    // 100, and the third calls back. Rolling is cleared before that call, so the callback can
    // start a new roll.
    if (current == target) {
        unschedule(kRollKey);
        rolling = false;
        // Called from a copy: the callback may clear or replace the bar's own (the loading
        // screen closing itself does), which must not destroy the function while it runs.
        if (callback) {
            std::function<void(int)> call = callback;
            call(100);
        }
        return;
    }
    const int step = deltaPercent > 0 ? deltaPercent : 1;  // a step of 0 would never arrive
    if (current > target) {
        current -= step;
        if (current < target) current = target;
    } else {
        current += step;
        if (current > target) current = target;
    }
    setPercent(current, false);
}

void RollingBar::stopRoll() {
    if (!rolling) return;
    unschedule(kRollKey);
    rolling = false;
    setPercent(target, false);
}
