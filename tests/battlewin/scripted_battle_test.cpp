// Whole battles through the real program, headless, driven by the input scripts in scripts/:
// from a fresh folder level 2 started as the map starts it, then a battle lost (paused and continued on the way,
// the revive offer left to run out) and a battle won; each ends on the result screen, and the
// save files hold what it showed. A picture of every window the run reached is kept.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"

namespace {

const std::string kHost = std::string(ZAVEL_BINARY_DIR) + "/host/zavel";
const std::string kScripts = std::string(ZAVEL_SOURCE_DIR) + "/tests/battlewin/scripts/";

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct HostRun {
    int status = -1;
    std::string output;
};

HostRun runHost(const std::vector<std::string>& args) {
    std::string cmd = quote(kHost);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " 2>&1";
    HostRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

Json::Value section(const std::string& file, const char* key) {
    engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
    engine::plist::Dict dict = engine::plist::readDict(file, &status);
    Json::Value value;
    if (status == engine::plist::DictStatus::Ok) engine::json::parse(dict[key], &value);
    return value;
}

// Where the first line holding `part` stands in the output; npos when none does.
size_t at(const std::string& output, const std::string& part) {
    return output.find(part);
}

class ScriptedBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kHost)) GTEST_SKIP() << "the program is not built: " << kHost;
        std::string tmpl = (std::filesystem::temp_directory_path() / "zavel_scripted_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl + "/";
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // The script played headless in a fresh folder for that many frames on level 2 (started as
    // the map starts it; level 1 is the tutorial, whose overlay the play-through walks), with the
    // last frame's draw list and the windows' pictures kept.
    HostRun play(const std::string& script, int frames) {
        return runHost({"--headless", "--mute", "--frames", std::to_string(frames), "--seed", "7", "--level", "2", "--data-dir", dir + "data",
                        "--script", kScripts + script, "--screenshot", dir + "last.txt", "--window-shots",
                        dir + "shots"});
    }
    bool shot(int window) const { return std::filesystem::exists(dir + "shots/window_" + std::to_string(window) + ".txt"); }
    std::string shotOf(int window) const { return readFile(dir + "shots/window_" + std::to_string(window) + ".txt"); }
    Json::Value profile() const { return section(dir + "data/data/data_player_0.dat", "player"); }

    std::string dir;
};

}  // namespace

TEST_F(ScriptedBattleTest, ALostBattleEndsOnTheResultScreenAfterTheReviveOfferRunsOut) {
    const HostRun run = play("lost_battle.txt", 5400);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& log = run.output;
    const size_t revive = at(log, "Reborn::post");
    const size_t banner = at(log, "BattleOver::post lost");
    const size_t result = at(log, "BattleResult::post level 2 lost");
    ASSERT_NE(revive, std::string::npos) << log;
    ASSERT_NE(banner, std::string::npos) << log;
    ASSERT_NE(result, std::string::npos) << log;
    EXPECT_LT(revive, banner);
    EXPECT_LT(banner, result);
    EXPECT_EQ(at(log, "won-----"), std::string::npos);

    const std::string last = readFile(dir + "last.txt");
    EXPECT_NE(last.find("art=gui/background/battle_fail_bg.png"), std::string::npos) << last.substr(0, 3000);
    EXPECT_NE(last.find("name=btn_again"), std::string::npos);
    // The pause menu, the revive offer, the banner and the result screen were each on screen.
    for (int window : {16, 7, 15, 5}) EXPECT_TRUE(shot(window)) << window;
    EXPECT_NE(shotOf(16).find("text=\"Continue\""), std::string::npos);
    EXPECT_NE(shotOf(7).find("name=icon_tick"), std::string::npos);

    // Nothing paid, nothing spent but the level's energy; the revive's bread is still there.
    const Json::Value player = profile();
    EXPECT_EQ(player["coin"].asInt(), 800);
    EXPECT_EQ(player["reborn"].asInt(), 2);
    EXPECT_EQ(player["energy"].asInt(), player["energy_max"].asInt() - 3);
}

TEST_F(ScriptedBattleTest, AWonBattleEndsOnTheResultScreenAndTheFilesHoldWhatItCounted) {
    const HostRun run = play("won_battle.txt", 6600);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& log = run.output;
    const size_t banner = at(log, "BattleOver::post won");
    const size_t result = at(log, "BattleResult::post level 2 won");
    ASSERT_NE(banner, std::string::npos) << log;
    ASSERT_NE(result, std::string::npos) << log;
    EXPECT_LT(banner, result);

    const std::string last = readFile(dir + "last.txt");
    EXPECT_NE(last.find("art=gui/background/battle_win_bg.png"), std::string::npos) << last.substr(0, 3000);
    EXPECT_NE(last.find("name=btn_next"), std::string::npos);
    // The banner showed the level's new tool.
    ASSERT_TRUE(shot(15));
    EXPECT_NE(shotOf(15).find("text=\"Barrel unlocked!\""), std::string::npos);
    EXPECT_TRUE(shot(5));

    // What the screen counted, and the level's first-clear coins, are in the player's file;
    // the barrel is in the tool file.
    std::smatch total;
    ASSERT_TRUE(std::regex_search(log, total, std::regex("= ([0-9]+) coins"))) << log;
    const int counted = std::stoi(total[1]);
    EXPECT_GT(counted, 0);
    EXPECT_EQ(profile()["coin"].asInt(), 800 + counted + 120);  // level 2 first pays 120 coins
    bool barrel = false;
    for (const Json::Value& tool : section(dir + "data/data/data_tool_0.dat", "tools"))
        barrel = barrel || tool["id"].asInt() == 3;
    EXPECT_TRUE(barrel);
}
