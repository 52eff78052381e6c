// The window-identifier table: one line per window class that exists.
#include "ui/WindowManager.h"
#include "ui/window/Alert.h"
#include "ui/window/AlertResult.h"
#include "ui/window/Shop.h"

namespace _ui {

void WindowManager::fillCreators() {
    registerWindow<window::Alert>();
    registerWindow<window::AlertResult>();
    registerWindow<window::Shop>();
}

}  // namespace _ui
