// The desktop host: runs the game in a window, or headless for tests and CI.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/analytics/stats_client.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "datacheck.h"

namespace {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    int frames = -1;  // -1: until the game ends
    std::string dataDir;
    std::string analyticsLog;
};

void printUsage() {
    std::printf(
        "usage: zavel [options]\n"
        "  --help        show this help and exit\n"
        "  --version     show the version and exit\n"
        "  --headless    run without a window (time advances 1/60 s per frame)\n"
        "  --frames N    stop after N frames\n"
        "  --check-data [--assets DIR] [--check-assets]\n"
        "                check the game data under DIR/datas (default assert) and exit\n"
        "  --data-dir DIR        the writable folder for saves (default $XDG_DATA_HOME/zavel,\n"
        "                        else ~/.local/share/zavel)\n"
        "  --analytics-log FILE  append every analytics report to FILE as a JSON line\n");
}

// Parses a positive frame count; false on anything else.
bool parseCount(const char* text, int* out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

// 0 on success, else the exit code, with the message already printed.
int parseArgs(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0) {
            o->help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            o->version = true;
        } else if (std::strcmp(a, "--headless") == 0) {
            o->headless = true;
        } else if (std::strcmp(a, "--frames") == 0) {
            if (i + 1 >= argc || !parseCount(argv[i + 1], &o->frames)) {
                std::fprintf(stderr, "zavel: --frames needs a whole number of frames above 0 (see --help)\n");
                return 2;
            }
            ++i;
        } else if (std::strcmp(a, "--data-dir") == 0 || std::strcmp(a, "--analytics-log") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "zavel: %s needs a path (see --help)\n", a);
                return 2;
            }
            (std::strcmp(a, "--data-dir") == 0 ? o->dataDir : o->analyticsLog) = argv[++i];
        } else {
            std::fprintf(stderr, "zavel: unknown option '%s' (see --help)\n", a);
            return 2;
        }
    }
    return 0;
}

// Until the game is wired in: an empty scene.
class EmptyApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

// The writable folder (made when missing) and the analytics log; false with the
// message printed.
bool setUpFiles(const Options& o) {
    if (!o.dataDir.empty()) {
        std::string dir = o.dataDir;
        if (dir.front() != '/') {
            char cwd[PATH_MAX];
            if (!getcwd(cwd, sizeof cwd)) {
                std::fprintf(stderr, "zavel: cannot resolve --data-dir '%s'\n", o.dataDir.c_str());
                return false;
            }
            dir = std::string(cwd) + "/" + dir;
        }
        engine::files::setWritableFolder(dir);
    }
    std::string folder = engine::files::writableFolder();
    if (folder.empty() || !engine::files::makeDirs(folder)) {
        std::fprintf(stderr, "zavel: cannot use the data folder '%s' (set --data-dir)\n", folder.c_str());
        return false;
    }
    // Shipped data: "assert/" in the current folder, else the installed share/zavel/
    // next to bin/zavel.
    if (!engine::files::dirExists("assert")) {
        char exe[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            std::string bin(exe, static_cast<std::size_t>(n));
            std::string share = bin.substr(0, bin.rfind('/')) + "/../share/zavel/";
            if (engine::files::dirExists(share + "assert")) engine::files::setResourceBase(share);
        }
    }
    if (!o.analyticsLog.empty() && !analytics::StatsClient::setLogFile(o.analyticsLog)) {
        std::fprintf(stderr, "zavel: cannot open the analytics log '%s'\n", o.analyticsLog.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check-data") == 0) return DataCheck::runFromArgs(argc, argv);
    Options opts;
    if (int rc = parseArgs(argc, argv, &opts)) return rc;
    if (opts.help) {
        printUsage();
        return 0;
    }
    if (opts.version) {
        std::printf("zavel %s\n", ZAVEL_VERSION);
        return 0;
    }
    if (!setUpFiles(opts)) return 1;
    EmptyApp app;
    if (opts.headless) {
        // Without --frames a headless run would never end: default to one minute of frames.
        int frames = opts.frames > 0 ? opts.frames : 3600;
        return engine::headless::runApplication(app, frames);
    }
    std::fprintf(stderr, "zavel: no window backend in this build; run with --headless\n");
    return 1;
}
