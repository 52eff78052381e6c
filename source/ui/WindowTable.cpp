// The window-identifier table: one line per window class that exists.
#include "ui/WindowManager.h"
#include "ui/window/About.h"
#include "ui/window/Alert.h"
#include "ui/window/AlertResult.h"
#include "ui/window/Battle.h"
#include "ui/window/BattleOver.h"
#include "ui/window/BattleResult.h"
#include "ui/window/BuySuccess.h"
#include "ui/window/CodeExchange.h"
#include "ui/window/Des.h"
#include "ui/window/DuiHua.h"
#include "ui/window/FillBullet.h"
#include "ui/window/FristRecharge.h"
#include "ui/window/Guide.h"
#include "ui/window/Loading.h"
#include "ui/window/Login.h"
#include "ui/window/LoginReward.h"
#include "ui/window/MainUI.h"
#include "ui/window/Pause.h"
#include "ui/window/PreBattleBuff.h"
#include "ui/window/Reborn.h"
#include "ui/window/RewardBox.h"
#include "ui/window/Shop.h"
#include "ui/window/SlotMachines.h"
#include "ui/window/Video.h"

namespace _ui {

// Gives the window manager its 24 window classes, one registerWindow call each. The class is the
// template argument and no value is passed, so whatever tells one window from another has to come
// from the class itself. A new window takes two lines here: its header among the includes, because
// the class is named below, and its call. BattleOver and BattleResult belong together, since the
// banner opens the result screen by its identifier. No call returns anything that is looked at, so
// a failed registration would not show here.
void WindowManager::fillCreators() {
    registerWindow<window::Login>();
    registerWindow<window::MainUI>();
    registerWindow<window::Loading>();
    registerWindow<window::Battle>();
    registerWindow<window::Alert>();
    registerWindow<window::AlertResult>();
    registerWindow<window::BattleResult>();
    registerWindow<window::Shop>();
    registerWindow<window::Reborn>();
    registerWindow<window::LoginReward>();
    registerWindow<window::RewardBox>();
    registerWindow<window::PreBattleBuff>();
    registerWindow<window::Guide>();
    registerWindow<window::DuiHua>();
    registerWindow<window::BattleOver>();
    registerWindow<window::SlotMachines>();
    registerWindow<window::Des>();
    registerWindow<window::Pause>();
    registerWindow<window::FillBullet>();
    registerWindow<window::Video>();
    registerWindow<window::CodeExchange>();
    registerWindow<window::FristRecharge>();
    registerWindow<window::BuySuccess>();
    registerWindow<window::About>();
}

}  // namespace _ui
