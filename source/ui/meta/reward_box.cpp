/*
 * Plays a list of rewards as a chain of timed steps: post stores the list, onEnter pops the panel
 * in, and onEnterEnd, startShow and showTick follow from callbacks. showTick re-arms itself
 * through an action on the box, so the box is the clock and rewardIndex is the state carried
 * between rounds. One icon is reused for the rewards, while a throwaway clone makes the flight.
 * onExit has to stop the clock and remove the clones, because the same widgets serve the next
 * opening.
 */
#include "ui/meta/reward_box.h"

#include <string>

#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "ui/common/common_func.h"
#include "ui/common/pic_make.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

// The tag of the flying copies, so a close in mid-flight can take them away.
constexpr int kCopyTag = 1313;

}  // namespace

bool RewardBox::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = engine::ui::findWidget<engine::ui::ImageView>(layout, "img_bg");
    if (!panel) return false;
    box = engine::ui::findWidget<engine::ui::ImageView>(panel, "box_down");
    // The box carries the reveal's timer: without it nothing would ever show or close.
    if (!box) return false;
    // The lids and the light are decoration: they may be null, and their later uses check for it.
    openLid = engine::ui::findWidget<engine::ui::ImageView>(box, "box_up_open");
    closedLid = engine::ui::findWidget<engine::ui::ImageView>(box, "box_up_close");
    light = engine::ui::findWidget<engine::ui::ImageView>(box, "light");
    icon = dynamic_cast<engine::ui::ImageView*>(layout->getChildByName("icon"));
    if (!icon) return false;
    icon->setLocalZOrder(kIconZ);
    iconNum = engine::ui::findWidget<engine::ui::TextBMFont>(icon, "txt_num");
    return true;
}

bool RewardBox::post(std::vector<TypeIdNum> rewards, bool dim) {
    rewardIndex = 0;
    // The count is read before the move, since a moved-from vector has no dependable size.
    rewardTotal = static_cast<int>(rewards.size());
    rewardList = std::move(rewards);
    icon->setPosition(-100, 100);
    // Only the backdrop is drawn with the root's opacity; the box, the rewards and their
    // copies keep their own.
    layout->setOpacity(dim ? kDimOpacity : 0);
    return true;
}

void RewardBox::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(panel, this, &RewardBox::onEnterEnd);
    // startShow left the lid open and the light on last time, so the closed look is restored here.
    if (closedLid) closedLid->setVisible(true);
    if (openLid) openLid->setVisible(false);
    if (light) light->setVisible(false);
}

void RewardBox::onEnterEnd() {
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFirstWait), engine::CallFunc::create([this]() { startShow(); })}));
    if (!light) return;
    // The loops below never end by themselves; without this stop a reopened window would stack a
    // second pair on the light.
    light->stopAllActions();
    light->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.8f, 0.8f), engine::ScaleTo::create(0.8f, 1.0f)})));
    light->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.8f, 150), engine::FadeTo::create(0.8f, 225)})));
}

void RewardBox::startShow() {
    if (closedLid) closedLid->setVisible(false);
    if (openLid) openLid->setVisible(true);
    if (light) light->setVisible(true);
    showTick();
}

void RewardBox::showTick() {
    // An empty list ends here on the first tick, after the box has opened. The second test covers
    // a list that onExit has cleared while rewardTotal keeps its old value.
    if (rewardIndex >= rewardTotal || rewardIndex >= static_cast<int>(rewardList.size())) {
        icon->setPosition(-100, -100);
        WindowManager::GetSingleton()->close(WINDOW_ID);
        return;
    }
    const TypeIdNum reward = rewardList[static_cast<size_t>(rewardIndex)];
    const engine::Vec2 start(kShowX, kShowY);

    icon->stopAllActions();
    icon->setScale(0.1f);
    icon->setPosition(start);
    icon->runAction(engine::ScaleTo::create(kGrow, 1.0f));
    PicMake::setIconPic(icon, reward.type, reward.id);
    if (iconNum) iconNum->setString(std::to_string(reward.num));

    // The clone is taken after the picture and count are set, so it carries both. Its scale is
    // reset because the icon is still at 0.1 here.
    auto* copy = dynamic_cast<engine::ui::ImageView*>(icon->clone());
    if (copy) {
        copy->setTag(kCopyTag);
        copy->setScale(1.0f);
        copy->setPosition(start);
        copy->setVisible(false);
        layout->addChild(copy, kIconZ);
        // The copy stays hidden for 0.25 s while the icon grows, then flies for 0.8 s. It lands at
        // 1.05 s, before the next reward is due at 1.25 s.
        copy->runAction(engine::Sequence::create({engine::DelayTime::create(kGrow), engine::Show::create(),
                                                  engine::MoveTo::create(kFlight, getIconMoveDic(reward.type)),
                                                  engine::CallFunc::create([this, copy]() { setPlayerProp(copy); })}));
    }

    // With two rewards the ticks come at 0, 1.25 and 2.5 s, and the third one closes the window.
    box->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kStep), engine::CallFunc::create([this]() { showTick(); })}));
    rewardIndex += 1;
}

// Targets are in the root's coordinates, as the copies are its children; kinds without a case
// share the default spot.
engine::Vec2 RewardBox::getIconMoveDic(int type) {
    switch (type) {
        case ItemType::Coin:
            return engine::Vec2(815, 676);
        case ItemType::Energy:
            return engine::Vec2(303, 677);
        case ItemType::Bread:
            return engine::Vec2(544, 678);
        case ItemType::Tool:
            return engine::Vec2(1150, 84);
        default:
            return engine::Vec2(84, 672);
    }
}

void RewardBox::setPlayerProp(engine::Node* copy) {
    if (copy) copy->removeFromParent();
    PUSH_EVENT(GameEvent::PropsChanged, true);
}

void RewardBox::onExit() {
    rewardList.clear();
    box->stopAllActions();
    // Copies still in flight stop where they are; they must not be found there next time.
    while (engine::Node* copy = layout->getChildByTag(kCopyTag)) copy->removeFromParent();
    layout->addTouchEventListener(nullptr);
    BaseWindow::onExit();
}

}  // namespace ui::window
