// The whole road from a fresh writable folder: the intro comic skipped, the title's start, level
// 1 on the map, the loading screen and the battle HUD it opens, then a quit that saves the four
// files with what the road spent. Once in the game's own process with the HUD standing in (its
// opening recorded, its layout in the draw list), and through the real program with an input
// script, headless and in a window on SDL's dummy drivers.

#include <filesystem>
#include <fstream>

#include <json/json.h>

#include "battle/battle_manager.h"
#include "engine/render/draw_list.h"
#include "menu_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "ui/menus/loading.h"

using namespace menutest;

namespace {

// The same taps the script below gives, in game coordinates.
const engine::Vec2 kSkip(1180, 670);     // the comic's skip button
const engine::Vec2 kStart(640, 150);     // the title's start button, once it is up
const engine::Vec2 kLevelOne(150, 180);  // level 1: (150, 70) on the map, whose view starts at y 110

const char* const kScript =
    "# skip the comic, start on the title, tap level 1 on the map\n"
    "10 down 1180 670\n"
    "11 up 1180 670\n"
    "200 down 640 150\n"
    "201 up 640 150\n"
    "240 down 150 180\n"
    "241 up 150 180\n";

using programrun::saveSection;

// Something under the node (or the node itself) is drawn.
bool drawListHas(const engine::render::DrawList& list, const engine::Node* node) {
    for (const auto& item : list.items)
        for (const engine::Node* n = item.node; n; n = n->getParent())
            if (n == node) return true;
    return false;
}

class RoadTest : public MenuTest {
protected:
    // The taps of the script: the comic skipped, the title's start, level 1; true once the
    // loading screen is up.
    bool toTheLoadingScreen() {
        runner.steps(9);
        tapAt(kSkip);
        EXPECT_FALSE(windows->isOpen(WindowId::Video));
        EXPECT_TRUE(windows->isOpen(WindowId::Login));
        runner.steps(188);  // the title's entry is over
        tapAt(kStart);
        EXPECT_TRUE(windows->isOpen(WindowId::MainUI));
        EXPECT_FALSE(windows->isOpen(WindowId::Login));
        runner.steps(38);
        tapAt(kLevelOne);
        return runner.runUntil([this] { return windows->isOpen(WindowId::Loading); }, 120);
    }
    // The back key and the confirm box's OK: every window closes and the four files are saved.
    void quit() {
        runner.pressBack();
        ASSERT_TRUE(windows->isOpen(WindowId::Alert));
        advance(0.5);
        clearSaves();
        tap(widgetOf(WindowId::Alert, "btn_ok"));
        ASSERT_TRUE(runner.runUntil([] { return engine::Director::getInstance()->hasEnded(); }, 120));
        EXPECT_EQ(saves, theFourFiles());
    }
};

TEST_F(RoadTest, FromAFreshFolderToTheBattleHudAndAQuitThatSavesTheRoad) {
    windows->registerWindow<Hud>();
    ASSERT_TRUE(windows->isOpen(WindowId::Video));
    const int energy = player()->getProp(ItemType::Energy);
    const int cost = config()->gameTable.FindRowById(1)->Get("energy").toInt();

    ASSERT_TRUE(toTheLoadingScreen());
    // The loading screen is what the frame shows on top.
    engine::render::DrawList list = engine::render::buildRunningSceneList();
    EXPECT_TRUE(drawListHas(list, windows->getWindow(WindowId::Loading)->getLayout()));
    ASSERT_TRUE(runner.runUntil([this] { return windows->isOpen(WindowId::Battle); }, 300));
    EXPECT_EQ(Hud::instance()->posts, std::vector<int>{1});
    EXPECT_FALSE(windows->isOpen(WindowId::Loading));
    list = engine::render::buildRunningSceneList();
    EXPECT_TRUE(drawListHas(list, windows->getWindow(WindowId::Battle)->getLayout()));
    // The tutorial's overlay points at level 1 on the map; the tap on it ends that step.
    EXPECT_EQ(events, (std::vector<std::string>{"CLOSE 18", "OPEN 12", "CLOSE 12", "OPEN 11", "OPEN 0", "CLOSE 11",
                                                "OPEN 1", "CLOSE 1", "OPEN 2"}));

    quit();
    const Json::Value profile = saveSection(dir + "data/data_player_0.dat", "player");
    EXPECT_EQ(profile["energy"].asInt(), energy - cost);
    EXPECT_EQ(profile["guide"].asInt(), 3);  // the comic's step and the map's level tap are done
    const Json::Value levels = saveSection(dir + "data/data_pve_0.dat", "pve");
    EXPECT_EQ(levels["curLevel"]["level"].asInt(), 1);
    EXPECT_FALSE(saveSection(dir + "data/data_weapon_0.dat", "weapons").empty());
    EXPECT_FALSE(saveSection(dir + "data/data_tool_0.dat", "tools").empty());
}

// The battle HUD of the game itself: it takes the level and its battle begins.
TEST_F(RoadTest, WithTheGamesOwnHudTheBattleBegins) {
    ASSERT_TRUE(windows->hasCreator(WindowId::Battle));
    const int energy = player()->getProp(ItemType::Energy);
    ASSERT_TRUE(toTheLoadingScreen());
    ASSERT_TRUE(runner.runUntil([this] { return windows->isOpen(WindowId::Battle); }, 300));
    EXPECT_FALSE(windows->isOpen(WindowId::Loading));
    EXPECT_TRUE(windows->isOpen(WindowId::MainUI));  // under the battle, for the way back
    EXPECT_TRUE(drawListHas(engine::render::buildRunningSceneList(), windows->getWindow(WindowId::Battle)->getLayout()));
    // The first level shows the new monster's description and the opening dialogue first: the
    // player taps through them (and what the tutorial points at).
    int frame = 0;
    ASSERT_TRUE(runner.runUntil(
        [&] {
            if (++frame % 30 == 0 && !battle::BattleManager::GetSingleton()->isBattleStart()) {
                if (windows->isOpen(WindowId::Description)) windows->close(WindowId::Description);
                if (windows->isOpen(WindowId::Dialogue)) tapAt(engine::Vec2(640, 500));
            }
            return battle::BattleManager::GetSingleton()->isBattleStart();
        },
        3000));
    EXPECT_EQ(battle::BattleManager::GetSingleton()->getGameId(), 1);
    quit();
    EXPECT_EQ(saveSection(dir + "data/data_player_0.dat", "player")["energy"].asInt(),
              energy - config()->gameTable.FindRowById(1)->Get("energy").toInt());
}

// ---- the real program --------------------------------------------------------------------------

const std::string kHost = std::string(ZAVEL_BINARY_DIR) + "/host/zavel";

ProgramRun runHost(const std::string& env, const std::vector<std::string>& args) {
    return programrun::run(kHost, args, env);
}

class ScriptedRoadTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kHost)) GTEST_SKIP() << "the program is not built: " << kHost;
        ASSERT_FALSE(dir.empty());
        std::ofstream(dir + "/road.txt") << kScript;
    }
    TempDir tmp{"zavel_road"};
    std::string dir = tmp.folder();
};

