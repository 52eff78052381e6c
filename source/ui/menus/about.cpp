/*
 * Fills the panel's heading and body from the configured messages in init, and leaves both the
 * pop-in and the touch test to CommonFunc.
 */
#include "ui/menus/about.h"

#include "core/common_config.h"
#include "engine/ui/text.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

bool About::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    bg = engine::ui::findWidget(layout, "img_bg");
    // onEnter animates bg without checking it, so a layout lacking it has to fail here; a missing
    // text widget merely leaves that text unset.
    if (!bg) return false;
    CommonConfig* config = CommonConfig::GetSingleton();
    if (auto* heading = engine::ui::findWidget<engine::ui::Text>(bg, "txt_title"))
        heading->setString(config->getMsgString("ui_about_title"));
    if (auto* body = engine::ui::findWidget<engine::ui::Text>(bg, "txt_about"))
        body->setString(config->getMsgString("ui_about"));
    return true;
}

void About::onEnter() {
    BaseWindow::onEnter();
    CommonFunc::onEnterAction(bg, this, &About::onEnterEnd);
}

void About::onExit() {
    BaseWindow::onExit();
}

void About::onTouchRoot(engine::Ref* sender, TouchEventType type) {
    if (CommonFunc::onTouchLayer(sender, type)) WindowManager::GetSingleton()->close(WINDOW_ID);
}

}  // namespace ui::window
