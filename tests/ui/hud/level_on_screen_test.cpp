// A level played in the desktop window (SDL's dummy drivers): the host starts it as the map
// would, the script fires at the monsters, and the frame's draw list shows the HUD, the hero,
// the monsters and the bullets.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

const std::string kHost = std::string(ZAVEL_BINARY_DIR) + "/host/zavel";

// One drawn thing: its kind, where its quad starts, its art and its node's name.
struct Drawn {
    std::string kind, art, name;
    float x = 0, y = 0;
};

std::string field(const std::string& line, const std::string& key) {
    std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 2;
    std::size_t end = line.find(' ', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::vector<Drawn> readDrawList(const std::string& path) {
    std::vector<Drawn> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("drawlist", 0) == 0) continue;
        Drawn d;
        d.kind = line.substr(0, line.find(' '));
        d.art = field(line, "art");
        d.name = field(line, "name");
        std::sscanf(field(line, "pos").c_str(), "(%f,%f)", &d.x, &d.y);
        out.push_back(d);
    }
    return out;
}

class LevelOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kHost)) GTEST_SKIP() << "the host is not built: " << kHost;
        ASSERT_FALSE(dir.empty());
    }
    TempDir tmp{"zavel_level"};
    std::string dir = tmp.folder();
};

TEST_F(LevelOnScreen, ARunningBattleShowsTheHudTheHeroMonstersAndBullets) {
    // Hold the finger down on the field from frame 200 (the waves are out by then).
    std::ofstream(dir + "/fire.txt") << "200 down 900 300\n230 move 950 350\n260 move 1000 250\n";
    const std::string shot = dir + "/battle.txt";
    const ProgramRun run = programrun::run(
        kHost,
        {"--level", "2", "--frames", "300", "--data-dir", dir + "/d", "--script", dir + "/fire.txt", "--screenshot", shot,
         "--log-level", "info"},
        // On a fixed step the script's frames are the same game time on a busy machine.
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZAVEL_FIXED_STEP=1");
    const std::string& output = run.output;
    if (output.find("no window backend in this build") != std::string::npos)
        GTEST_SKIP() << "built without SDL";
    ASSERT_TRUE(run.status == 0) << output;
    EXPECT_NE(output.find("window: 1280x720"), std::string::npos) << "it ran in the window:\n" << output;

    const std::vector<Drawn> drawn = readDrawList(shot);
    ASSERT_FALSE(drawn.empty()) << output;
    auto onScreen = [](const Drawn& d) { return d.x > -100 && d.x < 1280 && d.y > -100 && d.y < 720; };
    int gunButtons = 0, hero = 0, monsters = 0, bullets = 0, bars = 0;
    for (const Drawn& d : drawn) {
        if (!onScreen(d)) continue;
        gunButtons += d.name == "icon_gun_bg" ? 1 : 0;
        bars += d.name == "bg_hp_my" || d.name == "bg_hp_monster" ? 1 : 0;
        if (d.kind == "armature") (d.art.rfind("hero", 0) == 0 ? hero : monsters) += 1;
        bullets += d.art.rfind("icon/bullet/", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(gunButtons, 1) << "the pistol's button";
    EXPECT_EQ(bars, 2) << "the hero's and the enemies' bars";
    EXPECT_EQ(hero, 1);
    EXPECT_GE(monsters, 1);
    EXPECT_GE(bullets, 1) << "the hero is firing";
}

}  // namespace

namespace {

// A player's window run prints what went wrong only: no per-frame or per-object lines (the
// monster count, the tools' farewells, the file lookups); --log-level brings them back.
TEST_F(LevelOnScreen, AWindowRunLogsWarningsAndErrorsOnlyUnlessAskedForMore) {
    std::ofstream(dir + "/fire.txt") << "200 down 900 300\n260 up 1000 250\n";
    auto runWith = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = {"--level", "2", "--frames", "240", "--data-dir", dir + "/d", "--script",
                                         dir + "/fire.txt", "--mute"};
        args.insert(args.end(), more.begin(), more.end());
        return programrun::run(kHost, args, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZAVEL_FIXED_STEP=1");
    };
    const ProgramRun quiet = runWith({});
    if (quiet.output.find("no window backend in this build") != std::string::npos)
        GTEST_SKIP() << "built without SDL";
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    for (const char* chatty : {"[I]", "[D]", "MonsterNum", "window: 1280x720"})
        EXPECT_EQ(quiet.output.find(chatty), std::string::npos) << chatty << " in:\n" << quiet.output;

    const ProgramRun told = runWith({"--log-level", "info"});
    ASSERT_EQ(told.status, 0) << told.output;
    EXPECT_NE(told.output.find("window: 1280x720"), std::string::npos) << told.output;
    EXPECT_NE(told.output.find("MonsterNum"), std::string::npos) << told.output;
}

}  // namespace
