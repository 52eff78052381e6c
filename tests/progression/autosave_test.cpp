// The ten-second autosave passes over a store with nothing new, and still saves what the
// battle changes in place and what the disk lost.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/save_file.h"
#include "item_types.h"
#include "prog_fixture.h"
#include "progression/item_grant.h"

namespace {

class Autosave : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        startAll();
        pve()->Init();
        ItemGrant::grant(ItemType::Gun, 2, 1, false, 0);
        ItemGrant::grant(ItemType::Tool, 3, 2, false, 0);
        ItemGrant::grant(ItemType::Store, 2, 1, false, 0);
        ASSERT_FALSE(weapons()->getWeaponList().empty());
        ASSERT_FALSE(tools()->getToolList().empty());
        ASSERT_FALSE(player()->getAllyList().empty());
        ASSERT_FALSE(player()->getRoleList().empty());
        ASSERT_FALSE(pve()->getOtherList().empty());
        flushSaves();
        recordWrites();
    }
    void TearDown() override {
        engine::files::setSaveFaultHook({});
        holdSaves("");
        ProgressionTest::TearDown();
    }
    static void autosaveAll() {
        player()->autosave();
        weapons()->autosave();
        tools()->autosave();
        pve()->autosave();
    }
    // The files written by one autosave, by name.
    std::map<std::string, int> autosaveWrites() {
        writes.clear();
        autosaveAll();
        flushSaves();
        return writes;
    }
    static std::string name(const std::string& path) {
        return std::filesystem::path(path).filename().string();
    }
};

TEST_F(Autosave, WhatIsChangedInPlaceReachesTheFileAndNothingElseIsWritten) {
    EXPECT_TRUE(autosaveWrites().empty());

    WeaponData& gun = *weapons()->getWeaponList().front();
    ToolData& tool = *tools()->getToolList().front();
    AllyData& ally = *player()->getAllyList().front();
    RoleData& role = *player()->getRoleList().front();
    OtherToolData& stored = *pve()->getOtherList().front();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string file;
        std::function<Json::Value()> read;  // the saved value that must follow
        Json::Value expected;
    };
    const std::string guns = weaponFile(), toolsAt = toolFile(), profile = playerFile(), levels = pvePath();
    auto first = [](const std::string& path, const char* key, const char* field) {
        return [path, key, field] { return section(path, key)[0u][field]; };
    };
    auto pveFirst = [this](const char* field) {
        return [this, field] {
            Json::Value v;
            EXPECT_TRUE(engine::json::parse(pveText(), &v));
            return v["otherList"][0u][field];
        };
    };
    const Case cases[] = {
        {"rounds fired from the clip",
         [&] {
             gun.clip = 3;
             gun.amm = 40;
         },
         guns, first(guns, "weapons", "amm"), 43},
        {"a gun's real stock", [&] { gun.realAmm = 7; }, guns, first(guns, "weapons", "realAmm"), 7},
        {"a gun put on", [&] { gun.isUse = !gun.isUse; }, guns, first(guns, "weapons", "isuse"),
         gun.isUse ? 0 : 1},
        {"a gun's level", [&] { gun.level = 4; }, guns, first(guns, "weapons", "level"), 4},
        {"a tool thrown", [&] { tool.num = 11; }, toolsAt, first(toolsAt, "tools", "num"), 11},
        {"a tool's new mark", [&] { tool.isNewUnlock = !tool.isNewUnlock; }, toolsAt,
         first(toolsAt, "tools", "isNewUnlock"), tool.isNewUnlock ? 0 : 1},
        {"an ally's level", [&] { ally.level = 6; }, profile, first(profile, "ally", "level"), 6},
        {"a hero role chosen", [&] { role.isUse = !role.isUse; }, profile,
         first(profile, "role_list", "isUse"), role.isUse ? 0 : 1},
        {"a store item used", [&] { stored.num = 9; }, levels, pveFirst("num"), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        std::map<std::string, int> written = autosaveWrites();
        EXPECT_EQ(written, (std::map<std::string, int>{{name(c.file), 1}}));
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_TRUE(autosaveWrites().empty());  // saved once, then nothing new
    }
}

