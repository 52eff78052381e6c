// The desktop host: runs the game in a window, or headless for tests and CI.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_manager.h"
#include "app/quit_flow.h"
#include "battle/battle_manager.h"
#include "core/game_random.h"
#include "datacheck/data_check.h"
#include "engine/analytics/stats_client.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/quit_signal.h"
#include "engine/platform/save_writer.h"
#include "engine/render/draw_list.h"
#include "host/backend.h"
#include "host/desktop_java.h"
#include "host/script.h"
#include "services/resource_manager.h"
#include "services/sdk_analytics.h"
#include "services/sdk_login.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

#if defined(ZAVEL_HAVE_SDL_BACKEND) && __has_include("engine/sdl/painter.h")
#include "engine/sdl/painter.h"
#define ZAVEL_WINDOW_PICTURES 1
#endif

#ifndef ZAVEL_SOURCE_ASSETS
#define ZAVEL_SOURCE_ASSETS ""
#endif

namespace {

const auto processStart = std::chrono::steady_clock::now();

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool mute = false;
    bool fullscreen = false;
    long frames = -1;  // -1: until the game ends
    long level = 0;    // 0: the game's own first screen
    long seed = -1;    // -1: seeded from the clock
    int windowWidth = 0, windowHeight = 0;
    std::string dataDir;
    std::string assetsDir;
    std::string analyticsLog;
    std::string scriptFile;
    std::string screenshot;
    std::string windowShots;  // folder for a picture of every window the run reaches
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool logLevelGiven = false;  // else: warnings and errors in the window, info headless
};

void printUsage() {
    std::printf(
        "usage: zavel [options]\n"
        "  --help                show this help and exit\n"
        "  --version             show the version and exit\n"
        "  --headless            run without a window (time advances 1/60 s per frame)\n"
        "  --frames N            run N frames, then quit as a confirmed quit does (save, end)\n"
        "  --data-dir DIR        the writable folder for saves (default $XDG_DATA_HOME/zavel,\n"
        "                        else ~/.local/share/zavel)\n"
        "  --assets DIR          the shipped data folder (default ../share/zavel/assert next to\n"
        "                        the program, else the source tree's assert/)\n"
        "  --window WxH          the screen size the game adapts to (default 1280x720; each\n"
        "                        side 64 to 8192, neither more than 4 times the other)\n"
        "  --mute                music and sound off\n"
        "  --fullscreen          start the window fullscreen (F11 toggles it)\n"
        "  --screenshot FILE[@FRAME]\n"
        "                        write a PNG of frame FRAME (default: the last frame), in the\n"
        "                        window or headless; a FILE ending in .txt gets the frame's\n"
        "                        draw list as text\n"
        "  --window-shots DIR    write DIR/window_<id>.png (and the frame's draw list as\n"
        "                        window_<id>.txt) of each window the run shows, once: after\n"
        "                        90 frames on top, or 20 for a window that goes sooner\n"
        "  --log-level LEVEL     debug, info, warning, error or off (default: warning in the\n"
        "                        window, info headless)\n"
        "  --analytics-log FILE  append every analytics report to FILE as a JSON line\n"
        "  --script FILE         replay touches and back-key presses from FILE (see README)\n"
        "  --level N             start level N at once, as the map would (energy is paid),\n"
        "                        and play it on the battle screen\n"
        "  --seed N              seed the game's random draws with N (0 to 4294967295) instead of\n"
        "                        the clock, so a scripted run is the same every time\n"
        "  --check-data [--assets DIR] [--check-assets] [--art-manifest FILE]\n"
        "                        check the game data under DIR/datas (default: the folder the\n"
        "                        game reads) and exit\n");
}

