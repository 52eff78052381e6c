// playthrough: plays the game from a fresh (or given) writable folder, headless, through
// touches only, and prints one line per battle and a line of totals.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/quit_signal.h"
#include "player.h"

#ifndef ZAVEL_SOURCE_DIR
// Without the build's definition the default assets folder is looked up from the working
// directory.
#define ZAVEL_SOURCE_DIR "."
#endif

namespace {

void usage() {
    std::printf(
        "usage: playthrough [options]\n"
        "  --levels N          play until the first N map levels are won (exit 0 then)\n"
        "  --battles N         play N battles, won or lost (exit 0 then)\n"
        "  --data-dir DIR      the writable folder (default: a fresh one under /tmp, removed after)\n"
        "  --assets DIR        the shipped data folder (default: the source tree's assert/)\n"
        "  --tries N           tries of one level before giving up (default 3)\n"
        "  --seed N            the seed of the game's random draws (default 1)\n"
        "  --no-fire           never touch the battle field nor throw a tool\n"
        "  --no-shop           never visit the shop between levels\n"
        "  --no-revive         refuse every revive\n"
        "  --quit-in-battle S  quit as on SIGTERM once a battle is S game seconds old\n"
        "  --memory            report the resident memory after the first and the last battle\n"
        "  --trace             one line per window opened and closed, and per tap\n"
        "  --log-level LEVEL   the game's log: debug, info, warning (default), error or off\n");
}

// Accepts a whole decimal number from min to 1000000 and leaves out untouched otherwise. "12x"
// stops at the x and is refused, as are an empty and a null text. The upper bound also turns away
// what strtol clamps on overflow and keeps the cast to int exact.
bool number(const char* text, int min, int* out) {
    char* end = nullptr;
    long v = text ? std::strtol(text, &end, 10) : 0;
    if (!text || !*text || *end || v < min || v > 1000000) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    play::Options opt;
    opt.assets = std::string(ZAVEL_SOURCE_DIR) + "/assert";
    engine::LogLevel level = engine::LogLevel::Warning;
    // Decides two things further down: whether a folder is made under /tmp, and whether it is
    // removed at the end.
    bool fresh = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The next argument, or null after the last one. Options that take a value check it first
        // and then step i over it; the plain switches leave i alone.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Exit code 2 stands for a bad command line; a run that fails gives 1.
        auto bad = [&a]() {
            std::fprintf(stderr, "playthrough: bad or missing value for %s (see --help)\n", a.c_str());
            return 2;
        };
        if (a == "--help") {
            usage();
            return 0;
        } else if (a == "--levels") {
            if (!number(v, 1, &opt.levels)) return bad();
            ++i;
        } else if (a == "--battles") {
            if (!number(v, 1, &opt.battles)) return bad();
            ++i;
        } else if (a == "--tries") {
            if (!number(v, 1, &opt.tries)) return bad();
            ++i;
        } else if (a == "--seed") {
            int seed = 0;
            // Seed 0 is allowed, unlike the counts, which start at 1.
            if (!number(v, 0, &seed)) return bad();
            opt.seed = static_cast<unsigned>(seed);
            ++i;
        } else if (a == "--data-dir") {
            if (!v || !*v) return bad();
            opt.dataDir = v;
            fresh = false;
            ++i;
        } else if (a == "--assets") {
            if (!v || !*v) return bad();
            opt.assets = v;
            ++i;
        } else if (a == "--quit-in-battle") {
            int s = 0;
            if (!number(v, 1, &s)) return bad();
            opt.quitInBattle = s;
            ++i;
        } else if (a == "--no-fire") {
            opt.fire = false;
        } else if (a == "--no-revive") {
            opt.revive = false;
        } else if (a == "--no-shop") {
            opt.shop = false;
        } else if (a == "--memory") {
            opt.memory = true;
        } else if (a == "--trace") {
            opt.trace = true;
        } else if (a == "--log-level") {
            if (!v || !engine::parseLogLevel(v, &level)) return bad();
            ++i;
        } else {
            std::fprintf(stderr, "playthrough: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    // With no goal given the run would end only on a failure or a quit, so it gets the first three
    // levels.
    if (opt.levels == 0 && opt.battles == 0) opt.levels = 3;
    engine::setLogLevel(level);
    if (fresh) {
        char templ[] = "/tmp/playthrough_XXXXXX";
        // mkdtemp writes the name into templ and returns a pointer into it, so the array must be
        // writable and the name is copied to dataDir before the block ends.
        const char* made = mkdtemp(templ);
        if (!made) {
            std::fprintf(stderr, "playthrough: cannot make a folder under /tmp\n");
            return 1;
        }
        opt.dataDir = made;
    }
    if (!opt.dataDir.empty() && opt.dataDir.back() != '/') opt.dataDir += '/';
    if (!engine::files::makeDirs(opt.dataDir)) {
        std::fprintf(stderr, "playthrough: cannot make the folder %s\n", opt.dataDir.c_str());
        return 1;
    }
    // The player's loop polls this flag once a frame and quits when it is set.
    opt.quitSignal = engine::installQuitSignals();

    int rc = 0;
    {
        // The block destroys the player, and the game it owns, before the folder is deleted below.
        play::Player player(opt);
        rc = player.run();
    }
    // A folder named with --data-dir stays, so a later run can go on from it.
    if (fresh) std::filesystem::remove_all(opt.dataDir);
    return rc;
}
