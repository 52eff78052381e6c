/*
 * Runs a timed offer to bring the hero back for bread, which ends in a revival or in the lost
 * battle's closing steps. Tick lowers secondsLeft, and at zero the panel shows a badge, waits,
 * hides and goes on to timeOut, which the close button also uses. A tap on revive stops the
 * countdown and asks PlayerManager; success comes back as the HeroRevived event, and
 * onReviveSuccess then leads through the bread's flight to the hero's reborn call. The countdown
 * and the event registration both begin in post and are removed in onExit.
 */
#include "ui/battle/revive_offer.h"

#include <cmath>
#include <string>

#include "battle/battle_manager.h"
#include "battle/role.h"
#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using Widget = engine::ui::Widget;
using engine::Vec2;
using engine::ui::findWidget;

constexpr int kSoundClick = 1003;
// The tutorial step that the end of a revive offer completes.
constexpr int kGuideTypeRevive = 5;
// Where the spent bread flies to, on the screen.
const Vec2 kBreadTarget(338, 685);
// PlayerManager::reborn's answers.
constexpr int kReviveDone = 0;
constexpr int kReviveNoPrice = 1;

// A direct child: the panel holds a "bread" of its own beside the one in "bread_num".
template <class T>
T* direct(Widget* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

// Does nothing when the holder has no "img" child.
void showImage(Widget* holder, const char* picture) {
    if (auto* image = findWidget<engine::ui::ImageView>(holder, "img"))
        image->loadTexture(picture, engine::ui::TextureResType::LOCAL);
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

// The two icons may be missing, which is why their uses test for null; the panel and both buttons
// may not.
bool ReviveOffer::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = dynamic_cast<engine::ui::ImageView*>(bg);
    if (!panel) return false;
    tickIcon = findWidget(panel, "icon_tick");
    reviveIcon = findWidget(panel, "icon_reborn");
    reviveButton = findWidget(panel, "btn");
    closeButton = findWidget(panel, "btn_close");
    // The offer must always be answerable: without its two buttons it is not shown at all.
    return reviveButton && closeButton;
}

bool ReviveOffer::post() {
    engine::log("---------------ReviveOffer::post-------------");
    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    // Any earlier registration goes first. If post ran twice without an exit between, one event
    // would otherwise start the success steps twice.
    events->UnregisterEventProc(this);
    if (CallbackItem* item = CallBackItemMaker(this, &ReviveOffer::onReviveSuccess))
        events->RegisterEventProc(GameEvent::HeroRevived, item);
    buttonsOn = true;
    tickPaused = false;
    if (tickIcon) tickIcon->setVisible(true);
    if (reviveIcon) reviveIcon->setVisible(false);

    CommonConfig* cfg = CommonConfig::GetSingleton();
    // The duration is read from the configuration at each opening, so every offer starts with the
    // full time.
    secondsLeft = (double)cfg->ini["ui_reborn_ticktime"];
    if (auto* num = findWidget<engine::ui::TextAtlas>(tickIcon, "num"))
        num->setString(std::to_string(static_cast<int>(secondsLeft)));

    ownedBreadBox = direct<Widget>(panel, "bread_num");
    CommonFunc::setMoneyIcon(direct<engine::ui::ImageView>(ownedBreadBox, "bread"),
                             direct<engine::ui::TextBMFont>(ownedBreadBox, "num"), ItemType::Bread,
                             PlayerManager::GetSingleton()->getProp(ItemType::Bread), false);
    // Removes a flying bread that an earlier offer left behind when it closed before the flight
    // was over.
    if (ownedBreadBox) ownedBreadBox->removeChildByTag(kBreadTag);
    auto* costBread = direct<engine::ui::ImageView>(panel, "bread");
    // This price is for display: the tap handler passes no amount, and PlayerManager's answer
    // decides whether the revival is paid.
    CommonFunc::setMoneyIcon(costBread, direct<engine::ui::TextBMFont>(costBread, "num"), ItemType::Bread,
                             (int)cfg->ini["ui_reborn_breadnum"], false);
    if (auto* label = findWidget<engine::ui::ImageView>(reviveButton, "img_use"))
        label->loadTexture("gui/txt/shiyongdaoju.png", engine::ui::TextureResType::LOCAL);

    scheduler()->schedule(&ReviveOffer::Tick, this, kTickInterval);
    return true;
}

void ReviveOffer::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(panel, this, &ReviveOffer::onEnterEnd);
    // showEndBadge hides this button and onExit makes it untouchable, so both are undone for a new
    // offer.
    reviveButton->setTouchEnabled(true);
    reviveButton->setVisible(true);
    reviveButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { onTouchRevive(sender, type); });
    closeButton->setTouchEnabled(true);
    closeButton->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchClose(sender, type); });
}

