// The window-identifier table: one line per window class that exists.
#include "ui/WindowManager.h"
#include "ui/window/Alert.h"
#include "ui/window/AlertResult.h"
#include "ui/window/Des.h"
#include "ui/window/DuiHua.h"
#include "ui/window/Guide.h"
#include "ui/window/PreBattleBuff.h"

namespace _ui {

void WindowManager::fillCreators() {
    registerWindow<window::Alert>();
    registerWindow<window::AlertResult>();
    registerWindow<window::PreBattleBuff>();
    registerWindow<window::Guide>();
    registerWindow<window::DuiHua>();
    registerWindow<window::Des>();
}

}  // namespace _ui