bool parseLongArg(const char* text, long min, long max, long* out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

// The sizes --window takes: each side 64 to 8192, neither more than 4 times the other.
constexpr long kWindowSideMin = 64;
constexpr long kWindowSideMax = 8192;
constexpr long kWindowAspectMax = 4;

// "WxH" within the bounds above.
bool parseWindow(const char* text, int* w, int* h) {
    const char* x = std::strchr(text, 'x');
    if (x == nullptr) return false;
    std::string left(text, x), right(x + 1);
    long lw = 0, lh = 0;
    if (left.empty() || left[0] == '+' || left[0] == '-' || right.empty() || right[0] == '+' ||
        right[0] == '-')
        return false;
    if (!parseLongArg(left.c_str(), kWindowSideMin, kWindowSideMax, &lw) ||
        !parseLongArg(right.c_str(), kWindowSideMin, kWindowSideMax, &lh))
        return false;
    if (lw > kWindowAspectMax * lh || lh > kWindowAspectMax * lw) return false;
    *w = static_cast<int>(lw);
    *h = static_cast<int>(lh);
    return true;
}

// One line on stderr, exit code 2.
int usageError(const std::string& line) {
    std::fprintf(stderr, "zavel: %s\n", line.c_str());
    return 2;
}

// The options that take a whole number: its bounds, where it goes and the line a bad one gets.
struct NumberOption {
    const char* name;
    long min, max;
    long Options::*slot;
    const char* needs;
};
const NumberOption kNumberOptions[] = {
    {"--frames", 1, INT_MAX, &Options::frames, "--frames needs a whole number of frames above 0"},
    {"--seed", 0, 4294967295L, &Options::seed, "--seed needs a whole number from 0 to 4294967295"},
    {"--level", 1, INT_MAX, &Options::level, "--level needs a level id above 0"},
};

// The options that take a path (not empty).
struct PathOption {
    const char* name;
    std::string Options::*slot;
};
const PathOption kPathOptions[] = {
    {"--data-dir", &Options::dataDir},         {"--analytics-log", &Options::analyticsLog},
    {"--assets", &Options::assetsDir},         {"--script", &Options::scriptFile},
    {"--window-shots", &Options::windowShots},
};

template <typename Option, std::size_t N>
const Option* findOption(const Option (&options)[N], const char* name) {
    for (const Option& option : options)
        if (std::strcmp(option.name, name) == 0) return &option;
    return nullptr;
}

// 0 on success, else the exit code, with the one-line message already printed.
int parseArgs(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needs = [](const char* what) { return usageError(std::string(what) + " (see --help)"); };
        if (std::strcmp(a, "--help") == 0) {
            o->help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            o->version = true;
        } else if (std::strcmp(a, "--headless") == 0) {
            o->headless = true;
        } else if (std::strcmp(a, "--mute") == 0) {
            o->mute = true;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            o->fullscreen = true;
        } else if (std::strcmp(a, "--screenshot") == 0) {
            if (!value || !engine::render::parseScreenshotSpec(value, nullptr, nullptr))
                return needs("--screenshot needs FILE or FILE@FRAME with FRAME above 0");
            o->screenshot = value;
            ++i;
        } else if (const NumberOption* number = findOption(kNumberOptions, a)) {
            if (!parseLongArg(value, number->min, number->max, &(o->*number->slot)))
                return needs(number->needs);
            ++i;
        } else if (std::strcmp(a, "--window") == 0) {
            if (!value || !parseWindow(value, &o->windowWidth, &o->windowHeight))
                return needs(
                    "--window needs a size WxH, each side 64 to 8192 and neither more than 4 times the "
                    "other, "
                    "such as 1920x1080");
            ++i;
        } else if (std::strcmp(a, "--log-level") == 0) {
            if (!value || !engine::parseLogLevel(value, &o->logLevel))
                return needs("--log-level needs debug, info, warning, error or off");
            o->logLevelGiven = true;
            ++i;
        } else if (const PathOption* path = findOption(kPathOptions, a)) {
            if (!value || value[0] == '\0') return usageError(std::string(a) + " needs a path (see --help)");
            o->*path->slot = value;
            ++i;
        } else {
            return usageError("unknown option '" + std::string(a) + "' (see --help)");
        }
    }
    return 0;
}

std::string absolute(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return "";
    return std::string(cwd) + "/" + path;
}

std::string programFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The shipped folder: --assets, else the installed one next to the program, else
// the source tree's. "" with the message printed when there is none.
std::string findAssets(const Options& o) {
    if (!o.assetsDir.empty()) {
        std::string dir = absolute(o.assetsDir);
        if (dir.empty() || !engine::files::dirExists(dir)) {
            std::fprintf(stderr, "zavel: the assets folder '%s' does not exist\n", o.assetsDir.c_str());
            return "";
        }
        return dir;
    }
    std::string exe = programFolder();
    if (!exe.empty()) {
        std::string installed = exe + "/../share/zavel/assert";
        if (engine::files::dirExists(installed)) return installed;
    }
    std::string source = ZAVEL_SOURCE_ASSETS;
    if (!source.empty() && engine::files::dirExists(source)) return source;
    std::fprintf(stderr, "zavel: no assets folder found (pass --assets DIR)\n");
    return "";
}

