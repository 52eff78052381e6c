// The progression side of the 10-second autosave and of the game's start: saving the
// player, gun and tool files when nothing changed (the usual case), when the player's coins
// changed, and loading all three on start-up. Played on the shipped data.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/commonconfig.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "playermgr.h"
#include "toolmgr.h"
#include "weaponmgr.h"

namespace {

struct Ground {
    Ground() {
        engine::setLogSink([](engine::LogLevel, std::string_view) {});
        std::string tmpl = (std::filesystem::temp_directory_path() / "zavel_bench_XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        folder = made ? std::string(made) + "/" : std::string("./");
        engine::files::setWritableFolder(folder);
        engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        CSingleton<CCommonConfig>::GetSingleton()->LoadConfig();
        CSingleton<CPlayerManager>::GetSingleton()->Init();
        CSingleton<CWeaponManager>::GetSingleton()->Init();
        CSingleton<CToolManager>::GetSingleton()->Init();
    }
    ~Ground() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};

Ground& ground() {
    static Ground g;
    return g;
}

void BM_AutosaveUnchanged(benchmark::State& state) {
    ground();
    for (auto _ : state) {
        CSingleton<CPlayerManager>::GetSingleton()->saveData();
        CSingleton<CWeaponManager>::GetSingleton()->saveData();
        CSingleton<CToolManager>::GetSingleton()->saveData();
    }
}
BENCHMARK(BM_AutosaveUnchanged);

void BM_AutosavePlayerChanged(benchmark::State& state) {
    ground();
    int coins = 0;
    for (auto _ : state) {
        CSingleton<CPlayerManager>::GetSingleton()->setProp(1, ++coins);  // saves
        CSingleton<CWeaponManager>::GetSingleton()->saveData();
        CSingleton<CToolManager>::GetSingleton()->saveData();
    }
}
BENCHMARK(BM_AutosavePlayerChanged)->Unit(benchmark::kMicrosecond);

void BM_LoadOnStart(benchmark::State& state) {
    ground();
    for (auto _ : state) {
        CPlayerManager player;
        CWeaponManager weapons;
        CToolManager tools;
        player.Init();
        weapons.Init();
        tools.Init();
        benchmark::DoNotOptimize(player.getProp(1));
    }
}
BENCHMARK(BM_LoadOnStart)->Unit(benchmark::kMicrosecond);

}  // namespace