void ReviveOffer::onExit() {
    engine::log("---------------ReviveOffer::onExit-------------");
    // Once the window is gone, neither a late event nor another tick may call into it; the
    // countdown is unscheduled below for the same reason.
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    tickPaused = false;
    reviveButton->setTouchEnabled(false);
    reviveButton->addTouchEventListener(nullptr);
    scheduler()->unschedule(&ReviveOffer::Tick, this);
    BaseWindow::onExit();
}

// Shared by both endings, so reviveIcon also carries the picture for a lost hero. Stopping the
// countdown here keeps a timeout from following a successful revival, and hiding the button
// prevents a second request.
void ReviveOffer::showEndBadge(const char* picture) {
    scheduler()->unschedule(&ReviveOffer::Tick, this);
    if (tickIcon) tickIcon->setVisible(false);
    if (reviveIcon) {
        reviveIcon->setVisible(true);
        showImage(reviveIcon, picture);
    }
    reviveButton->setVisible(false);
    reviveButton->addTouchEventListener(nullptr);
}

void ReviveOffer::Tick(float dt) {
    engine::log("---------------ReviveOffer::Tick-------------");
    // A paused tick returns before the subtraction, so time spent waiting for an answer is not
    // taken from the player.
    if (tickPaused) return;
    secondsLeft -= dt;
    const bool over = secondsLeft <= 0;
    // Clamped because the last step usually overshoots: 0.05 left minus a step of 0.1 would be
    // below zero.
    if (over) secondsLeft = 0;
    // Rounding up keeps a started second on show: 9.2 left reads 10 and 0.4 reads 1, so 0 appears
    // only when the offer has run out.
    if (auto* num = findWidget<engine::ui::TextAtlas>(tickIcon, "num"))
        num->setString(std::to_string(static_cast<int>(std::ceil(secondsLeft))));
    if (!over) return;
    showEndBadge("gui/icon/reborn_die.png");
    // The delay leaves the badge on screen before the panel hides. As the countdown is already
    // unscheduled, later ticks cannot queue this sequence again.
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kEndDelay), engine::CallFunc::create([this]() { tickOver(); })}));
}

void ReviveOffer::tickOver() {
    engine::log("---------------ReviveOffer::tickOver-------------");
    doBgAction(Private::WindowHide, [this]() { onTickOverEnd(); });
}

// Runs when the hide animation has ended; the offer is closed before timeOut opens the next
// window.
void ReviveOffer::onTickOverEnd() {
    engine::log("---------------ReviveOffer::onTickOverEnd-------------");
    WindowManager::GetSingleton()->close(WINDOW_ID);
    timeOut();
}

// The common end of a refused offer, reached from the expired countdown and from the close button.
// The battle is ended first, then the next window opens.
void ReviveOffer::timeOut() {
    engine::log("---------------ReviveOffer::timeOut-------------");
    battle::BattleManager::GetSingleton()->gameOverEnd();
    timeOutEnd();
}

void ReviveOffer::timeOutEnd() {
    engine::log("---------------ReviveOffer::timeOutEnd-------------");
    GuideManager* guide = GuideManager::GetSingleton();
    // A tutorial standing at another step is left untouched.
    if (guide->getGuideType() == kGuideTypeRevive) guide->dealGuideDone();
    WindowManager::GetSingleton()->open<WindowId::BattleOver>(0);
}

