#pragma once

// The movements the battle can play on each figure the tables make, named as playAni names
// them (Moveable::buildAniName). The data check holds every figure's descriptor to this list,
// and so does the test of the shipped figures: both walk the tables with this one function.

#include <string>
#include <vector>

class DataTable;

namespace battle {

// The tables a battle builds its figures from.
struct FigureTables {
    const DataTable& roles;
    const DataTable& weapons;
    const DataTable& avatars;
    const DataTable& monsters;
    const DataTable& skills;
};

// One avatar row and the movement names the battle can play on it, each once, in the order
// first met.
struct FigureMovements {
    int avatarId = 0;
    std::vector<std::string> names;
};

// The figures in the order first met, heroes first (the avatar of every role row), then the
// bodies of monster.txt in table order. An avatar id without its avatar row is left out.
// - A hero plays every movement with the id of every gun of weapon.txt ("zhihui" stays
//   bare); a runner's (move type 1) "run" also takes its variant 1 or 2.
// - A body is an enemy, an ally of type 1 or 2, or the saucer (4000); an enemy that throws
//   a tool in place of coming ("toolid") is none. It plays every movement; a runner plays
//   "run1" and "run2" for "run"; one that enrages ("hurt_change_percent" above 0) also plays
//   "idle_s", "run_s" and "atk_s" (a runner never); and for a multi-shot skill ("sptype" 2,
//   in "skill" or "skill_s") "atk" followed by each shot count its "call_pos" weights can
//   draw.
std::vector<FigureMovements> movementsPlayed(const FigureTables& tables);

}  // namespace battle
