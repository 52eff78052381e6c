// The desktop host as the player and CI run it: flags, the headless run and its
// saves, scripts and signals.
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/plist_dict.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

const std::string kHost = std::string(ZAVEL_BINARY_DIR) + "/host/zavel";

using HostRun = ProgramRun;
using programrun::quote;

HostRun runHost(const std::vector<std::string>& args) {
    return programrun::run(kHost, args);
}

int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n' ? 1 : 0;
    return n;
}

// The contents of every file in folder, by name.
std::vector<std::string> snapshotOf(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files.push_back(e.path().filename().string() + "=" + TempDir::read(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

// Starts a long headless run on data with its stderr in out, and waits (30 s at most) until it
// has written its first saves. The run's pid; below 0 when it could not be started.
pid_t startLongRun(const std::string& data, const std::string& out) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* f = std::freopen(out.c_str(), "w", stderr);
        (void)f;
        execl(kHost.c_str(), kHost.c_str(), "--headless", "--frames", "100000000", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return pid;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(data + "/data/data_pve_0.dat") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return pid;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kHost)) GTEST_SKIP() << "the host is not built: " << kHost;
        dir = tmp.folder();
        ASSERT_FALSE(dir.empty());
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempDir tmp{"zavel_host"};
    std::string dir;
};

TEST_F(HostTest, HeadlessRunWritesTheFourSavesAndLogsTheBannersInOrder) {
    std::string data = dir + "/fresh";  // does not exist yet
    HostRun r = runHost({"--headless", "--frames", "700", "--data-dir", data});
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* name : {"data_player_0.dat", "data_weapon_0.dat", "data_tool_0.dat", "data_pve_0.dat"}) {
        std::string path = data + "/data/" + name;
        engine::plist::DictStatus status;
        engine::plist::Dict dict = engine::plist::readDict(path, &status);
        ASSERT_EQ(status, engine::plist::DictStatus::Ok) << path;
        ASSERT_FALSE(dict.empty()) << path;
        for (const auto& [key, value] : dict) {
            Json::Value parsed;
            Json::CharReaderBuilder builder;
            std::string errors;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            EXPECT_TRUE(reader->parse(value.data(), value.data() + value.size(), &parsed, &errors))
                << name << " " << key << ": " << errors;
            // Compact: one line, no indentation.
            std::string body = value;
            if (!body.empty() && body.back() == '\n') body.pop_back();
            EXPECT_EQ(body.find('\n'), std::string::npos) << name << " " << key;
            EXPECT_EQ(body.find("  "), std::string::npos) << name << " " << key;
        }
    }
    size_t at = 0;
    for (const char* banner : {"---MainScene::init---", "---CResourceManager::Init---",
                               "---MainScene::onEnter---", "-----CGameManager::onLoadingFinish-----",
                               "start-up:", "quitting: frame limit", "---MainScene::onExit---"}) {
        size_t found = r.output.find(banner, at);
        ASSERT_NE(found, std::string::npos) << banner << "\n" << r.output;
        at = found;
    }
}

