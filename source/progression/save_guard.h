#pragma once

#include "core/singleton.h"

// Keeps a run whose game data did not load completely from writing its saves: without
// the INI and the tables the save files are matched against, the managers cannot match
// the player's guns, tools and allies to their rows, and saving would drop them from the
// files. The other files (messages, sounds, art) leave the saves alone.
class SaveGuard : public Singleton<SaveGuard> {
public:
    // After the configuration has loaded: holds every save of this run (holdSaves) when
    // the data the saves depend on is incomplete, else lets them through.
    void holdUnlessDataComplete();
    // When this run saves nothing, tells the player so on screen, once: a toast with the
    // message "ui_nosave". The main scene calls it once the first window is open.
    void tellIfNotSaving();

private:
    bool noSaveTold = false;
};
