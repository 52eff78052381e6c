// The window-identifier table: one line per window class that exists.
#include "ui/WindowManager.h"
#include "ui/window/Alert.h"
#include "ui/window/AlertResult.h"
#include "ui/window/Battle.h"
#include "ui/window/CodeExchange.h"
#include "ui/window/LoginReward.h"
#include "ui/window/RewardBox.h"
#include "ui/window/SlotMachines.h"
#include "ui/window/Des.h"
#include "ui/window/DuiHua.h"
#include "ui/window/Guide.h"
#include "ui/window/PreBattleBuff.h"
#include "ui/window/Shop.h"

namespace _ui {

void WindowManager::fillCreators() {
    registerWindow<window::Alert>();
    registerWindow<window::AlertResult>();
    registerWindow<window::Battle>();
    registerWindow<window::LoginReward>();
    registerWindow<window::RewardBox>();
    registerWindow<window::SlotMachines>();
    registerWindow<window::CodeExchange>();
    registerWindow<window::PreBattleBuff>();
    registerWindow<window::Guide>();
    registerWindow<window::DuiHua>();
    registerWindow<window::Des>();
    registerWindow<window::Shop>();
}

}  // namespace _ui
