// Start-up of the whole game as the player sees it: a fresh `zavel` process run
// headless for one frame, from its start to the first window asked for, with
// every table parsed and the four save files read (or, on a fresh folder,
// written). The host reports the inside figure in its log ("start-up: N ms");
// the benchmark's own time is the whole process, exit included. Aim: under 150 ms.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string hostPath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::filesystem::path self(std::string(buf, static_cast<size_t>(n)));
    return (self.parent_path().parent_path() / "host" / "zavel").string();
}

// Runs the host for one frame; the "start-up: N ms" it logs, or -1.
double runOnce(const std::string& host, const std::string& dataDir) {
    std::string cmd = "'" + host + "' --headless --frames 1 --data-dir '" + dataDir + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int st = pclose(p);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return -1;
    size_t at = out.find("start-up: ");
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 10);
}

void startup(benchmark::State& state, bool freshFolder) {
    std::string host = hostPath();
    if (host.empty() || !std::filesystem::exists(host)) {
        state.SkipWithError("the host is not built next to the benchmarks");
        return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "zavel_bench_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string data = tmpl + "/d";
    if (!freshFolder) runOnce(host, data);  // saves in place, as on every start after the first
    double inside = 0;
    long runs = 0;
    for (auto _ : state) {
        if (freshFolder) {
            state.PauseTiming();
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            state.ResumeTiming();
        }
        double ms = runOnce(host, data);
        if (ms < 0) {
            state.SkipWithError("the host did not start cleanly");
            break;
        }
        inside += ms;
        ++runs;
    }
    if (runs > 0) state.counters["first_window_ms"] = inside / static_cast<double>(runs);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}

void BM_StartupWithSaves(benchmark::State& state) {
    startup(state, false);
}
void BM_StartupFreshFolder(benchmark::State& state) {
    startup(state, true);
}

BENCHMARK(BM_StartupWithSaves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupFreshFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