// One running game to a writable folder: two would remove each other's temporary files
// and race on keeping damaged saves aside. The lock is held on "<folder>.lock" until the
// process ends. False, with the message printed, when another game holds it. A link (or a
// pipe, a folder) in the lock file's place is never followed nor opened for writing: a link
// to nowhere would make its target wherever it points.
bool lockFolder(const std::string& folder) {
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + ".lock";
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (fd < 0 && errno != ELOOP) fd = ::open(path.c_str(), O_RDONLY | kFlags);  // a read-only folder
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        int err = errno;
        engine::logf(engine::LogLevel::Warning, "cannot open the lock file '%s': %s; running without it",
                     path.c_str(),
                     err == ELOOP    ? "it is a symbolic link, which is not followed"
                     : err == EINVAL ? "it is not a regular file"
                                     : std::strerror(err));
        return true;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        if (err == EWOULDBLOCK) {
            ::close(fd);
            std::fprintf(stderr, "zavel: the data folder '%s' is in use by another running game\n",
                         folder.c_str());
            return false;
        }
        engine::logf(engine::LogLevel::Warning, "cannot lock '%s': %s; running without the lock",
                     path.c_str(), std::strerror(err));
        break;
    }
    // Kept open (and locked) for the rest of the process.
    return true;
}

// The writable folder (made when missing and locked for this run) and the analytics log;
// false with the message printed.
bool setUpFiles(const Options& o) {
    if (!o.dataDir.empty()) {
        std::string dir = absolute(o.dataDir);
        if (dir.empty()) {
            std::fprintf(stderr, "zavel: cannot resolve --data-dir '%s'\n", o.dataDir.c_str());
            return false;
        }
        engine::files::setWritableFolder(dir);
    }
    std::string folder = engine::files::writableFolder();
    if (folder.empty() || !engine::files::makeDirs(folder)) {
        std::fprintf(stderr, "zavel: cannot use the data folder '%s' (set --data-dir)\n", folder.c_str());
        return false;
    }
    // Before any file in it is read.
    if (!lockFolder(folder)) return false;
    // Shipped data: "assert/" in the current folder, else the installed share/zavel/
    // next to bin/zavel.
    if (!engine::files::dirExists("assert")) {
        std::string exe = programFolder();
        std::string share = exe + "/../share/zavel/";
        if (!exe.empty() && engine::files::dirExists(share + "assert")) engine::files::setResourceBase(share);
    }
    if (!o.analyticsLog.empty() && !analytics::StatsClient::setLogFile(o.analyticsLog)) {
        std::fprintf(stderr, "zavel: cannot open the analytics log '%s'\n", o.analyticsLog.c_str());
        return false;
    }
    return true;
}

// 0, or the exit code with the message printed.
int loadScript(const Options& o, std::vector<host::ScriptCommand>* commands) {
    if (o.scriptFile.empty()) return 0;
    engine::files::ReadStatus status = engine::files::ReadStatus::Ok;
    std::string text = engine::files::readTextAt(absolute(o.scriptFile), &status);
    if (status != engine::files::ReadStatus::Ok) {
        std::fprintf(stderr, "zavel: cannot read the script '%s'\n", o.scriptFile.c_str());
        return 2;
    }
    std::string error;
    if (!host::parseScript(text, commands, &error)) {
        std::fprintf(stderr, "zavel: script '%s' %s\n", o.scriptFile.c_str(), error.c_str());
        return 2;
    }
    return 0;
}

// Starts a level as the map does once the game has started, and opens the battle screen when
// its animations are loaded, without waiting for the loading screen's bar (which it closes, so
// the bar's end does not open the battle screen a second time).
class LevelStarter {
public:
    explicit LevelStarter(long level) : level(static_cast<int>(level)) {}

