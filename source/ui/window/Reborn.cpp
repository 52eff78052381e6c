/*
 * Offers to revive the hero for bread while a countdown runs. post() resets the window and starts
 * the countdown, onEnter() attaches the two buttons, and onExit() stops the countdown and the
 * event registration. If the time runs out or the player closes the offer, timeOut() ends the
 * battle and the result window opens. If the player pays, CPlayerManager::reborn() is asked, and
 * the HeroRevived event then leads through onRebornSuccess() to onRebornEnd(), where the hero is
 * brought back and the battle resumes.
 */
#include "ui/window/Reborn.h"

#include <cmath>
#include <string>

#include "battle/battlemgr.h"
#include "battle/role.h"
#include "core/callbackitem.h"
#include "core/commonconfig.h"
#include "core/eventids.h"
#include "core/eventsdispatcher.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "guidemgr.h"
#include "itemtypes.h"
#include "playermgr.h"
#include "ui/CommonFunc.h"
#include "ui/WindowManager.h"

namespace _ui::window {

namespace {

using Widget = engine::ui::Widget;
using engine::Vec2;
using engine::ui::findWidget;

constexpr int kSoundClick = 1003;
// The tutorial step that the end of a revive offer completes.
constexpr int kGuideTypeRevive = 5;
// Where the spent bread flies to, on the screen.
const Vec2 kBreadTarget(338, 685);
// CPlayerManager::reborn's answers.
constexpr int kRebornDone = 0;
constexpr int kRebornNoPrice = 1;

// A direct child: the panel holds a "bread" of its own beside the one in "bread_num".
template <class T>
T* direct(Widget* parent, const char* name) {
    // Gives null for a null parent as well as for a child of another type, so calls can be nested
    // without checks.
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

void showImage(Widget* holder, const char* picture) {
    if (auto* image = findWidget<engine::ui::ImageView>(holder, "img"))
        image->loadTexture(picture, engine::ui::TextureResType::LOCAL);
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

Reborn* Reborn::instance = nullptr;

// The shared instance pointer is handed to the helper along with the layout to load.
Reborn* Reborn::create() {
    return Private::createWindow(instance, kLayoutFile);
}

// The two icons may be absent and are tested wherever they are used. The panel and the buttons are
// guaranteed by the result of init(), which is why later methods use them unchecked.
bool Reborn::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = dynamic_cast<engine::ui::ImageView*>(bg);
    if (!panel) return false;
    tickIcon = findWidget(panel, "icon_tick");
    rebornIcon = findWidget(panel, "icon_reborn");
    rebornButton = findWidget(panel, "btn");
    closeButton = findWidget(panel, "btn_close");
    // The offer must always be answerable: without its two buttons it is not shown at all.
    return rebornButton && closeButton;
}

bool Reborn::post() {
    engine::log("---------------Reborn::post-------------");
    CEventsDispatcher* events = CEventsDispatcher::GetSingleton();
    // Dropping earlier registrations first keeps a repeated post() from leaving two, which would
    // run onRebornSuccess() twice for one event.
    events->UnRegistEventProc(this);
    if (CCallBackItem* item = CallBackItemMaker(this, &Reborn::onRebornSuccess))
        events->RegistEventProc(GameEvent::HeroRevived, item);
    // An earlier offer that was taken up leaves this false, so it has to be set again for each
    // showing.
    buttonsOn = true;
    tickPaused = false;
    if (tickIcon) tickIcon->setVisible(true);
    if (rebornIcon) rebornIcon->setVisible(false);

    CCommonConfig* cfg = CCommonConfig::GetSingleton();
    // The countdown's length in seconds comes from the configuration; Tick() subtracts the elapsed
    // time from it.
    secondsLeft = (double)cfg->ini["ui_reborn_ticktime"];
    if (auto* num = findWidget<engine::ui::TextAtlas>(tickIcon, "num"))
        num->setString(std::to_string(static_cast<int>(secondsLeft)));

    ownedBreadBox = direct<Widget>(panel, "bread_num");
    CommonFunc::setMoneyIcon(direct<engine::ui::ImageView>(ownedBreadBox, "bread"),
                             direct<engine::ui::TextBMFont>(ownedBreadBox, "num"), ItemType::Bread,
                             CPlayerManager::GetSingleton()->getProp(ItemType::Bread), false);
    // Removes a flying bread that an earlier showing may have left behind before its animation
    // finished.
    if (ownedBreadBox) ownedBreadBox->removeChildByTag(kBreadTag);
    // This bread is the panel's direct child and shows the price; the one inside ownedBreadBox
    // shows what the player has.
    auto* costBread = direct<engine::ui::ImageView>(panel, "bread");
    CommonFunc::setMoneyIcon(costBread, direct<engine::ui::TextBMFont>(costBread, "num"), ItemType::Bread,
                             (int)cfg->ini["ui_reborn_breadnum"], false);
    if (auto* label = findWidget<engine::ui::ImageView>(rebornButton, "img_use"))
        label->loadTexture("gui/txt/shiyongdaoju.png", engine::ui::TextureResType::LOCAL);

    scheduler()->schedule(&Reborn::Tick, this, kTickInterval);
    return true;
}

void Reborn::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(panel, this, &Reborn::onEnterEnd);
    rebornButton->setTouchEnabled(true);
    // showEndBadge() hides this button and takes its listener away, so both are restored each time
    // the window enters.
    rebornButton->setVisible(true);
    rebornButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { onTouchReborn(sender, type); });
    closeButton->setTouchEnabled(true);
    closeButton->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchClose(sender, type); });
}

