// The window-identifier table: one line per window class that exists.
#include "ui/WindowManager.h"
#include "ui/window/Alert.h"
#include "ui/window/AlertResult.h"
#include "ui/window/About.h"
#include "ui/window/Battle.h"
#include "ui/window/Loading.h"
#include "ui/window/Login.h"
#include "ui/window/MainUI.h"
#include "ui/window/Video.h"

namespace _ui {

void WindowManager::fillCreators() {
    registerWindow<window::Alert>();
    registerWindow<window::AlertResult>();
    registerWindow<window::MainUI>();
    registerWindow<window::Loading>();
    registerWindow<window::Battle>();
    registerWindow<window::Login>();
    registerWindow<window::Video>();
    registerWindow<window::About>();
}

}  // namespace _ui