TEST_F(Autosave, AFileTheDiskLostOrFailedToTakeIsWrittenAgainThoughNothingChanged) {
    // Deleted behind the game's back.
    std::filesystem::remove(toolFile());
    EXPECT_EQ(autosaveWrites(), (std::map<std::string, int>{{name(toolFile()), 1}}));
    EXPECT_TRUE(std::filesystem::exists(toolFile()));

    // A write the disk refused: the next autosave tries again, then rests.
    engine::files::setSaveFaultHook([this](engine::files::SaveStep step, const std::string& path) {
        if (step == engine::files::SaveStep::OpenTemp) ++writes[name(path)];
        return step == engine::files::SaveStep::WriteTemp ? engine::files::SaveFault::NoSpace
                                                          : engine::files::SaveFault::None;
    });
    weapons()->getWeaponList().front()->realAmm = 5;
    EXPECT_EQ(autosaveWrites(), (std::map<std::string, int>{{name(weaponFile()), 1}}));
    recordWrites();
    EXPECT_EQ(autosaveWrites(), (std::map<std::string, int>{{name(weaponFile()), 1}}));
    EXPECT_EQ(section(weaponFile(), "weapons")[0u]["realAmm"], 5);
    EXPECT_TRUE(autosaveWrites().empty());
}

TEST_F(Autosave, AChangeMadeWhileSavesAreHeldIsWrittenOnceTheyAreLetThrough) {
    holdSaves("the test holds them");
    weapons()->getWeaponList().front()->realAmm = 7;
    EXPECT_TRUE(autosaveWrites().empty());
    holdSaves("");
    EXPECT_EQ(autosaveWrites(), (std::map<std::string, int>{{name(weaponFile()), 1}}));
    EXPECT_EQ(section(weaponFile(), "weapons")[0u]["realAmm"], 7);
    EXPECT_TRUE(autosaveWrites().empty());
}

TEST_F(Autosave, StampsThatOnlyFollowTheClockAreNoNews) {
    // Energy and slot plays full: each tick sets their stamps to the clock.
    player()->setProp(PlayerManager::kEnergy, player()->getProp(PlayerManager::kEnergyMax));
    // The first tick of a new player is a day change: a real change, saved.
    pve()->Tick(0.016f);
    ASSERT_GE(pve()->getRandLeftTimes(), 3);
    EXPECT_EQ(autosaveWrites(), (std::map<std::string, int>{{name(pvePath()), 1}}));
    // An autosave every minute of half an hour: the stamps are written only once they run ten
    // minutes ahead of their files, so a kill never leaves a file that far behind the clock
    // (on the next start it is how long the player has waited).
    std::map<std::string, int> written;
    for (int minute = 1; minute <= 30; ++minute) {
        engine::Clock::set(kStart + 60.0 * minute);
        player()->Tick(0.016f);
        pve()->Tick(0.016f);
        for (const auto& [file, n] : autosaveWrites()) written[file] += n;
        if (minute % 10 == 0) {
            EXPECT_DOUBLE_EQ(section(playerFile(), "player")["last_energy_add_time"].asDouble(), kStart + 60.0 * minute);
            EXPECT_EQ(section(pvePath(), "pve")["last_rand_add_time"].asDouble(), kStart + 60.0 * minute);
        }
    }
    EXPECT_EQ(written, (std::map<std::string, int>{{name(playerFile()), 3}, {name(pvePath()), 3}}));
    EXPECT_TRUE(autosaveWrites().empty());

    // Once the energy is spent its stamp counts again: the save that spent it carries it, and a
    // later tick that moves it (a point regained) is saved.
    player()->subProp(PlayerManager::kEnergy, 5);
    flushSaves();
    const double spentAt = section(playerFile(), "player")["last_energy_add_time"].asDouble();
    EXPECT_DOUBLE_EQ(spentAt, kStart + 60.0 * 30);
    engine::Clock::set(kStart + 60.0 * 30 + 300.0);
    player()->Tick(0.016f);
    autosaveWrites();
    EXPECT_DOUBLE_EQ(section(playerFile(), "player")["last_energy_add_time"].asDouble(), spentAt + 300.0);
}

}  // namespace