TEST_P(ScriptedRoadTest, TheScriptReachesTheBattleAndTheQuitSavesTheFourFiles) {
    const bool window = GetParam();
    const std::string data = dir + "/fresh";  // does not exist yet
    std::vector<std::string> args = {"--frames", "420", "--data-dir", data, "--script", dir + "/road.txt",
                                     "--screenshot", dir + "/last.txt", "--mute"};
    if (!window) args.insert(args.begin(), "--headless");
    if (window) args.insert(args.end(), {"--log-level", "info"});  // a window run logs warnings only
    const ProgramRun run = runHost(window ? "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZAVEL_FIXED_STEP=1" : "", args);
    if (run.output.find("needs a build with SDL2") != std::string::npos) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;

    // The loading screen ended by opening the battle HUD, which the last frame shows (its gun
    // button); the map stays open under it but is not drawn.
    EXPECT_NE(run.output.find("loading: level 1 is loaded, the battle screen opens"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("did not open for level 1"), std::string::npos) << run.output;
    const std::string last = TempDir::read(dir + "/last.txt");
    EXPECT_EQ(last.find("name=img_loadingBg"), std::string::npos);  // the loading screen is gone
    EXPECT_NE(last.find("name=icon_gun"), std::string::npos);
    EXPECT_EQ(last.find("name=temp"), std::string::npos);  // the map's level buttons, covered

    if (!window) {
        // Headless time is the frames': the loading screen is up at frame 330.
        ASSERT_EQ(runHost("", {"--headless", "--frames", "330", "--data-dir", dir + "/again", "--script",
                               dir + "/road.txt", "--screenshot", dir + "/mid.txt", "--mute"})
                      .status,
                  0);
        const std::string mid = TempDir::read(dir + "/mid.txt");
        EXPECT_NE(mid.find("name=img_loadingBg"), std::string::npos) << mid.substr(0, 2000);
        EXPECT_NE(mid.find("name=girl"), std::string::npos);
    }

    for (const char* name : {"data_player_0.dat", "data_weapon_0.dat", "data_tool_0.dat", "data_pve_0.dat"})
        EXPECT_TRUE(std::filesystem::exists(data + "/data/" + name)) << name;
    const Json::Value profile = saveSection(data + "/data/data_player_0.dat", "player");
    EXPECT_EQ(profile["energy"].asInt(), profile["energy_max"].asInt() - 3) << run.output;
    EXPECT_EQ(profile["guide"].asInt(), 3);
    EXPECT_EQ(profile["coin"].asInt(), 800);
}

INSTANTIATE_TEST_SUITE_P(Host, ScriptedRoadTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("InTheWindow") : std::string("Headless");
});

}  // namespace
