// Whole battles through the real program, headless, driven by the input scripts in scripts/:
// from a fresh folder level 2 started as the map starts it, then a battle lost (paused and continued on the way,
// the revive offer left to run out) and a battle won; each ends on the result screen, and the
// save files hold what it showed. A picture of every window the run reached is kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <json/json.h>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

const std::string kHost = std::string(ZAVEL_BINARY_DIR) + "/host/zavel";
const std::string kScripts = std::string(ZAVEL_SOURCE_DIR) + "/tests/ui/battle/scripts/";

using HostRun = ProgramRun;
using programrun::saveSection;

HostRun runHost(const std::vector<std::string>& args) {
    return programrun::run(kHost, args);
}

// Where the first line holding `part` stands in the output; npos when none does.
size_t at(const std::string& output, const std::string& part) {
    return output.find(part);
}

class ScriptedBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kHost)) GTEST_SKIP() << "the program is not built: " << kHost;
        ASSERT_FALSE(dir.empty());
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
    std::string shotOf(int window) const { return TempDir::read(dir + "shots/window_" + std::to_string(window) + ".txt"); }
    Json::Value profile() const { return saveSection(dir + "data/data/data_player_0.dat", "player"); }

    TempDir tmp{"zavel_scripted"};
    std::string dir = tmp.path();
};

}  // namespace

// A level started from the command line on a first start: the intro comic goes with it, so
// the comic's end never brings the title screen over the battle.
TEST_F(ScriptedBattleTest, ALevelStartedOnAFirstStartKeepsTheTitleAway) {
    const HostRun run = runHost({"--headless", "--mute", "--frames", "3000", "--seed", "1", "--level", "2",
                                 "--data-dir", dir + "data", "--window-shots", dir + "shots"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(shot(2));
    EXPECT_FALSE(shot(12));
}

TEST_F(ScriptedBattleTest, ALostBattleEndsOnTheResultScreenAfterTheReviveOfferRunsOut) {
    const HostRun run = play("lost_battle.txt", 5400);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& log = run.output;
    const size_t revive = at(log, "ReviveOffer::post");
    const size_t banner = at(log, "BattleOver::post lost");
    const size_t result = at(log, "BattleResult::post level 2 lost");
    ASSERT_NE(revive, std::string::npos) << log;
    ASSERT_NE(banner, std::string::npos) << log;
    ASSERT_NE(result, std::string::npos) << log;
    EXPECT_LT(revive, banner);
    EXPECT_LT(banner, result);
    EXPECT_EQ(at(log, "won-----"), std::string::npos);

    const std::string last = TempDir::read(dir + "last.txt");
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

    const std::string last = TempDir::read(dir + "last.txt");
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
    for (const Json::Value& tool : saveSection(dir + "data/data/data_tool_0.dat", "tools"))
        barrel = barrel || tool["id"].asInt() == 3;
    EXPECT_TRUE(barrel);
}