TEST_F(HostTest, BadFlagsPrintOneLineAndExit2) {
    std::vector<std::vector<std::string>> cases = {
        {"--no-such-flag"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "12x"},
        {"--frames", "-3"},
        {"--window", "1280"},
        {"--window", "0x720"},
        {"--window", "x"},
        {"--window", "12x-4"},
        {"--window", "16384x1"},    // a game 0 pixels high
        {"--window", "1x16384"},    // one 20 million high
        {"--window", "63x64"},      // a side below 64
        {"--window", "8193x8192"},  // a side above 8192
        {"--window", "4001x1000"},  // more than 4:1
        {"--window", "1000x4001"},
        {"--log-level", "loud"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--assets"},
        {"--script"},
        {"--headless", "--bogus"},
    };
    for (const auto& args : cases) {
        HostRun r = runHost(args);
        std::string shown = args.front() + (args.size() > 1 ? " " + args[1] : "");
        EXPECT_EQ(r.status, 2) << shown << "\n" << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << shown << "\n" << r.output;
    }
}

// The window sizes at the bounds run; the message outside them names the option.
TEST_F(HostTest, WindowSizesAtTheBoundsRunAndOutsideThemAreNamed) {
    for (const char* size : {"64x64", "256x64", "64x256", "8192x2048"}) {
        HostRun r = runHost({"--headless", "--frames", "2", "--data-dir", dir + "/d", "--window", size});
        EXPECT_EQ(r.status, 0) << size << "\n" << r.output;
    }
    HostRun r = runHost({"--headless", "--window", "16384x1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("--window"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("64 to 8192"), std::string::npos) << r.output;
}

TEST_F(HostTest, HelpAndVersion) {
    HostRun help = runHost({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--assets", "--window", "--mute",
                             "--log-level", "--analytics-log", "--script", "--check-data", "--check-assets",
                             "--art-manifest", "--screenshot", "--fullscreen"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    HostRun version = runHost({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("zavel ", 0), 0u) << version.output;
}

// The data check without --assets reads the folder the game reads: the installed
// share/zavel/assert next to bin/zavel, else the source tree's, whatever the current folder.
TEST_F(HostTest, DataCheckWithoutAssetsReadsTheGamesOwnFolder) {
    auto checkFrom = [this](const std::string& program) {
        std::string cmd = "cd " + quote(dir) + " && " + quote(program) + " --check-data 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) return std::string("popen failed");
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int st = pclose(p);
        return (WIFEXITED(st) ? "exit " + std::to_string(WEXITSTATUS(st)) : std::string("killed")) + "\n" +
               out;
    };
    EXPECT_EQ(checkFrom(kHost), "exit 0\n0 errors\n");

    std::filesystem::create_directories(dir + "/prefix/bin");
    std::filesystem::create_directories(dir + "/prefix/share/zavel");
    std::filesystem::copy_file(kHost, dir + "/prefix/bin/zavel");
    std::filesystem::create_directory_symlink(std::string(ZAVEL_SOURCE_DIR) + "/assert",
                                              dir + "/prefix/share/zavel/assert");
    EXPECT_EQ(checkFrom(dir + "/prefix/bin/zavel"), "exit 0\n0 errors\n");
}

// A run whose data folder lacks a table (a wrong --assets, a broken install) cannot
// match the player's guns to their rows; it must leave the saves exactly as they were.
TEST_F(HostTest, IncompleteDataLeavesTheSavesAsTheyWere) {
    std::string data = dir + "/d";
    ASSERT_EQ(runHost({"--headless", "--frames", "700", "--data-dir", data}).status, 0);
    namespace fs = std::filesystem;
    std::string shipped = std::string(ZAVEL_SOURCE_DIR) + "/assert";
    std::string assets = dir + "/assets";
    fs::create_directories(assets + "/datas");
    for (const auto& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "datas")
            fs::create_symlink(e.path(), assets + "/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(shipped + "/datas"))
        if (e.path().filename() != "weapon.txt")
            fs::create_symlink(e.path(), assets + "/datas/" + e.path().filename().string());
    std::vector<std::string> before = snapshotOf(data + "/data");
    HostRun r = runHost({"--headless", "--frames", "700", "--data-dir", data, "--assets", assets});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("datas/weapon.txt is missing"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("this run writes no save files"), std::string::npos) << r.output;
    EXPECT_EQ(snapshotOf(data + "/data"), before);
}

// Runs the host with its output caught, after setUp ran in the child (limits, signals).
HostRun runHostWith(const std::vector<std::string>& args, const std::function<void()>& setUp) {
    HostRun r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        setUp();
        std::vector<char*> argv{const_cast<char*>(kHost.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kHost.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A disk that takes no more (every save of the run fails): the files on disk stay as they
// were, each failure is in the log, and the run ends with status 1 and a line saying so.
TEST_F(HostTest, ARunWhoseLastSavesFailedExits1AndLeavesTheFilesWhole) {
    std::string data = dir + "/d";
    ASSERT_EQ(runHost({"--headless", "--frames", "700", "--data-dir", data}).status, 0);
    std::vector<std::string> before = snapshotOf(data + "/data");
    HostRun r = runHostWith({"--headless", "--frames", "700", "--data-dir", data}, [] {
        // Files may not grow past 64 bytes, as on a full disk; the signal is ignored so that
        // the write fails (EFBIG) rather than ending the process.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            64, 64
        };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("quitting: frame limit reached"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("zavel: the last save of 4 file(s) failed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the file on disk is unchanged"), std::string::npos) << r.output;
    EXPECT_EQ(snapshotOf(data + "/data"), before);
}

// A link in the place of the writable folder's lock file is not followed: a link to nowhere
// makes nothing where it points, and the run goes on (without the lock) and saves as usual.
TEST_F(HostTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    std::string data = dir + "/d";
    std::string target = dir + "/elsewhere/made_by_the_lock";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(dir + "/elsewhere");
    std::filesystem::create_symlink(target, data + "/.lock");
    HostRun r = runHost({"--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target))) << r.output;
    EXPECT_TRUE(std::filesystem::is_symlink(data + "/.lock"));
    EXPECT_NE(r.output.find("it is a symbolic link, which is not followed"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data + "/data/data_player_0.dat")) << r.output;
}

// A second game on the same writable folder says so on one line and exits 1 before it reads
// or writes anything; the first goes on and saves as usual.
TEST_F(HostTest, ASecondGameOnTheSameFolderExits1AndTheFirstGoesOnSaving) {
    std::string data = dir + "/d";
    std::string out = dir + "/first.txt";
    pid_t first = startLongRun(data, out);
    ASSERT_GE(first, 0);
    HostRun second = runHost({"--headless", "--frames", "700", "--data-dir", data});
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_EQ(lineCount(second.output), 1) << second.output;
    EXPECT_NE(second.output.find("is in use by another running game"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(data), std::string::npos) << second.output;

    // The first one goes on to its quit and saves there, with nothing damaged or left over.
    kill(first, SIGTERM);
    int st = 0;
    ASSERT_EQ(waitpid(first, &st, 0), first);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    std::string text = TempDir::read(out);
    EXPECT_NE(text.find("quitting: signal"), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot"), std::string::npos) << text;
    for (const auto& e : std::filesystem::directory_iterator(data + "/data")) {
        std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
        engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
        EXPECT_FALSE(engine::plist::readDict(e.path().string(), &status).empty()) << name;
        EXPECT_EQ(status, engine::plist::DictStatus::Ok) << name;
    }
    // Once the first has ended, the folder is free again.
    EXPECT_EQ(runHost({"--headless", "--frames", "2", "--data-dir", data}).status, 0);
}

TEST_F(HostTest, MalformedScriptIsRefusedWithItsLine) {
    std::vector<std::string> bad = {"10 jump 1 2\n", "0 back\n",   "5 down 1\n",   "5 down a b\n",
                                    "x back\n",      "5 back 3\n", "5 up 1 2 99\n"};
    for (const std::string& text : bad) {
        std::string script = write("bad.txt", "# fine\n\n" + text);
        HostRun r = runHost({"--headless", "--frames", "5", "--data-dir", dir + "/d", "--script", script});
        EXPECT_EQ(r.status, 2) << text << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << text << r.output;
        EXPECT_NE(r.output.find("line 3"), std::string::npos) << text << r.output;
    }
    HostRun missing = runHost({"--headless", "--script", dir + "/none.txt"});
    EXPECT_EQ(missing.status, 2);
}

TEST_F(HostTest, ScriptAndOptionsRunCleanly) {
    std::string script = write("play.txt",
                               "# touches and the back key\n"
                               "3 down 640 360\n"
                               "4 move 700 360\n"
                               "5 up 700 360\n"
                               "8 down 10 10 1\n"
                               "8 up 10 10 1\n"
                               "30 back\n");
    std::string log = dir + "/analytics.log";
    HostRun r = runHost({"--headless", "--frames", "60", "--data-dir", dir + "/d", "--script", script,
                         "--window", "1024x768", "--mute", "--log-level", "warning", "--analytics-log", log});
    EXPECT_EQ(r.status, 0) << r.output;
    // Info banners are below the level asked for.
    EXPECT_EQ(r.output.find("---MainScene::init---"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/d/data/data_pve_0.dat"));
    std::string reports = TempDir::read(log);
    EXPECT_FALSE(reports.empty());
}

TEST_F(HostTest, MissingAssetsFolderIsReported) {
    HostRun r =
        runHost({"--headless", "--frames", "2", "--data-dir", dir + "/d", "--assets", dir + "/nothing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("assets folder"), std::string::npos) << r.output;
}

// Starts a long headless run, waits for its first saves, sends sig and checks that the
// game took the confirmed-quit path (saved, exit 0).
void expectSignalQuitsCleanly(const std::string& dir, int sig) {
    std::filesystem::create_directories(dir);
    std::string data = dir + "/d";
    std::string out = dir + "/out.txt";
    // Wait for the game to have started (its files written), then ask it to stop.
    pid_t pid = startLongRun(data, out);
    ASSERT_GE(pid, 0) << sig;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, sig);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    std::string text = TempDir::read(out);
    EXPECT_NE(text.find("quitting: signal"), std::string::npos) << sig << "\n" << text;
    EXPECT_NE(text.find("---MainScene::onExit---"), std::string::npos) << text;
}

TEST_F(HostTest, SigtermTakesTheConfirmedQuitPath) {
    expectSignalQuitsCleanly(dir, SIGTERM);
}

// Ctrl-C, and the terminal the game was started from closing, end the run the same way.
TEST_F(HostTest, SigintAndSighupTakeTheConfirmedQuitPathToo) {
    expectSignalQuitsCleanly(dir + "/int", SIGINT);
    expectSignalQuitsCleanly(dir + "/hup", SIGHUP);
}

}  // namespace

namespace {

// Without a display SDL would fall back to a driver that shows nothing; the game
// must say so and stop instead of running unseen.
TEST_F(HostTest, NoDisplayWithoutHeadlessExits2NamingHeadless) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + quote(kHost) +
                      " --frames 5 --data-dir " + quote(dir + "/n") + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    if (out.find("no window backend in this build") != std::string::npos) GTEST_SKIP() << "built without SDL";
    ASSERT_TRUE(WIFEXITED(st)) << out;
    EXPECT_EQ(WEXITSTATUS(st), 2) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_EQ(out.find("---MainScene::init---"), std::string::npos) << "the game started unseen:\n" << out;
}

// A screenshot that cannot be written is a failed run (exit 1, named on one line),
// after the quit has saved the player's files as usual; headless and in the window.
TEST_F(HostTest, AScreenshotThatCannotBeWrittenExits1AfterSaving) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (bool headless : {true, false}) {
        for (const char* shot : {"/no/such/folder/x.png@3", "/no/such/folder/x.txt"}) {
            std::string data = dir + (headless ? "/h" : "/w") + std::to_string(std::strlen(shot));
            std::vector<std::string> args = {"--frames", "10", "--data-dir", data, "--screenshot", shot};
            if (headless) args.insert(args.begin(), "--headless");
            HostRun r = runHost(args);
            if (r.output.find("no window backend in this build") != std::string::npos ||
                r.output.find("needs a build with SDL2") != std::string::npos)
                continue;
            EXPECT_EQ(r.status, 1) << shot << "\n" << r.output;
            EXPECT_NE(r.output.find("zavel: the screenshot"), std::string::npos) << r.output;
            EXPECT_TRUE(std::filesystem::exists(data + "/data/data_player_0.dat")) << r.output;
        }
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(HostTest, WindowedRunOnDummyDriversSavesAndQuits) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Info lines are asked for: a window run prints warnings and errors only by default.
    HostRun r = runHost({"--frames", "20", "--data-dir", dir + "/w", "--window", "1024x768", "--mute", "--log-level",
                         "info"});
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    if (r.output.find("no window backend in this build") != std::string::npos)
        GTEST_SKIP() << "built without SDL";
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("quitting: frame limit reached"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("---MainScene::onExit---"), std::string::npos) << r.output;
    for (const char* name : {"data_player_0.dat", "data_weapon_0.dat", "data_tool_0.dat", "data_pve_0.dat"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/w/data/" + name)) << name;
}

}  // namespace
