// What one save costs the frame, beside what it costs the save writer's thread. Played on
// the shipped data with a fresh profile.
//
// - BM_SaveOnTheMainThread/player: a coin earned (PlayerManager::setProp, which saves the
//   player file): the JSON sections, the property-list bytes and the hand-over. This is
//   all a save costs the frame; the aim is under 50 microseconds.
// - BM_SaveOnTheMainThread/tool: a tool thrown in battle (ToolManager::expendTool, then a
//   gift of it back, two saves of the tool file).
// - BM_SaveOnTheWriterThread: the crash-safe write of the player file's bytes (temp file,
//   fsync, link of the backup, rename, folder fsync), as the writer's thread runs it.
// - BM_SavePart_*: the main thread's part piece by piece (the JSON sections, the bytes).
// The counters show how many saves reached the disk and how many the writer coalesced.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "engine/platform/save_writer.h"
#include "profile_ground.h"
#include "progression/player_manager.h"
#include "progression/save_file.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"

namespace {

ProfileGround& ground() {
    static ProfileGround g("zavel_bench_save");
    return g;
}

engine::plist::Dict playerSections();

void writerCounters(benchmark::State& state, const engine::files::SaveWriter::Stats& before) {
    engine::files::SaveWriter::Stats after = engine::files::SaveWriter::shared().stats();
    state.counters["written"] = static_cast<double>(after.written - before.written);
    state.counters["coalesced"] = static_cast<double>(after.coalesced - before.coalesced);
}

void BM_SaveOnTheMainThread_player(benchmark::State& state) {
    ground();
    PlayerManager* player = Singleton<PlayerManager>::GetSingleton();
    engine::files::SaveWriter::Stats before = engine::files::SaveWriter::shared().stats();
    int coins = player->getProp(PlayerManager::kCoin);
    for (auto _ : state) player->setProp(PlayerManager::kCoin, ++coins);
    flushSaves();  // after the timed loop: not counted
    writerCounters(state, before);
}
BENCHMARK(BM_SaveOnTheMainThread_player)->Unit(benchmark::kMicrosecond);

void BM_SaveOnTheMainThread_tool(benchmark::State& state) {
    ground();
    ToolManager* tools = Singleton<ToolManager>::GetSingleton();
    if (tools->getToolList().empty()) {
        state.SkipWithError("the shipped defaults give no tool");
        return;
    }
    int id = tools->getToolList().front()->id;
    engine::files::SaveWriter::Stats before = engine::files::SaveWriter::shared().stats();
    for (auto _ : state) {
        tools->expendTool(id);                       // thrown: saves
        tools->addToolData(id, 1, 1, false, false);  // given back: saves
    }
    flushSaves();  // after the timed loop: not counted
    writerCounters(state, before);
    state.SetItemsProcessed(2 * state.iterations());  // saves
}
BENCHMARK(BM_SaveOnTheMainThread_tool)->Unit(benchmark::kMicrosecond);

void BM_SaveOnTheWriterThread(benchmark::State& state) {
    ground();
    std::string bytes = engine::plist::toXml(playerSections());
    std::string path = ground().folder + "data/bench_writer.dat";
    engine::files::SaveOptions options;
    options.isGood = engine::plist::isDictFile;
    for (auto _ : state) benchmark::DoNotOptimize(engine::files::saveFile(path, bytes, options).ok);
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_SaveOnTheWriterThread)->Unit(benchmark::kMicrosecond);

// The main thread's part, piece by piece: the five JSON sections of the player file, then
// their property-list bytes.
engine::plist::Dict playerSections() {
    PlayerManager* player = Singleton<PlayerManager>::GetSingleton();
    engine::plist::Dict dict;
    dict["player"] = player->writePlayerSection();
    dict["role"] = player->writeRoleSection();
    dict["ally"] = player->writeAllySection();
    dict["role_list"] = player->writeRoleListSection();
    dict["code"] = player->writeCodeSection();
    return dict;
}

void BM_SavePart_jsonSections(benchmark::State& state) {
    ground();
    for (auto _ : state) benchmark::DoNotOptimize(playerSections());
}
BENCHMARK(BM_SavePart_jsonSections)->Unit(benchmark::kMicrosecond);

void BM_SavePart_plistBytes(benchmark::State& state) {
    ground();
    engine::plist::Dict dict = playerSections();
    for (auto _ : state) benchmark::DoNotOptimize(engine::plist::toXml(dict));
    state.counters["bytes"] = static_cast<double>(engine::plist::toXml(dict).size());
}
BENCHMARK(BM_SavePart_plistBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
