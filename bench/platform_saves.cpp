// The cost of one save file: the compact JSON of its sections, the property-list
// text, the crash-safe write (with fsync) and reading it back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"

namespace {

// A gun file with n guns, as the gun manager writes it.
engine::plist::Dict gunSave(int n) {
    // Made an array from the start, so that n = 0 writes an empty list and not null.
    Json::Value list(Json::arrayValue);
    for (int i = 1; i <= n; ++i) {
        Json::Value g;
        g["id"] = i;
        g["level"] = 3;
        g["amm"] = 120;
        g["clip"] = 0;
        g["realAmm"] = 0;
        g["isuse"] = i <= 2 ? 1 : 0;
        g["isNewUnlock"] = 0;
        list.append(g);
    }
    // The list goes in as one string under a single key: JSON text inside the property list, which
    // BM_ParseSection takes out again.
    return {{"weapons", engine::json::writeCompact(list)}};
}

// mkdtemp overwrites the six X's in place, so the template has to be a writable string. The path
// comes back with a slash at its end because the callers append the file name directly.
std::string benchFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zavel_bench_XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    return made ? std::string(made) + "/" : std::string("./");
}

void BM_CompactJson(benchmark::State& state) {
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < state.range(0); ++i) {
        Json::Value g;
        g["id"] = i;
        g["level"] = 3;
        g["amm"] = 120;
        list.append(g);
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::json::writeCompact(list));
}
BENCHMARK(BM_CompactJson)->Arg(10)->Arg(100);

void BM_ParseSection(benchmark::State& state) {
    // The text is copied out of the temporary dictionary, which is gone after this line.
    std::string text = gunSave(static_cast<int>(state.range(0)))["weapons"];
    for (auto _ : state) {
        Json::Value v;
        benchmark::DoNotOptimize(engine::json::parse(text, &v));
    }
}
BENCHMARK(BM_ParseSection)->Arg(10)->Arg(100);

void BM_WriteDict(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    std::string dir = benchFolder();
    std::string path = dir + "data_weapon_0.dat";
    engine::plist::Dict dict = gunSave(20);
    // From the second pass on the file is already there, so the timing is mostly that of replacing
    // one.
    for (auto _ : state) benchmark::DoNotOptimize(engine::plist::writeDict(dict, path).ok);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteDict)->Unit(benchmark::kMicrosecond);

void BM_ReadDict(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    std::string dir = benchFolder();
    std::string path = dir + "data_weapon_0.dat";
    // Written once before the loop, so only the reads are timed.
    engine::plist::writeDict(gunSave(20), path);
    for (auto _ : state) benchmark::DoNotOptimize(engine::plist::readDict(path));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadDict)->Unit(benchmark::kMicrosecond);

}  // namespace