void Reborn::onExit() {
    engine::log("---------------Reborn::onExit-------------");
    // Without this, a later HeroRevived event would still call into the closed window.
    CEventsDispatcher::GetSingleton()->UnRegistEventProc(this);
    tickPaused = false;
    rebornButton->setTouchEnabled(false);
    rebornButton->addTouchEventListener(nullptr);
    // Also covers leaving by the close button, where showEndBadge() has not stopped the countdown.
    scheduler()->unschedule(&Reborn::Tick, this);
    BaseWindow::onExit();
}

// Common to both outcomes: stops the countdown, swaps the clock for a badge with the given picture
// and takes the revive button out of play.
void Reborn::showEndBadge(const char* picture) {
    scheduler()->unschedule(&Reborn::Tick, this);
    if (tickIcon) tickIcon->setVisible(false);
    if (rebornIcon) {
        rebornIcon->setVisible(true);
        showImage(rebornIcon, picture);
    }
    rebornButton->setVisible(false);
    rebornButton->addTouchEventListener(nullptr);
}

void Reborn::Tick(float dt) {
    engine::log("---------------Reborn::Tick-------------");
    // Time that passes during a pause is not subtracted, so the countdown goes on from where it
    // stood.
    if (tickPaused) return;
    secondsLeft -= dt;
    const bool over = secondsLeft <= 0;
    if (over) secondsLeft = 0;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time is really over.
    if (auto* num = findWidget<engine::ui::TextAtlas>(tickIcon, "num"))
        num->setString(std::to_string(static_cast<int>(std::ceil(secondsLeft))));
    if (!over) return;
    showEndBadge("gui/icon/reborn_die.png");
    // The badge stays visible for kEndDelay before tickOver() starts hiding the window.
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kEndDelay), engine::CallFunc::create([this]() { tickOver(); })}));
}

// The closing steps wait for the hide animation, which calls onTickOverEnd() when it is done.
void Reborn::tickOver() {
    engine::log("---------------Reborn::tickOver-------------");
    doBgAction(Private::WindowHide, [this]() { onTickOverEnd(); });
}

void Reborn::onTickOverEnd() {
    engine::log("---------------Reborn::onTickOverEnd-------------");
    WindowManager::GetSingleton()->close(WINDOW_ID);
    timeOut();
}

// Gives the battle up. Both the countdown's end and the close button come through here.
void Reborn::timeOut() {
    engine::log("---------------Reborn::timeOut-------------");
    _battle::BattleManager::GetSingleton()->gameOverEnd();
    timeOutEnd();
}

void Reborn::timeOutEnd() {
    engine::log("---------------Reborn::timeOutEnd-------------");
    CGuideManager* guide = CGuideManager::GetSingleton();
    // The tutorial step is completed only if it is the one now running; otherwise the guide is
    // left alone.
    if (guide->getGuideType() == kGuideTypeRevive) guide->dealGuideDone();
    WindowManager::GetSingleton()->open<WindowId::BattleOver>(0);
}

