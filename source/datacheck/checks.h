#pragma once

// The checks of each domain, run in this order by DataCheck::run (later checks lean on what
// earlier ones gathered: the message keys, the assets). Each domain has its file:
// settings.cpp (gameconfig.ini, messages, sounds, effects), units.cpp (figures, roles,
// skills, monsters, allies and boats, bone changes), items.cpp (buffs, bullets, guns,
// tools), levels.cpp (levels, waves, dialogues, boss boxes), guide_store.cpp (the tutorial,
// the store, the sign-in, gift codes) and assets.cpp (the files cells name, attack
// animations).

#include "datacheck/check_run.h"

namespace datacheck {

// settings.cpp
void checkMessages(CheckRun& run);
void checkIni(CheckRun& run);
void checkSounds(CheckRun& run);
void checkEffects(CheckRun& run);

// units.cpp
void checkAvatars(CheckRun& run);
void checkRoles(CheckRun& run);
void checkSkills(CheckRun& run);
void checkMonsters(CheckRun& run);
void checkChanges(CheckRun& run);

// items.cpp
void checkBuffs(CheckRun& run);
void checkBullets(CheckRun& run);
void checkWeapons(CheckRun& run);
void checkTools(CheckRun& run);

// levels.cpp
void checkLevels(CheckRun& run);
void checkBossRewards(CheckRun& run);

// guide_store.cpp
void checkGuide(CheckRun& run);
void checkStore(CheckRun& run);
void checkLoginRewards(CheckRun& run);
void checkCodes(CheckRun& run);

// assets.cpp: the portraits and icons are gathered with the others; the files are
// looked at only when assets are checked.
void gatherIcons(CheckRun& run);
void checkAssetPaths(CheckRun& run);
void checkAttackAnimations(CheckRun& run);
void checkFigureMovements(CheckRun& run);

}  // namespace datacheck