    void afterFrame() {
        if (level <= 0 || done) return;
        battle::BattleManager* battle = battle::BattleManager::GetSingleton();
        if (!asked) {
            if (!GameManager::GetSingleton()->isStarted()) return;
            asked = true;
            // The level is entered as from the map: the screens before it (a first start's
            // comic, the title, the map) go, so the comic's end cannot bring the title back
            // over the battle.
            ui::WindowManager* windows = ui::WindowManager::GetSingleton();
            for (int id : {WindowId::Video, WindowId::Login, WindowId::MainUI})
                if (windows->isOpen(id)) windows->close(id);
            int result = battle->prepareGame(level);
            if (result != battle::PREPARE_STARTED) {
                engine::logf(engine::LogLevel::Warning, "--level %d: the level did not start (%d)", level, result);
                done = true;
            }
            return;
        }
        if (battle->getLoadMode() != battle::LOAD_BATTLE_DONE) return;
        done = true;
        ui::WindowManager::GetSingleton()->close(WindowId::Loading);
        if (!ui::WindowManager::GetSingleton()->open(WindowId::Battle, level))
            engine::logf(engine::LogLevel::Warning, "--level %d: the battle screen did not open", level);
    }

private:
    int level;
    bool asked = false;
    bool done = false;
};

// A picture of every window a run reaches, once each: the frame after the window has been on
// top for kLate frames, or, for a window that leaves the top sooner, the frame after its first
// kFirst frames (its entrance is over by then). Written as DIR/window_<id>.png (in a build with
// SDL2) and its draw list as DIR/window_<id>.txt.
class WindowShots {
public:
    static constexpr int kFirst = 20;
    static constexpr int kLate = 90;

    explicit WindowShots(std::string folder) : dir(std::move(folder)) {}

    // False with the message printed when the folder cannot be made.
    bool open() {
        if (dir.empty()) return true;
        if (engine::files::makeDirs(dir)) return true;
        std::fprintf(stderr, "zavel: cannot make the --window-shots folder '%s'\n", dir.c_str());
        return false;
    }

    void afterFrame() {
        if (dir.empty()) return;
        ui::window::Private::BaseWindow* top = ui::WindowManager::GetSingleton()->getTopWindow();
        const int id = top ? top->getTag() : -1;
        if (id != onTop) {
            // The window on top before has gone: its early picture stands for it.
            if (onTop >= 0 && !taken.count(onTop) && frames >= kFirst) write(onTop, early);
            onTop = id;
            frames = 0;
        }
        if (id < 0 || taken.count(id)) return;
        ++frames;
        if (frames == kFirst) early = engine::render::buildRunningSceneList();
        if (frames == kLate) write(id, engine::render::buildRunningSceneList());
    }

private:
    void write(int id, const engine::render::DrawList& list) {
        taken.insert(id);
        const std::string base = dir + "/window_" + std::to_string(id);
        std::ofstream(base + ".txt") << engine::render::dumpDrawList(list);
#ifdef ZAVEL_WINDOW_PICTURES
        engine::sdl::renderToPng(list, base + ".png");
#endif
        engine::logf(engine::LogLevel::Info, "window shot: window %d in %s", id, base.c_str());
    }

    std::string dir;
    int onTop = -1;
    int frames = 0;
    engine::render::DrawList early;
    std::set<int> taken;
};

// Closes the windows, saves the four files, ends analytics and the director, as
// the player's confirmed quit does.
void confirmedQuit(const char* why) {
    engine::logf(engine::LogLevel::Info, "quitting: %s", why);
    QuitFlow::GetSingleton()->logOutSureCallback(true);
}

