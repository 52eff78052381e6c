/*
 * Plays a toast as a chain of timed steps: pop-in, hold, fade, a short wait, close. post fills in
 * the text and icon, onEnter starts the chain, and each step schedules the next with an action on
 * the plate or the layout. With kind 1 and currencyType -1 the whole run takes 0.32 + 1.5 + 0.5 +
 * 0.5 = 2.82 seconds. onExit stops whatever is still running.
 */
#include "ui/common/alert_result.h"

#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

const char* const kKindIcons[] = {"gui/icon/battleR_icon1.png", "gui/icon/reborn_die.png",
                                  "gui/icon/warning.png"};

}  // namespace

bool AlertResult::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    textBg = dynamic_cast<engine::ui::ImageView*>(engine::ui::findWidget(layout, "img_txtBg"));
    if (!textBg) return false;
    sign = engine::ui::findWidget<engine::ui::ImageView>(textBg, "sign");
    signBg = engine::ui::findWidget(textBg, "sign_bg");
    contextText = engine::ui::findWidget<engine::ui::Text>(textBg, "txt_context");
    // The toast never takes touches: they reach the windows below.
    layout->setTouchEnabled(false);
    layout->setBackGroundColorOpacity(0);
    return true;
}

bool AlertResult::post(int k, const char* text, int type) {
    kind = k;
    currencyType = type;
    if (contextText) contextText->setString(text ? text : "");
    // The previous showing faded these nodes out, so a toast that is shown again needs full
    // opacity back on each of them.
    textBg->setOpacity(255);
    if (sign) sign->setOpacity(255);
    if (signBg) signBg->setOpacity(255);
    if (contextText) contextText->setOpacity(255);
    if (sign && kind >= 0 && kind <= 2)
        sign->loadTexture(kKindIcons[kind], engine::ui::TextureResType::LOCAL);
    return true;
}

// Kind 0 wins over the currency: kind 0 with type 3 holds 0.8 s, kind 1 with type 3 holds 0.5 s,
// and kind 1 with type -1 holds 1.5 s.
float AlertResult::holdTime() const {
    if (kind == 0) return kHoldKind0;
    return currencyType >= 0 ? kHoldNeedBuy : kHoldMessage;
}

void AlertResult::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(textBg, this, &AlertResult::onEnterEnd);
}

void AlertResult::onEnterEnd() {
    layout->runAction(engine::Sequence::create(
        {engine::DelayTime::create(holdTime()), engine::CallFunc::create([this]() { onAllActionEnd(); })}));
}

void AlertResult::onAllActionEnd() {
    // The sign, its background and the text each run their own fade along with the plate's.
    textBg->runAction(engine::FadeOut::create(kFade));
    if (sign) sign->runAction(engine::FadeOut::create(kFade));
    if (signBg) signBg->runAction(engine::FadeOut::create(kFade));
    if (contextText) contextText->runAction(engine::FadeOut::create(kFade));
    // The fade, then a further wait with the plate gone, then the toast closes.
    layout->runAction(
        engine::Sequence::create({engine::DelayTime::create(kFade), engine::DelayTime::create(kAfterFade),
                                  engine::CallFunc::create([this]() { onFadeOutEnd(); })}));
}

void AlertResult::onFadeOutEnd() {
    WindowManager::GetSingleton()->close(WINDOW_ID);
}

// The pending steps call back into this window. Left running, a timer from this showing could
// close the next one early.
void AlertResult::onExit() {
    textBg->stopAllActions();
    layout->stopAllActions();
    if (sign) sign->stopAllActions();
    if (signBg) signBg->stopAllActions();
    if (contextText) contextText->stopAllActions();
    BaseWindow::onExit();
}

}  // namespace ui::window
