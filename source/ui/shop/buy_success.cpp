/*
 * Runs a celebration whose stars are clones of one template, each fading and swelling over the
 * title picture. onEnter() pops the panel in and schedules tick(), which makes the stars; each
 * star removes itself through starRemoveEnd() when its fade is over. onExit() stops the ticks and
 * clears the stars still alive.
 */
#include "ui/shop/buy_success.h"

#include <vector>

#include "core/base_function.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/image_view.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

// The scheduler holds a bare pointer to the window, so the tick is taken off here too, in case the
// window goes without onExit().
BuySuccess::~BuySuccess() {
    scheduler()->unschedule(&BuySuccess::tick, this);
}

bool BuySuccess::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = findWidget<ImageView>(layout, "img_bg");
    // The panel the window pops in and out is "img_bg".
    bg = panel;
    starTemplate = dynamic_cast<ImageView*>(layout->getChildByName("star"));
    titleImg = findWidget<ImageView>(panel, "title_img");
    // Names the first widget missing in this order, so a lost panel is reported itself and not as
    // a lost title.
    const char* missing = !panel ? "img_bg" : !titleImg ? "title_img" : !starTemplate ? "star" : nullptr;
    if (missing) {
        engine::logf(engine::LogLevel::Error, "%s: the celebration has no \"%s\"; it cannot open", kLayoutFile,
                     missing);
        return false;
    }
    return true;
}

void BuySuccess::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction<BaseWindow>(panel, this, &BaseWindow::onEnterEnd);
    scheduler()->schedule(&BuySuccess::tick, this, kTickSeconds);
}

void BuySuccess::tick(float dt) {
    starTimer -= dt;
    // With ticks of 0.016 s, a gap of 0.05 s runs out on the fourth (0.05 - 0.064 < 0), so a star
    // comes about every 0.064 s. The timer is set afresh below, not topped up, so a long frame
    // still gives one star.
    if (starTimer > 0) return;
    const float x = static_cast<float>(BaseFunction::Random(0, 575) - 100);
    const float y = static_cast<float>(BaseFunction::Random(0, 600) - 100);
    const float scale = static_cast<float>(BaseFunction::Random(1, 8));
    const float seconds = static_cast<float>(BaseFunction::Random(8, 10)) / 10.0f;
    auto* star = dynamic_cast<ImageView*>(starTemplate->clone());
    // Nothing to show this time: the next tick tries again.
    if (!star) return;
    star->setScale(1.0f);
    star->setPosition(engine::Vec2(x, y));
    star->setTag(kStarTag);
    titleImg->addChild(star);
    star->setOpacity(kStarOpacity);
    star->runAction(engine::Sequence::create(
        {engine::FadeTo::create(seconds, 255), engine::FadeOut::create(seconds),
         engine::CallFunc::create([this, star]() { starRemoveEnd(star); })}));
    // Runs beside the fade with the same two halves, so the star is largest when it is brightest.
    // The fade's sequence does the removing, after 2 * seconds.
    star->runAction(
        engine::Sequence::create({engine::ScaleTo::create(seconds, scale), engine::ScaleTo::create(seconds, 1.0f)}));
    starTimer = kStarGap;
}

void BuySuccess::starRemoveEnd(engine::Node* node) {
    if (node && node->getParent()) node->removeFromParent();
}

void BuySuccess::removeStars() {
    // Closing stops the stars where they are; none of them is left for the next opening.
    std::vector<engine::Node*> stars;
    // Removing a child changes the list being walked, so the stars are gathered first.
    for (engine::Node* child : titleImg->getChildren())
        if (child->getTag() == kStarTag) stars.push_back(child);
    for (engine::Node* star : stars) star->removeFromParent();
}

void BuySuccess::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (CommonFunc::onTouchLayer(sender, type)) WindowManager::GetSingleton()->close(WINDOW_ID);
}

void BuySuccess::onExit() {
    // The ticks stop before the stars are cleared, so no new star can follow the clearing.
    scheduler()->unschedule(&BuySuccess::tick, this);
    removeStars();
    BaseWindow::onExit();
}

}  // namespace ui::window