int runGame(const Options& o, host::FrameBackend& backend, std::vector<host::ScriptCommand> script) {
    if (!backend.open()) return backend.openFailureCode();
    engine::Director* director = engine::Director::getInstance();
    if (o.windowWidth > 0) {
        engine::GLView* view = engine::GLView::createWithRect(
            "Zavel",
            engine::Rect(0, 0, static_cast<float>(o.windowWidth), static_cast<float>(o.windowHeight)), 1.0f);
        if (view == nullptr) {
            std::fprintf(stderr, "zavel: cannot open a %dx%d view\n", o.windowWidth, o.windowHeight);
            return 1;
        }
        director->setOpenGLView(view);
    }
    host::installDesktopJavaSide({
        [mute = o.mute](int) { SdkLogin::GetSingleton()->onMusicCallBack(mute ? 0 : 1); },
        [](const std::string& id) { SdkAnalytics::GetSingleton()->onDeviceId(id); },
    });
    if (o.mute) {
        engine::audio::backend().setMusicVolume(0.0f);
        engine::audio::backend().setEffectsVolume(0.0f);
    }
    const volatile std::sig_atomic_t* quitSignal = engine::installQuitSignals();
    WindowShots windowShots(o.windowShots.empty() ? std::string() : absolute(o.windowShots));
    if (!windowShots.open()) return 1;

    GameApp app;
    if (!app.launch()) {
        std::fprintf(stderr, "zavel: the game did not start\n");
        return 1;
    }
    host::ScriptPlayer player(std::move(script));
    player.setTouchSink([&backend](const host::ScriptCommand& c) {
        int kind = c.kind == host::ScriptCommand::Kind::Down   ? 0
                   : c.kind == host::ScriptCommand::Kind::Move ? 1
                                                               : 2;
        return backend.injectTouch(kind, c.x, c.y);
    });
    LevelStarter levelStarter(o.level);
    // Headless runs without --frames stop after one minute of game time.
    long limit = o.frames > 0 ? o.frames : (o.headless ? 3600 : -1);
    for (long frame = 1; !director->hasEnded(); ++frame) {
        if (*quitSignal) {
            confirmedQuit("signal");
            break;
        }
        if (limit > 0 && frame > limit) {
            confirmedQuit("frame limit reached");
            break;
        }
        player.beforeFrame(frame);
        bool open = backend.frame();
        levelStarter.afterFrame();
        windowShots.afterFrame();
        if (frame == 1) {
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart)
                    .count();
            engine::logf(engine::LogLevel::Info, "start-up: %.1f ms to the first window", ms);
        }
        if (!open) {
            confirmedQuit("window closed");
            break;
        }
    }
    if (!director->hasEnded()) director->end();
    // Every way out (quit, frame limit, signal, closed window) has saved through the
    // confirmed quit, which waits for the writer; whatever was handed over since is
    // written before the process ends too.
    engine::files::drainSaves();
    backend.close();
    int rc = 0;
    // A full disk or a read-only folder: each failure is in the log, the files on disk are
    // whole; the run did not keep the player's progress, so it does not end as a success.
    std::vector<std::string> failed = engine::files::SaveWriter::shared().failing();
    if (!failed.empty()) {
        std::fprintf(stderr, "zavel: the last save of %zu file(s) failed, '%s' first (see the log)\n",
                     failed.size(), failed.front().c_str());
        rc = 1;
    }
    if (!backend.screenshotWritten()) {
        // The run itself ended well (the saves are written); the picture asked for is missing.
        std::fprintf(stderr, "zavel: the screenshot '%s' was not written\n", o.screenshot.c_str());
        rc = 1;
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    GameApp::nameTheGame();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check-data") == 0) {
            // Without --assets the check reads the folder the game itself would read.
            std::string assets = findAssets(Options());
            return DataCheck::runFromArgs(argc, argv, assets.empty() ? "assert" : assets);
        }
    Options opts;
    if (int rc = parseArgs(argc, argv, &opts)) return rc;
    if (opts.seed >= 0) GameRandom::fixSeed(static_cast<unsigned int>(opts.seed));
    if (opts.help) {
        printUsage();
        return 0;
    }
    if (opts.version) {
        std::printf("zavel %s\n", ZAVEL_VERSION);
        return 0;
    }
    // A player's window shows only what went wrong; a headless run (checks, scripts) tells
    // everything it did. --log-level chooses either way.
    engine::setLogLevel(opts.logLevelGiven || opts.headless ? opts.logLevel : engine::LogLevel::Warning);
    std::vector<host::ScriptCommand> script;
    if (int rc = loadScript(opts, &script)) return rc;
    std::string assets = findAssets(opts);
    if (assets.empty()) return 1;
    ResourceManager::setAssetsFolder(assets);
    engine::logf(engine::LogLevel::Debug, "assets: %s", assets.c_str());
    if (!setUpFiles(opts)) return 1;

    std::unique_ptr<host::FrameBackend> backend =
        opts.headless ? host::makeHeadlessBackend(opts.screenshot)
                      : host::makeWindowBackend({opts.windowWidth, opts.windowHeight, opts.mute,
                                                 opts.fullscreen, opts.screenshot, assets + "/icon/zavel_128.png"});
    if (!backend) {
        std::fprintf(stderr, "zavel: no window backend in this build; run with --headless\n");
        return 1;
    }
    return runGame(opts, *backend, std::move(script));
}
