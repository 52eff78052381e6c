/*
 * Lays one tutorial step over the screen: a dim, a girl with a speech bubble and, for steps bound
 * to a button, a copy of that button with lights and a moving hand. post stores the step's id and
 * updateGuide lays the step out from its table row, leaving the pointer's visibility and lightPos
 * for showAction, which starts the animations from onEnter or refresh. A tap arrives through the
 * copy's own listener or through onTouchRoot; both can report to GuideManager before the window
 * closes. onExit resumes a battle that onEnter found running and drops the copy.
 */
#include "ui/overlays/guide.h"

#include <string>

#include "battle/battle_manager.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "progression/guide_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::Vec2;
using engine::ui::ImageView;

constexpr int kSoundClick = 1003;
constexpr int kStepButton = 1;   // a tap on the copy of the button
constexpr int kStepMessage = 2;  // a tap anywhere
constexpr int kStepLook = 3;     // the button highlighted; a tap anywhere
constexpr float kShineDelay = 0.2f;
constexpr float kHandSeconds = 0.5f;

// Widgets below the copy never take its touches.
void untouchableBelow(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(child)) widget->setTouchEnabled(false);
        // Goes down through plain nodes too, since a widget may sit beneath one.
        untouchableBelow(child);
    }
}

}  // namespace

bool Guide::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    // The overlay takes every touch that reaches it: the window below hears none.
    layout->setTouchEnabled(true);
    girlImage = engine::ui::findWidget<ImageView>(layout, "img_girl");
    chatBubble = engine::ui::findWidget<ImageView>(layout, "img_chatBg");
    chatText = engine::ui::findWidget<engine::ui::Text>(chatBubble, "txt_desc");
    lightImage = engine::ui::findWidget<ImageView>(layout, "img_light");
    handImage = engine::ui::findWidget<ImageView>(layout, "img_hand");
    // Without them the overlay could show no step.
    if (!girlImage || !chatBubble || !lightImage || !handImage) return false;
    lightPos = lightImage->getPosition();
    for (int i = 0; i < 3; ++i) {
        // A light the layout lacks stays null; showAction and clear skip it.
        lights[i] = engine::ui::findWidget<ImageView>(lightImage, "light_" + std::to_string(i));
        if (lights[i]) lights[i]->setPositionType(Widget::PositionType::PERCENT);
    }
    // updateGuide changes only the opacity from step to step; this solid black is what it dims
    // with.
    layout->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(engine::Color3B::BLACK);
    girlImage->setScale(kGirlScale);
    return true;
}

bool Guide::post(int id) {
    guideId = id;
    updateGuide();
    return true;
}

// Looks the button up by bindWin and bindBtn, so updateGuide must have read both from the row
// first.
Guide::Widget* Guide::boundWidget() const {
    Widget* widget = GuideManager::GetSingleton()->getBtn(bindWin, bindBtn);
    // A widget whose window has left the screen is not copied: its place means nothing now.
    return widget && widget->isRunning() ? widget : nullptr;
}

