// The data check on long tables: the shipped data with guide.txt replaced by a generated
// tutorial chain of 4,000 and 40,000 steps, and (under --check-assets) with chat_role.txt
// replaced by as many speakers, each naming a portrait. A check that grows linearly takes
// about ten times as long for the longer table. Every generated set checks clean, so the
// figures are those of the check, not of its reports.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "datacheck/data_check.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShipped = fs::path(ZAVEL_SOURCE_DIR) / "assert";

// A copy of the shipped asset folder below the temporary folder, removed at the end.
class DataFolder {
public:
    explicit DataFolder(const std::string& name)
        : root_(fs::temp_directory_path() / ("zavel_bench_" + name + "_" + std::to_string(::getpid()))) {
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::copy(kShipped, root_, fs::copy_options::recursive);
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    std::string root() const { return root_.string(); }
    void write(const std::string& table, const std::string& text) const {
        std::ofstream(root_ / "datas" / table, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path root_;
};

// The tutorial as one chain of steps 1 -> 2 -> ... -> rows, every step restarting at itself.
std::string guideTable(int rows) {
    std::string t = "guide table: generated steps\n";
    t += "id\ttype\tnext\tbindwin\tbindbtn\tvalue\tcond\tstartid\taddid\tgirlpos\tgirldir\ttxt\n";
    for (int k = 1; k <= rows; ++k) {
        std::string id = std::to_string(k);
        t += id + "\t" + std::to_string(k % 5 + 1) + "\t" + (k < rows ? std::to_string(k + 1) : "0") +
             "\t12\t0\t0\t0\t" + id + "\t0\t0_0\t3\tStep " + id + "\n";
    }
    return t;
}

// Speakers 1..rows, each with one of the shipped portraits.
std::string speakerTable(int rows) {
    const char* const portraits[] = {"icon/chat/mira.png", "icon/chat/oldsalt.png", "icon/chat/warlord.png",
                                     "icon/chat/crab.png", "icon/chat/overlord.png"};
    std::string t = "chat_role table: generated speakers\nid\tname\ticonpath\n";
    for (int k = 1; k <= rows; ++k)
        t += std::to_string(k) + "\tSpeaker " + std::to_string(k) + "\t" + portraits[k % 5] + "\n";
    return t;
}

// One folder per table and size, made before the first run and kept for the others.
const DataFolder& folder(const std::string& table, int rows) {
    static std::map<std::string, std::unique_ptr<DataFolder>> made;
    std::string key = table + "_" + std::to_string(rows);
    std::unique_ptr<DataFolder>& f = made[key];
    if (!f) {
        f = std::make_unique<DataFolder>("datacheck_" + key);
        f->write(table, table == "guide.txt" ? guideTable(rows) : speakerTable(rows));
    }
    return *f;
}

void runCheck(benchmark::State& state, const std::string& table, bool assets) {
    int rows = static_cast<int>(state.range(0));
    DataCheckOptions options;
    options.assetsDir = folder(table, rows).root();
    options.checkAssets = assets;
    std::vector<DataProblem> problems = DataCheck::run(options);
    if (!problems.empty()) {
        state.SkipWithError(
            (problems.front().text() + " (and " + std::to_string(problems.size() - 1) + " more)").c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(DataCheck::run(options));
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = rows;
}

// The shipped data as it stands: the part of every figure below that is not the long table.
void BM_CheckShippedData(benchmark::State& state) {
    DataCheckOptions options;
    options.assetsDir = kShipped.string();
    options.checkAssets = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(DataCheck::run(options));
}
BENCHMARK(BM_CheckShippedData)->ArgName("assets")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckDataLongGuide(benchmark::State& state) {
    runCheck(state, "guide.txt", false);
}
BENCHMARK(BM_CheckDataLongGuide)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_CheckAssetsLongGuide(benchmark::State& state) {
    runCheck(state, "guide.txt", true);
}
BENCHMARK(BM_CheckAssetsLongGuide)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_CheckAssetsLongSpeakerTable(benchmark::State& state) {
    runCheck(state, "chat_role.txt", true);
}
BENCHMARK(BM_CheckAssetsLongSpeakerTable)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
