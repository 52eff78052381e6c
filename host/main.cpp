// The desktop host: runs the game in a window, or headless for tests and CI.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/scene.h"
#include "datacheck.h"

namespace {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    int frames = -1;  // -1: until the game ends
};

void printUsage() {
    std::printf(
        "usage: zavel [options]\n"
        "  --help        show this help and exit\n"
        "  --version     show the version and exit\n"
        "  --headless    run without a window (time advances 1/60 s per frame)\n"
        "  --frames N    stop after N frames\n"
        "  --check-data [--assets DIR] [--check-assets]\n"
        "                check the game data under DIR/datas (default assert) and exit\n");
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
    EmptyApp app;
    if (opts.headless) {
        // Without --frames a headless run would never end: default to one minute of frames.
        int frames = opts.frames > 0 ? opts.frames : 3600;
        return engine::headless::runApplication(app, frames);
    }
    std::fprintf(stderr, "zavel: no window backend in this build; run with --headless\n");
    return 1;
}
