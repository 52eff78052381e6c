// Whole flows of the game played by the play-through player from a fresh writable folder,
// through its real screens and touches only: the tutorial level and the two after it won and
// kept in the level file; a battle in which the player never fires lost through the revive
// offer; a quit by SIGTERM in the middle of a saucer battle that gives the stolen goods back
// before the files are saved.

#include <map>

#include "play_fixture.h"

using namespace playtest;

namespace {

// The goods the saucer takes: the ammunition of the guns in use (the pistol's is endless) and
// the tools in use, by id, as the files hold them.
struct Goods {
    std::map<int, int> ammo, tools;
    std::map<int, int> stashedAmmo, stashedTools;  // what a saucer holds (0 once it gave back)
    int total() const {
        int n = 0;
        for (const auto& [id, v] : ammo) n += v;
        for (const auto& [id, v] : tools) n += v;
        return n;
    }
};

Goods goodsIn(const std::string& dataDir) {
    Goods g;
    for (const Json::Value& gun : saveSection(dataDir + "data_weapon_0.dat", "weapons")) {
        if (!gun["isuse"].asBool() || gun["id"].asInt() == 1) continue;
        g.ammo[gun["id"].asInt()] = gun["amm"].asInt();
        g.stashedAmmo[gun["id"].asInt()] = gun["realAmm"].asInt();
    }
    for (const Json::Value& tool : saveSection(dataDir + "data_tool_0.dat", "tools")) {
        if (!tool["isuse"].asBool()) continue;
        g.tools[tool["id"].asInt()] = tool["num"].asInt();
        g.stashedTools[tool["id"].asInt()] = tool["realNum"].asInt();
    }
    return g;
}

}  // namespace

TEST_F(PlaythroughTest, TheTutorialLevelAndTheNextTwoAreWonAndKept) {
    const PlayRun run = play({"--levels", "3", "--data-dir", dir.folder()});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> levels = linesStartingWith(run.output, "level ");
    ASSERT_EQ(levels.size(), 3u) << run.output;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(levels[i].rfind("level  " + std::to_string(i + 1) + "  try 1  won", 0), 0u) << levels[i];
    }
    ASSERT_EQ(linesStartingWith(run.output, "total ").size(), 1u) << run.output;
    EXPECT_NE(run.output.find("levels passed 3"), std::string::npos) << run.output;

    loadSaves();
    PveManager* pve = PveManager::GetSingleton();
    EXPECT_EQ(pve->getCurLevel(), 4);
    // The opening dialogue of level 1 and the new monsters of levels 1 and 3 were shown once,
    // so they are not shown again.
    EXPECT_FALSE(pve->needShowChat(1, 1));
    EXPECT_EQ(pve->needShowNewMonster(1), 0);
    EXPECT_EQ(pve->needShowNewMonster(3), 0);
    // The first clears' rewards: the shotgun of level 1 and three barrels of level 2; the
    // coins went on upgrades of the pistol in the shop between the levels.
    EXPECT_NE(WeaponManager::GetSingleton()->getWeaponData(2), nullptr);
    ToolData* barrels = ToolManager::GetSingleton()->getToolData(3);
    ASSERT_NE(barrels, nullptr);
    EXPECT_GE(barrels->num, 3);
    ASSERT_NE(WeaponManager::GetSingleton()->getWeaponData(1), nullptr);
    EXPECT_GE(WeaponManager::GetSingleton()->getWeaponData(1)->level, 2);
    // The tutorial went on past the battles and the shop of its first part.
    EXPECT_GE(PlayerManager::GetSingleton()->getGuide(), 12);
}

TEST_F(PlaythroughTest, ABattleWithoutFiringIsLostThroughTheReviveOffer) {
    ASSERT_EQ(play({"--levels", "1", "--data-dir", dir.folder()}).status, 0);
    const PlayRun run = play({"--battles", "1", "--no-fire", "--trace", "--data-dir", dir.folder()});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> levels = linesStartingWith(run.output, "level ");
    ASSERT_EQ(levels.size(), 1u) << run.output;
    EXPECT_EQ(levels[0].rfind("level  2  try 1  lost", 0), 0u) << levels[0];
    // Both breads bought a revive; the third fall found none and gave the battle up.
    EXPECT_NE(levels[0].find("revived 2, then refused"), std::string::npos) << levels[0];
    const size_t revive = run.output.rfind("open  revive");
    const size_t banner = run.output.find("open  banner");
    const size_t result = run.output.find("open  result");
    ASSERT_NE(revive, std::string::npos) << run.output;
    ASSERT_NE(banner, std::string::npos) << run.output;
    ASSERT_NE(result, std::string::npos) << run.output;
    EXPECT_LT(revive, banner);
    EXPECT_LT(banner, result);

    loadSaves();
    EXPECT_EQ(PveManager::GetSingleton()->getCurLevel(), 2);  // not passed
    EXPECT_EQ(PlayerManager::GetSingleton()->getProp(ItemType::Bread), 0);
}

TEST_F(PlaythroughTest, SigtermInASaucerBattleLosesNothing) {
    // Levels 1 to 5 won; level 6 brings the saucer.
    ASSERT_EQ(play({"--levels", "5", "--data-dir", dir.folder()}).status, 0);
    const std::string data = dir.path() + "data/";
    const Goods before = goodsIn(data);
    ASSERT_GT(before.total(), 0) << "no goods in use for the saucer to take";

    Background player({"--battles", "1", "--trace", "--data-dir", dir.folder()}, dir.path() + "run.txt");
    ASSERT_TRUE(player.waitFor("the saucer took the goods", 120)) << player.output();
    // The theft is saved at once: the files soon hold the goods in the saucer's stash.
    for (int i = 0; i < 200 && goodsIn(data).total() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(goodsIn(data).total(), 0);
    player.signal(SIGTERM);
    ASSERT_EQ(player.wait(), 0) << player.output();
    EXPECT_NE(player.output().find("quitting on a signal"), std::string::npos);

    const Goods after = goodsIn(data);
    EXPECT_EQ(after.ammo, before.ammo);
    EXPECT_EQ(after.tools, before.tools);
    for (const auto& [id, n] : after.stashedAmmo) EXPECT_EQ(n, 0) << "gun " << id;
    for (const auto& [id, n] : after.stashedTools) EXPECT_EQ(n, 0) << "tool " << id;
}
