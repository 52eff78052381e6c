// The progression side of the 10-second autosave and of the game's start: saving the
// player, gun and tool files when nothing changed (the usual case), when the player's coins
// changed, and loading all three on start-up. Played on the shipped data.
#include <benchmark/benchmark.h>

#include "profile_ground.h"
#include "progression/player_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"

namespace {

ProfileGround& ground() {
    static ProfileGround g("zavel_bench");
    return g;
}

void BM_AutosaveUnchanged(benchmark::State& state) {
    ground();
    for (auto _ : state) {
        Singleton<PlayerManager>::GetSingleton()->saveData();
        Singleton<WeaponManager>::GetSingleton()->saveData();
        Singleton<ToolManager>::GetSingleton()->saveData();
    }
}
BENCHMARK(BM_AutosaveUnchanged);

void BM_AutosavePlayerChanged(benchmark::State& state) {
    ground();
    int coins = 0;
    for (auto _ : state) {
        Singleton<PlayerManager>::GetSingleton()->setProp(1, ++coins);  // saves
        Singleton<WeaponManager>::GetSingleton()->saveData();
        Singleton<ToolManager>::GetSingleton()->saveData();
    }
}
BENCHMARK(BM_AutosavePlayerChanged)->Unit(benchmark::kMicrosecond);

void BM_LoadOnStart(benchmark::State& state) {
    ground();
    for (auto _ : state) {
        PlayerManager player;
        WeaponManager weapons;
        ToolManager tools;
        player.Init();
        weapons.Init();
        tools.Init();
        benchmark::DoNotOptimize(player.getProp(1));
    }
}
BENCHMARK(BM_LoadOnStart)->Unit(benchmark::kMicrosecond);

}  // namespace
