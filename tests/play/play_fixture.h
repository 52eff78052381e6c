#pragma once

// The ground of the play-through tests: the playthrough program (bench/play) run on a fresh
// writable folder, its output kept, and the folder's save files read back afterwards with the
// game's own readers (the shipped data loaded the way the game loads it, then the managers
// reading their files).

#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/common_config.h"
#include "engine/platform/files.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace playtest {

const std::string kPlaythrough = std::string(ZAVEL_BINARY_DIR) + "/bench/playthrough";
const std::string kAssets = std::string(ZAVEL_SOURCE_DIR) + "/assert";

using PlayRun = ProgramRun;
using programrun::saveSection;

// Runs the player to its end.
inline PlayRun play(const std::vector<std::string>& args) {
    return programrun::run(kPlaythrough, args);
}

// The player started in the background, its output going to a file.
class Background {
public:
    Background(const std::vector<std::string>& args, const std::string& outFile) : file(outFile) {
        pid = fork();
        if (pid == 0) {
            FILE* out = std::fopen(outFile.c_str(), "w");
            if (out) {
                dup2(fileno(out), 1);
                dup2(fileno(out), 2);
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(kPlaythrough.c_str()));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(kPlaythrough.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Background() {
        if (pid > 0 && !waited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Waits (at most `seconds` of real time) for the output to hold the text.
    bool waitFor(const std::string& text, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void signal(int sig) { kill(pid, sig); }
    // The exit code (-1 when it did not exit by itself).
    int wait() {
        int st = 0;
        waitpid(pid, &st, 0);
        waited = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::string output() const { return TempDir::read(file); }

private:
    std::string file;
    pid_t pid = -1;
    bool waited = false;
};

// The lines of the output that start with the text.
inline std::vector<std::string> linesStartingWith(const std::string& output, const std::string& start) {
    std::vector<std::string> out;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

class PlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // Reads the folder's saves as the game does at start-up: the shipped data, then the
    // player, gun, tool and level files through their managers.
    void loadSaves() {
        engine::files::setWritableFolder(dir.path());
        engine::files::setSearchPaths({dir.path(), kAssets + "/"});
        ASSERT_TRUE(CommonConfig::GetSingleton()->LoadConfig());
        PlayerManager::GetSingleton()->Init();
        WeaponManager::GetSingleton()->Init();
        ToolManager::GetSingleton()->Init();
        PveManager::GetSingleton()->Init();
    }

    std::string file(const char* name) const { return dir.path() + "data/" + name; }

    TempDir dir{"zavel_play"};
};

}  // namespace playtest