// worldPos is where the widget's anchor lies, so the centre is half the size away, less the
// anchor's share. A widget 100 wide at x 200 has its centre at 250 with anchor 0, at 200 with
// anchor 0.5 and at 150 with anchor 1.
Vec2 Guide::centreOf(Widget* widget, const Vec2& worldPos) {
    const engine::Size size = widget->getContentSize();
    const Vec2& anchor = widget->getAnchorPoint();
    const double x = static_cast<double>(worldPos.x) + size.width * (0.5 - static_cast<double>(anchor.x));
    const double y = static_cast<double>(worldPos.y) + size.height * (0.5 - static_cast<double>(anchor.y));
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

Guide::Widget* Guide::copyOf(Widget* widget, const Vec2& worldPos) {
    Widget* copy = widget->clone();
    if (!copy) return nullptr;
    // worldPos has to be read as a plain coordinate, whatever position type the original button
    // uses.
    copy->setPositionType(Widget::PositionType::ABSOLUTE);
    copy->setPosition(worldPos);
    // Starts deaf to touches; updateGuide turns them on again for a button step only.
    copy->setTouchEnabled(false);
    copy->setLocalZOrder(0);
    layout->addChild(copy);
    untouchableBelow(copy);
    return copy;
}

// showAction reads this visibility to decide what to animate, so it has to be set before that
// runs.
void Guide::showPointer(bool on) {
    lightImage->setVisible(on);
    handImage->setVisible(on);
}

void Guide::updateGuide() {
    // A new layout never keeps the copy of the last one.
    if (copyBtn) {
        // The listener captures this overlay, so it is cut before the copy goes.
        copyBtn->addTouchEventListener(nullptr);
        copyBtn->removeFromParentAndCleanup(true);
        copyBtn = nullptr;
    }
    TableRow* row = CommonConfig::GetSingleton()->guideTable.FindRowById(guideId);
    if (!row) {
        // Nothing to show: a plain dim that the next tap takes away, completing nothing.
        stepType = 0;
        showPointer(false);
        layout->setBackGroundColorOpacity(kDimMessage);
        if (chatText) chatText->setString(" ");
        return;
    }
    bindWin = row->Get("bindwin").toInt();
    bindBtn = row->Get("bindbtn").toInt();
    stepType = row->Get("type").toInt();

    switch (stepType) {
        case kStepMessage:
            showPointer(false);
            layout->setBackGroundColorOpacity(kDimMessage);
            break;
        case kStepLook:
        case kStepButton: {
            layout->setBackGroundColorOpacity(kDimButton);
            Widget* widget = boundWidget();
            // Lights and hand only over a button that is there to copy.
            showPointer(widget != nullptr);
            // With no copy, endsOnAnyTap lets any tap end even a button step, so the player is not
            // stuck on a missing button.
            if (!widget) break;
            const Vec2 world = CommonFunc::getWorldPosByNode(widget);
            btnSize = widget->getContentSize();
            lightPos = centreOf(widget, world);
            copyBtn = copyOf(widget, world);
            // A look step keeps its copy untouchable: its tap is handled by onTouchRoot instead.
            if (copyBtn && stepType == kStepButton) {
                copyBtn->setTouchEnabled(true);
                copyBtn->addTouchEventListener(
                    [this](engine::Ref* sender, TouchEventType type) { onTouchLight(sender, type); });
            }
            break;
        }
        default:
            // Not a step the overlay shows: the girl and her text, and any tap ends the overlay.
            showPointer(false);
            layout->setBackGroundColorOpacity(kDimMessage);
            break;
    }
    // The lights are centred on the copy and must not take the tap meant for it.
    lightImage->setTouchEnabled(false);

    Vec2 point;
    CellParser::readStringData(row->Get("girlpos").str(), point, 1.0f);
    const int girlDir = row->Get("girldir").toInt();
    if (chatText) chatText->setString(CommonFunc::tableText(row->Get("txt").str()));
    girlImage->setPosition(point);
    chatBubble->setPositionY(point.y);
    // girldir only picks the bubble's side; the picture itself is not mirrored.
    girlImage->setFlippedX(false);
    // The content size leaves out the scale set in init, so it is multiplied in here.
    const float girlWidth = girlImage->getContentSize().width * girlImage->getScaleX();
    const float bubbleWidth = chatBubble->getContentSize().width;
    // Half of each width sets the two side by side, and kBubbleOverlap pulls the bubble back over
    // the girl. With the girl at x 600 and 200 wide after scaling, and a bubble 300 wide, the
    // bubble goes to 350 plus the overlap on the left, or 850 less the overlap on the right.
    if (girlDir == kGirlDirLeft) {
        chatBubble->setPositionX(point.x - girlWidth / 2 - bubbleWidth / 2 + kBubbleOverlap);
    } else {
        chatBubble->setPositionX(point.x + girlWidth / 2 + bubbleWidth / 2 - kBubbleOverlap);
    }
}

// The layout comes first because showAction works from its results. The battle's pause is left as
// onEnter set it.
void Guide::refresh() {
    updateGuide();
    showAction();
}

void Guide::onEnter() {
    battle::BattleManager* battle = battle::BattleManager::GetSingleton();
    // A battle someone else paused (the tutorial's tool drop) stays paused when the overlay goes.
    pausedBattle = battle->isBattleStart() && !battle->isBattlePause();
    // Called whether or not a battle is running; pausedBattle alone decides if onExit resumes it.
    battle->pauseBattle(true);
    showAction();
    BaseWindow::onEnter();
}

void Guide::showAction() {
    if (lightImage->isVisible()) {
        for (int i = 0; i < 3; ++i) {
            ImageView* light = lights[i];
            if (!light) continue;
            // refresh can come while a light is still shining; without this stop the old and new
            // actions would run together.
            light->stopAllActions();
            light->setOpacity(0);
            // The lights start at 0, 0.2 and 0.4 seconds. Each startShine loop lasts one second,
            // so they keep that stagger.
            light->runAction(engine::Sequence::create(
                {engine::DelayTime::create(static_cast<float>(i) * kShineDelay),
                 engine::CallFunc::create([this, light]() { startShine(light); })}));
        }
        lightImage->setPosition(lightPos);
    }
    // Stopped even when hidden, so the hand's movement from an earlier step does not go on.
    handImage->stopAllActions();
    if (handImage->isVisible()) {
        // The hand rests to the right of and below the target, then moves in and back out, half a
        // second each way.
        const Vec2 rest(lightPos.x + kHandOffset, lightPos.y - kHandOffset);
        handImage->setPosition(rest);
        handImage->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(kHandSeconds, lightPos), engine::MoveTo::create(kHandSeconds, rest)})));
    }
}

