// Row lookups in a table (linear scans by design).
#include <benchmark/benchmark.h>

#include <string>

#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/platform/files.h"

namespace {

// Built once, by the lambda on the first call, and never freed, so the benchmarks that use it
// share one table and building it is not timed if it was fetched before the loop.
DataTable& table500() {
    static DataTable* t = [] {
        std::string text = "monsters\nid\tname\thp\tatk\tspeed\tdrop\tskill\tavatar\n";
        for (int i = 1; i <= 500; ++i) {
            std::string id = std::to_string(i);
            text += id + "\tmonster" + id + "\t100|4_10;5_20\t12\t3.5\t1_2_3|4_5_6\t7\t" + id + "\n";
        }
        DataTable* made = new DataTable();
        made->Open(text, true);
        return made;
    }();
    return *t;
}

void BM_FindRowById(benchmark::State& state) {
    DataTable& t = table500();
    int id = (int)state.range(0);
    for (auto _ : state) benchmark::DoNotOptimize(t.FindRowById(id));
}
// The table holds ids 1 to 500, so these are the first row, the middle, the last, and with 501 a
// miss.
BENCHMARK(BM_FindRowById)->Arg(1)->Arg(250)->Arg(500)->Arg(501);

void BM_CellByColumnName(benchmark::State& state) {
    // The row is fetched outside the loop, so only reading the cell is timed; avatar is the last
    // of the eight columns.
    TableRow* row = table500().FindRowById(250);
    for (auto _ : state) benchmark::DoNotOptimize((int)row->Get("avatar"));
}
BENCHMARK(BM_CellByColumnName);

// The whole start-up read of the shipped data: the INI file and the 22 tables.
void BM_LoadConfigShippedData(benchmark::State& state) {
    engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    for (auto _ : state) {
        // A new config for each pass, so no pass finds data loaded by the one before.
        CommonConfig config;
        benchmark::DoNotOptimize(config.LoadConfig());
    }
}
BENCHMARK(BM_LoadConfigShippedData)->Unit(benchmark::kMillisecond);

}  // namespace