// Giving up skips the badge, its delay and the hide animation that an expired countdown goes
// through.
void ReviveOffer::onTouchClose(engine::Ref* sender, TouchEventType type) {
    if (!buttonsOn || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    engine::log("---------------ReviveOffer::onTouchClose-------------");
    timeOut();
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void ReviveOffer::onTouchRevive(engine::Ref* sender, TouchEventType type) {
    if (!buttonsOn || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    engine::log("---------------ReviveOffer::onTouchRevive-------------");
    // Buttons and countdown are locked before the request, so neither a second tap nor a timeout
    // can cut in while it is being answered.
    buttonsOn = false;
    pauseTick(true);
    // Answer 0 keeps the lock and the pause in place for the success steps. Answer 1 selects the
    // message about missing data, and any other value the one about too little bread.
    const int answer = PlayerManager::GetSingleton()->reborn();
    if (answer == kReviveDone) return;  // event 37 brings the rest
    // Refused (no price set, or too little bread): the player is told and the countdown goes
    // on; the offer stays answerable (give up now, or try again).
    const char* key = answer == kReviveNoPrice ? "ui_error_data" : "ui_bread_notenough";
    CommonFunc::showAlertResult(1, CommonConfig::GetSingleton()->getMsgString(key).c_str());
    // The countdown goes on from the value it had at the tap; it is not restarted.
    pauseTick(false);
    buttonsOn = true;
}

void ReviveOffer::onReviveSuccess() {
    engine::log("-------ReviveOffer--onReviveSuccess----------------------Start--------------");
    showEndBadge("gui/icon/reborn_reborn.png");
    auto* owned = direct<engine::ui::ImageView>(ownedBreadBox, "bread");
    engine::Sprite* bread = ownedBreadBox ? engine::Sprite::create("gui/icon/bread.png") : nullptr;
    if (bread) {
        // The tag lets post find and remove this sprite should the window close in mid-flight.
        bread->setTag(kBreadTag);
        // The flight starts at the bread icon, or at the box's origin if the icon is missing.
        bread->setPosition(owned ? owned->getPosition() : Vec2::ZERO);
        ownedBreadBox->addChild(bread);
        // The target is a screen point, but the sprite moves in the coordinates of its parent, so
        // it is converted into the box's space first. The jump takes 0.8 seconds and the fade 0.2,
        // so the sprite is removed after one second.
        bread->runAction(engine::Sequence::create(
            {engine::JumpTo::create(0.8f, ownedBreadBox->convertToNodeSpace(kBreadTarget), 50, 1),
             engine::FadeOut::create(0.2f), engine::CallFunc::create([this, bread]() { removeSprite(bread); })}));
    }
    // This sequence runs on the layout and not on the bread, so the revival goes on even when no
    // sprite could be made.
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kEndDelay), engine::CallFunc::create([this]() { reviveOver(); })}));
    engine::log("-------ReviveOffer--onReviveSuccess----------------------End--------------");
}

void ReviveOffer::reviveOver() {
    engine::log("---------------ReviveOffer::reviveOver-------------");
    doBgAction(Private::WindowHide, [this]() { onReviveEnd(); });
}

// Last step of the success path, after the hide animation. The hero is fetched only now and not
// remembered from the start of the offer, because the battle may have changed during the delay and
// the animation.
void ReviveOffer::onReviveEnd() {
    engine::log("---------------ReviveOffer::onReviveEnd-------------");
    WindowManager::GetSingleton()->close(WINDOW_ID);
    // The battle may have been left meanwhile: then there is no hero to bring back.
    if (battle::Role* role = battle::BattleManager::GetSingleton()->getRole()) {
        role->reborn();
    } else {
        engine::logf(engine::LogLevel::Warning, "revive: the battle has no hero any more");
    }
    // Sent after the hero's reborn call, and also when no hero was found, so that the pause does
    // not outlast the offer.
    PUSH_EVENT(GameEvent::BattlePause, false);
}

void ReviveOffer::removeSprite(engine::Node* node) {
    if (node) node->removeFromParent();
}

}  // namespace ui::window
