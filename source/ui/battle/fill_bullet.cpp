/*
 * Shows the refill item of one kind, pauses the battle and hands the player's answer back through
 * a member function pointer called on the opener. post stores the opener, the pointer and the kind
 * and fills the widgets, while the button handlers are bound only when the entry animation has
 * ended. A tap records the choice and starts the closing animation, whose end runs onScaleEnd.
 * That method copies the answer out of the members, closes the window and then calls the opener.
 */
#include "ui/battle/fill_bullet.h"

#include <string>

#include "battle/battle_manager.h"
#include "core/common_config.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "progression/pve_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

constexpr int kSoundClick = 1003;
constexpr int kTagCancel = 0;
constexpr int kTagOk = 1;

}  // namespace

// Panel and both buttons are required, so the other methods use them unchecked. The two item boxes
// may be missing and are tested before use.
bool FillBullet::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = dynamic_cast<engine::ui::ImageView*>(layout->getChildByName("bg"));
    if (!panel) return false;
    cancelButton = engine::ui::findWidget(panel, "btn_cancle");
    okButton = engine::ui::findWidget(panel, "btn_ok");
    otherBox = engine::ui::findWidget<engine::ui::ImageView>(panel, "img_item_other");
    itemBox = engine::ui::findWidget<engine::ui::ImageView>(panel, "img_bullet_bg");
    // Without its buttons the popup could only be left by its background.
    if (!okButton || !cancelButton) return false;
    // The layout's own place for the cancel button is kept here, so that post can put it back at
    // each opening.
    cancelHome = cancelButton->getPosition();
    // One handler serves both buttons and tells them apart by these tags.
    okButton->setTag(kTagOk);
    cancelButton->setTag(kTagCancel);
    return true;
}

// The opener is stored without a retain, so it has to stay alive while the popup is open;
// onScaleEnd retains it just for the closing and the call.
bool FillBullet::post(int mode, int refillKind, int id, engine::Ref* opener, Private::SEL_CallFuncII answer) {
    (void)mode, (void)id;
    callback = answer;
    target = opener;
    kind = refillKind;
    okButton->setTouchEnabled(true);
    cancelButton->setTouchEnabled(true);
    if (otherBox) otherBox->setVisible(false);
    if (itemBox) {
        itemBox->setVisible(true);
        auto* num = engine::ui::findWidget<engine::ui::TextBMFont>(itemBox, "num");
        OtherToolData* item = PveManager::GetSingleton()->getOtherDataByType(kind);
        if (item) {
            if (num) num->setString(std::to_string(item->num));
            if (item->storeRow) {
                if (auto* name = engine::ui::findWidget<engine::ui::TextBMFont>(itemBox, "name"))
                    name->setString(CommonFunc::tableText(item->storeRow->Get("name").str()));
                if (auto* icon = engine::ui::findWidget<engine::ui::ImageView>(itemBox, "icon"))
                    icon->loadTexture(item->storeRow->Get("icon").str(), engine::ui::TextureResType::LOCAL);
            }
        } else if (num) {
            // With no item data for this kind the count is blanked, or the number of an earlier
            // opening would stay on show.
            num->setString("");
        }
    }
    okButton->setVisible(true);
    okButton->setTouchEnabled(true);
    cancelButton->setPosition(cancelHome);
    battle::BattleManager::GetSingleton()->pauseBattle(true);
    return true;
}

void FillBullet::onEnter() {
    BaseWindow::onEnter();
    panel->setOpacity(255);
    CommonFunc::onEnterAction(panel, this, &FillBullet::onEnterScaleEnd);
}

// Listeners are added this late so that a tap during the entry animation reaches no button
// handler.
void FillBullet::onEnterScaleEnd() {
    auto handler = [this](engine::Ref* sender, TouchEventType type) { onTouchBtn(sender, type); };
    okButton->addTouchEventListener(handler);
    cancelButton->addTouchEventListener(handler);
}

void FillBullet::onTouchBtn(engine::Ref* sender, TouchEventType type) {
    // Once the box is closing its answer stands: a second tap changes nothing.
    if (!CommonFunc::onTouchBtn(sender, type, kSoundClick) || isClosing()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getTag() == kTagCancel) choice = 0;
    if (node->getTag() == kTagOk) choice = 1;
    hideOnce([this]() { onScaleEnd(); });
}

// Leaving by the background sets no choice: the opener hears the 0 left by the initialiser or the
// last onExit, as with cancel. If OK was tapped first, its 1 stays.
void FillBullet::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (!CommonFunc::onTouchLayer(sender, type)) return;
    hideOnce([this]() { onScaleEnd(); });
}

void FillBullet::onScaleEnd() {
    // These copies come before the close because onExit nulls callback and target and zeroes
    // choice. After OK on kind 2 the opener still receives (1, 2).
    Private::SEL_CallFuncII answer = callback;
    engine::Ref* opener = target;
    const int chosen = choice;
    const int refillKind = kind;
    // The opener may reopen the popup from its answer: it must find it closed. It stays
    // alive until it has heard the answer.
    if (opener) opener->retain();
    WindowManager::GetSingleton()->close(WINDOW_ID);
    if (opener && answer) (opener->*answer)(chosen, refillKind);
    if (opener) opener->release();
}

void FillBullet::onExit() {
    okButton->addTouchEventListener(nullptr);
    cancelButton->addTouchEventListener(nullptr);
    layout->addTouchEventListener(nullptr);
    callback = nullptr;
    target = nullptr;
    // Back to 0 for the next opening, where a tap on the background would otherwise report this
    // answer again.
    choice = 0;
    BaseWindow::onExit();
}

}  // namespace ui::window