void Reborn::onTouchClose(engine::Ref* sender, TouchEventType type) {
    // The flag is tested first, so while a revive is being handled a tap does not even reach
    // onTouchBtn().
    if (!buttonsOn || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    engine::log("---------------Reborn::onTouchClose-------------");
    timeOut();
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void Reborn::onTouchReborn(engine::Ref* sender, TouchEventType type) {
    if (!buttonsOn || !CommonFunc::onTouchBtn(sender, type, kSoundClick)) return;
    engine::log("---------------Reborn::onTouchReborn-------------");
    // Set before the request, so a second tap cannot ask for, and pay for, another revive.
    buttonsOn = false;
    // Holds the countdown while the answer is pending; otherwise it could reach zero and end the
    // battle after the bread was spent.
    pauseTick(true);
    const int answer = CPlayerManager::GetSingleton()->reborn();
    if (answer == kRebornDone) return;  // event 37 brings the rest
    // Refused (no price set, or too little bread): the player is told, the countdown runs out
    // and the battle is given up.
    const char* key = answer == kRebornNoPrice ? "ui_error_data" : "ui_bread_notenough";
    CommonFunc::showAlertResult(1, CCommonConfig::GetSingleton()->getMsgString(key).c_str());
    // Only the countdown resumes. buttonsOn stays false, so Tick() is what ends the offer from
    // here.
    pauseTick(false);
}

// Runs on the HeroRevived event. It starts two independent animations: the spent bread flying off,
// and the delay after which the window hides. The second does not depend on the first, so the
// revive goes on even if the bread cannot be shown.
void Reborn::onRebornSuccess() {
    engine::log("-------Reborn--onRebornSuccess----------------------Start--------------");
    showEndBadge("gui/icon/reborn_reborn.png");
    auto* owned = direct<engine::ui::ImageView>(ownedBreadBox, "bread");
    engine::Sprite* bread = ownedBreadBox ? engine::Sprite::create("gui/icon/bread.png") : nullptr;
    if (bread) {
        // The tag lets post() find and remove this sprite later.
        bread->setTag(kBreadTag);
        bread->setPosition(owned ? owned->getPosition() : Vec2::ZERO);
        ownedBreadBox->addChild(bread);
        // The sprite is a child of the box, so the target on the screen is converted to the box's
        // coordinates. The jump takes 0.8 seconds and the fade 0.2, so the sprite is removed after
        // 1 second.
        bread->runAction(engine::Sequence::create(
            {engine::JumpTo::create(0.8f, ownedBreadBox->convertToNodeSpace(kBreadTarget), 50, 1),
             engine::FadeOut::create(0.2f), engine::CallFunc::create([this, bread]() { removeSprite(bread); })}));
    }
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kEndDelay), engine::CallFunc::create([this]() { rebornOver(); })}));
    engine::log("-------Reborn--onRebornSuccess----------------------End--------------");
}

void Reborn::rebornOver() {
    engine::log("---------------Reborn::rebornOver-------------");
    doBgAction(Private::WindowHide, [this]() { onRebornEnd(); });
}

// Last step of a paid revive, reached once the window has been hidden.
void Reborn::onRebornEnd() {
    engine::log("---------------Reborn::onRebornEnd-------------");
    WindowManager::GetSingleton()->close(WINDOW_ID);
    // The battle may have been left meanwhile: then there is no hero to bring back.
    if (_battle::Role* role = _battle::BattleManager::GetSingleton()->getRole()) {
        role->reborn();
    } else {
        engine::logf(engine::LogLevel::Warning, "revive: the battle has no hero any more");
    }
    CEventsDispatcher* events = CEventsDispatcher::GetSingleton();
    // Sent whether or not a hero was found, so the battle's pause is lifted in both cases.
    if (events->PushEvent(GameEvent::BattlePause, false)) events->SetDebugInfo(__FILE__, __LINE__);
}

// Taking the node off its parent also drops the reference that addChild() took.
void Reborn::removeSprite(engine::Node* node) {
    if (node) node->removeFromParent();
}

}  // namespace _ui::window
