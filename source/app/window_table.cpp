// The window-identifier table: one line per window class that exists. It lives with the
// app, above every window folder, so the window framework includes none of them.
#include "ui/battle/battle_over.h"
#include "ui/battle/battle_result.h"
#include "ui/battle/fill_bullet.h"
#include "ui/battle/pause.h"
#include "ui/battle/revive_offer.h"
#include "ui/common/alert.h"
#include "ui/common/alert_result.h"
#include "ui/common/window_manager.h"
#include "ui/hud/battle.h"
#include "ui/menus/about.h"
#include "ui/menus/loading.h"
#include "ui/menus/login.h"
#include "ui/menus/main_ui.h"
#include "ui/menus/video.h"
#include "ui/meta/code_exchange.h"
#include "ui/meta/login_reward.h"
#include "ui/meta/reward_box.h"
#include "ui/meta/slot_machines.h"
#include "ui/overlays/description.h"
#include "ui/overlays/dialogue.h"
#include "ui/overlays/guide.h"
#include "ui/overlays/pre_battle_buff.h"
#include "ui/shop/buy_success.h"
#include "ui/shop/pack_offer.h"
#include "ui/shop/shop.h"

namespace ui {

// Enters the window classes with WindowManager one by one, by type alone. No name, path or
// argument is passed, so whatever registerWindow needs has to come from the class itself. Each
// type must be complete here, which is why every window's header is included above. A new window
// therefore takes two edits: its header and its line in this function. Nothing in this function
// notices a class whose line was forgotten, since the code still compiles without it.
void WindowManager::fillCreators() {
    // Each line names a different class; keep it so when adding one, because a repeated line would
    // run the registration of the same class twice.
    registerWindow<window::Login>();
    registerWindow<window::MainUI>();
    registerWindow<window::Loading>();
    registerWindow<window::Battle>();
    registerWindow<window::Alert>();
    registerWindow<window::AlertResult>();
    registerWindow<window::BattleResult>();
    registerWindow<window::Shop>();
    registerWindow<window::ReviveOffer>();
    registerWindow<window::LoginReward>();
    registerWindow<window::RewardBox>();
    registerWindow<window::PreBattleBuff>();
    registerWindow<window::Guide>();
    registerWindow<window::Dialogue>();
    registerWindow<window::BattleOver>();
    registerWindow<window::SlotMachines>();
    registerWindow<window::Description>();
    registerWindow<window::Pause>();
    registerWindow<window::FillBullet>();
    registerWindow<window::Video>();
    registerWindow<window::CodeExchange>();
    registerWindow<window::PackOffer>();
    registerWindow<window::BuySuccess>();
    registerWindow<window::About>();
}

}  // namespace ui
