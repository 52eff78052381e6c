#pragma once

#include "battle/battle_config.h"
#include "progression/player_manager.h"

namespace battle {

// The owned ally of a kind (the rage ally, the stab trap) with its monster row; no row when the
// player owns none.
struct OwnedAlly {
    TableRow* row = nullptr;
    int level = 1;
};

inline OwnedAlly ownedAlly(int allyType) {
    OwnedAlly found;
    AllyData* ally = PlayerManager::GetSingleton()->getAllyByType(allyType);
    if (ally == nullptr) return found;
    found.row = ally->monsterRow ? ally->monsterRow : BattleConfig::config()->monsterTable.FindRowById(ally->id);
    found.level = ally->level;
    return found;
}

}  // namespace battle
