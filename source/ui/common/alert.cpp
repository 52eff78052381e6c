/*
 * Runs the confirm box from its question to its answer. post stores the opener and its callback,
 * and the buttons start to listen once the pop-in ends. A tap on a button records the choice in
 * confirmed, a release on the root leaves it as it is, and both go through hideOnce to onScaleEnd.
 * There the box closes first and the opener hears the answer afterwards. onExit clears the answer,
 * the opener and the callback for the next showing.
 */
#include "ui/common/alert.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

bool Alert::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = dynamic_cast<Widget*>(layout->getChildByName("bg"));
    if (!panel) return false;
    titleText = engine::ui::findWidget<engine::ui::Text>(panel, "txt_1");
    messageText = engine::ui::findWidget<engine::ui::Text>(panel, "txt_2");
    cancelButton = engine::ui::findWidget<engine::ui::Button>(panel, "btn_cancle");
    okButton = engine::ui::findWidget<engine::ui::Button>(panel, "btn_ok");
    // Without its buttons the box could never answer: refuse to be built.
    if (!okButton || !cancelButton) return false;
    // onTouchBtn tells the buttons apart by these tags alone: 1 is OK, 0 is cancel.
    okButton->setTag(1);
    cancelButton->setTag(0);
    if (titleText) titleText->setColor(engine::Color3B::BLACK);
    if (messageText) messageText->setColor(engine::Color3B::BLACK);
    return true;
}

bool Alert::post(const char* title, const char* text, engine::Ref* opener, Private::SEL_CallFuncB answer) {
    callback = answer;
    target = opener;
    if (titleText) titleText->setString(title ? title : "");
    if (messageText) messageText->setString(text ? text : "");
    okButton->setTouchEnabled(true);
    cancelButton->setTouchEnabled(true);
    return true;
}

void Alert::onEnter() {
    BaseWindow::onEnter();
    panel->setOpacity(255);
    CommonFunc::onEnterAction(panel, this, &Alert::onEnterScaleEnd);
}

// Runs as the callback of the pop-in started in onEnter, so a button tap during those 0.32 s does
// nothing.
void Alert::onEnterScaleEnd() {
    auto handler = [this](engine::Ref* sender, TouchEventType type) { onTouchBtn(sender, type); };
    okButton->addTouchEventListener(handler);
    cancelButton->addTouchEventListener(handler);
}

void Alert::onTouchBtn(engine::Ref* sender, TouchEventType type) {
    // Once the box is closing its answer stands: a second tap changes nothing.
    if (!CommonFunc::onTouchBtn(sender, type, 1003) || isClosing()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getTag() == 0) confirmed = 0;
    if (node->getTag() == 1) confirmed = 1;
    hideOnce([this]() { onScaleEnd(); });
}

// confirmed is still 0 unless a button was tapped first, so a release here answers false. After a
// button tap hideOnce refuses the second shrink and the recorded choice stands.
void Alert::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchLayer(sender, type)) return;
    hideOnce([this]() { onScaleEnd(); });
}

void Alert::onScaleEnd() {
    // onExit resets these three fields when the box leaves the scene, so they are copied before
    // close and only the copies are used after it.
    Private::SEL_CallFuncB answer = callback;
    engine::Ref* opener = target;
    const bool sure = confirmed != 0;
    // The opener's answer may reopen the box: it must find it closed. Keep the
    // opener alive until it has heard the answer.
    if (opener) opener->retain();
    WindowManager::GetSingleton()->close(WINDOW_ID);
    if (opener && answer) (opener->*answer)(sure);
    if (opener) opener->release();
}

void Alert::onExit() {
    okButton->addTouchEventListener(nullptr);
    cancelButton->addTouchEventListener(nullptr);
    layout->addTouchEventListener(nullptr);
    confirmed = 0;
    target = nullptr;
    callback = nullptr;
    BaseWindow::onExit();
}

}  // namespace ui::window
