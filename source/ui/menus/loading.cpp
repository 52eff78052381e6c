/*
 * Turns progress events into movement of a rolling bar, then swaps this screen for the battle.
 * post resets the bar and picks a tip, onEnter subscribes to progress, and onLoadingUpdate moves
 * the bar's target until the last step arms barCallback, which makes the swap. The subscription is
 * dropped in onExit. The bar and the panel are used unchecked after init, so init has to succeed
 * first.
 */
#include "ui/menus/loading.h"

#include "battle/battle_manager.h"
#include "core/base_function.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/ui/text.h"
#include "ui/common/window_manager.h"
#include "widgets/rolling_bar.h"

namespace ui::window {

bool Loading::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    panel = engine::ui::findWidget(layout, "img_loadingBg");
    if (!panel) return false;
    if (Widget* label = engine::ui::findWidget(panel, "txt_percent")) label->setVisible(false);
    bar = RollingBar::createInPlaceOf(panel, kBarTexture, 10);
    if (!bar) return false;

    girl = engine::ui::findWidget(panel, "girl");
    if (girl) tip = engine::ui::findWidget<engine::ui::Text>(girl, "txt");
    if (tip) {
        // A tip of one or two lines sits in the middle of its board, not against its top edge.
        tip->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
        tip->setTextVerticalAlignment(engine::ui::TextVAlignment::CENTER);
    }
    effect = engine::ui::findWidget(layout, "img_effect");
    return true;
}

bool Loading::post(int type, int openFlag, int levelId) {
    loadingType = type;
    flag = openFlag;
    level = levelId;
    percent = 0;
    // The callback goes before the bar is touched, so one armed by an earlier load cannot run
    // while the bar is set back to 0.
    bar->setCallback({});
    bar->stopRoll();
    bar->setPercent(0, false);
    layout->setBackGroundColorOpacity(200);

    CommonConfig* config = CommonConfig::GetSingleton();
    bar->setTickTime(kRollStep);
    // A step below 1 would never reach 100 and the battle would never open.
    rollDelta = static_cast<int>(config->ini["loading_wait"]);
    if (rollDelta < 1) rollDelta = 1;
    bar->setDeltaPercent(rollDelta);
    if (girl) girl->setVisible(true);

    IdNum range;
    CellParser::readStringData(static_cast<const char*>(config->ini["pve_start_help"]), range);
    // Level 1 takes the first number of the setting; other levels draw one using both numbers as
    // bounds. A draw of 5 looks up "ui_help5".
    int n = level == 1 ? range.id : BaseFunction::Random(range.id, range.num);
    if (tip) tip->setString(config->getMsgString("ui_help" + std::to_string(n)));
    return true;
}

void Loading::onEnter() {
    CallbackItem* item = CallBackItemMaker(this, &Loading::onLoadingUpdate);
    // The item is released here only when the dispatcher does not accept it.
    if (item && !EventsDispatcher::GetSingleton()->RegisterEventProc(GameEvent::LoadingProgress, item))
        ReleaseCallBackItem(item);
    layout->setTouchEnabled(true);  // nothing beneath hears a tap
    panel->setVisible(true);
    if (effect) effect->setVisible(false);
    BaseWindow::onEnter();
}

void Loading::onExit() {
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    bar->setCallback({});
    BaseWindow::onExit();
}

void Loading::onLoadingUpdate(int type, int last, int index, const std::string& text) {
    (void)text;
    if (type != loadingType) return;
    // Keeps the divisor below positive: a last index of -1 would divide by zero.
    if (last + 1 <= 0) return;
    // With last = 9, index 4 gives 400 / 10 = 40 and index 9 gives only 90, which is why the last
    // step sets 100 itself.
    percent = index * 100 / (last + 1);
    bar->setPercent(percent, true);
    if (index == last) {
        bar->setPercent(100, true);
        bar->setCallback([this](int value) { barCallback(value); });
    }
}

void Loading::barCallback(int value) {
    // Values short of 100 are ignored, so the swap waits until the bar itself reports 100.
    if (value < 100) return;
    WindowManager* windows = WindowManager::GetSingleton();
    windows->close(WINDOW_ID);
    if (!windows->open(WindowId::Battle, level)) {
        engine::logf(engine::LogLevel::Warning, "loading: the battle screen (window %d) did not open for level %d",
                     WindowId::Battle, level);
        return;
    }
    engine::logf(engine::LogLevel::Info, "loading: level %d is loaded, the battle screen opens", level);
    // Reached only once the battle screen has opened, so the slot machine is opened after it.
    if (battle::BattleManager::GetSingleton()->isRandBattle()) windows->open(WindowId::SlotMachines);
}

}  // namespace ui::window
