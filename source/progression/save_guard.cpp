#include "progression/save_guard.h"

#include <string>

#include "core/common_config.h"
#include "progression/save_file.h"
#include "ui_port.h"

namespace {

// What the player is told when the run saves nothing and msg.txt has no "ui_nosave" row
// (msg.txt itself may be what is broken).
constexpr const char* kNoSaveText =
    "The game data is incomplete: your progress will not be saved this time.\nReinstall the game to fix it.";
// The toast's warning sign.
constexpr int kWarningToast = 2;

}  // namespace

void SaveGuard::holdUnlessDataComplete() {
    std::string incomplete = CommonConfig::GetSingleton()->incompleteSaveData();
    if (incomplete.empty())
        holdSaves("");
    else
        holdSaves("the game data the saves depend on did not load completely: " + incomplete +
                  "; see the data file lines above");
}

void SaveGuard::tellIfNotSaving() {
    if (noSaveTold || !savesHeld()) return;
    noSaveTold = true;
    std::string text = CommonConfig::GetSingleton()->getMsgString("ui_nosave");
    UiPort::alert(kWarningToast, text.empty() ? std::string(kNoSaveText) : text);
}
