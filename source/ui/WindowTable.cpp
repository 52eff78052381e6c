// The window-identifier table: one line per window class that exists.
#include "ui/WindowManager.h"
#include "ui/window/Alert.h"
#include "ui/window/AlertResult.h"
#include "ui/window/Shop.h"
#include "ui/window/Battle.h"
#include "ui/window/CodeExchange.h"
#include "ui/window/LoginReward.h"
#include "ui/window/RewardBox.h"
#include "ui/window/SlotMachines.h"
#include "ui/window/FristRecharge.h"
#include "ui/window/BuySuccess.h"

namespace _ui {

void WindowManager::fillCreators() {
    registerWindow<window::Alert>();
    registerWindow<window::AlertResult>();
    registerWindow<window::Shop>();
    registerWindow<window::Battle>();
    registerWindow<window::LoginReward>();
    registerWindow<window::RewardBox>();
    registerWindow<window::SlotMachines>();
    registerWindow<window::CodeExchange>();
    registerWindow<window::FristRecharge>();
    registerWindow<window::BuySuccess>();
}

}  // namespace _ui