void Guide::startShine(engine::Node* node) {
    if (!node) return;
    // The delay sequence that calls this is at its last step, so stopping it loses nothing.
    node->stopAllActions();
    node->setOpacity(0);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeIn::create(0.4f), engine::FadeOut::create(0.4f), engine::DelayTime::create(0.2f)})));
}

// Passes each touch phase to the manager, but closes only on the release. A cancelled touch leaves
// the overlay up for another try.
void Guide::onTouchLight(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!copyBtn) return;
    CommonFunc::onTouchBtn(copyBtn, type, kSoundClick);
    // The manager completes the step on the released touch and hands it to the real button.
    GuideManager::GetSingleton()->onTouchBtn(bindWin, bindBtn, static_cast<int>(type));
    if (type == TouchEventType::ENDED) WindowManager::GetSingleton()->close(WINDOW_ID);
}

bool Guide::endsOnAnyTap() const {
    // While the copy exists, only its own listener may end a button step; taps elsewhere do
    // nothing.
    if (stepType == kStepButton) return copyBtn == nullptr;
    return true;
}

void Guide::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchLayer(sender, type) || !endsOnAnyTap()) return;
    // A missing row or an unknown step type closes the overlay without reporting anything. A
    // button step gets here only without its copy, and is then reported like a message.
    if (stepType == kStepButton || stepType == kStepMessage || stepType == kStepLook)
        GuideManager::GetSingleton()->onTouchChat();
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

void Guide::clear() {
    // This also drops a startShine call still waiting in its delay.
    for (ImageView* light : lights) {
        if (light) light->stopAllActions();
    }
    chatBubble->stopAllActions();
    handImage->stopAllActions();
    if (copyBtn) {
        copyBtn->removeFromParentAndCleanup(true);
        copyBtn = nullptr;
    }
}

void Guide::onExit() {
    // A battle that was already paused when the overlay came up is not resumed here.
    if (pausedBattle) battle::BattleManager::GetSingleton()->pauseBattle(false);
    pausedBattle = false;
    // Must come before clear, which removes the copy and sets copyBtn to null.
    if (copyBtn) copyBtn->addTouchEventListener(nullptr);
    clear();
    BaseWindow::onExit();
}

}  // namespace ui::window
