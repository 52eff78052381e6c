// Description texts of guns, tools, allies, boats and buffs.

#include <gtest/gtest.h>

#include "core/common_config.h"
#include "core/events_dispatcher.h"
#include "progression/item_descriptions.h"
#include "progression/player_manager.h"
#include "progression/prog_fixture.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"


namespace {

class DescTest : public ProgressionTest {
protected:
    DescTest() : ProgressionTest(Data::Written) {}
    void SetUp() override {
        ProgressionTest::SetUp();
        writeStandardData();
        // Gun 3: its attack never grows, its clip grows by 3 per level.
        std::string guns = TempDir::read(root + "/datas/weapon.txt");
        std::string from = "\t6\tdes_gun2";
        guns.replace(guns.find(from), from.size(), "\t6|10_3\tdes_gun2");
        writeData("weapon.txt", guns);
        writeData(
            "monster.txt",
            table({
                row({"id", "isAlly", "skill", "atk_dec", "toolid", "hp", "hurt_change_percent",
                     "is_puton_self", "upgrade_cost", "costtype", "max_level", "unlock_cost",
                     "unlock_cost_type", "can_unlock"}),
                row({"101", "1", "1", "des_ally", "0", "100|10_20", "0", "0", "10", "1", "5", "10", "1",
                     "0"}),
                row({"102", "1", "2", "des_ally", "0", "100|10_10", "0", "0", "10", "1", "5", "10", "1",
                     "0"}),
                row({"103", "3", "0", "des_ally", "4", "100", "0", "0", "10", "1", "5", "10", "1", "0"}),
                row({"120", "100", "0", "des_boat", "0", "10|10_1", "0", "0", "10", "1", "5", "10", "1",
                     "0"}),
                row({"130", "200", "0", "des_ally", "0", "100", "4", "0", "10", "1", "5", "10", "1", "0"}),
            }));
        writeData("skill.txt", table({
                                   row({"id", "sptype", "bulletid", "attack"}),
                                   row({"1", "0", "2", "15"}),
                                   row({"2", "4", "0", "7|10_3"}),
                               }));
        loadConfig();
        Singleton<EventsDispatcher>::GetSingleton()->Init();
        player()->Init();
        weapons()->Init();
        tools()->Init();
        Singleton<PveManager>::GetSingleton()->Init();
    }
};

TEST_F(DescTest, GainOfTheLatestLevelIsCutAfterSubtracting) {
    // 12.5 at L and 10.4 at L - 1: 12 - 10.4 = 1.6, so 1.
    EXPECT_EQ(ItemDescriptions::levelGain("10.4|10_2.1", 2), 1);
    EXPECT_EQ(ItemDescriptions::levelGain("20|10_5", 3), 5);
    EXPECT_EQ(ItemDescriptions::levelGain("30", 4), 0);
}

TEST_F(DescTest, GunTexts) {
    // Gun 2, owned at level 1: bullet attack 20 and buff 3 (2 s, property 10).
    EXPECT_EQ(weapons()->getWeaponAtkDes(2), "Deals 20, slows 10 for 2.0 s.");
    weapons()->getWeaponData(2)->level = 2;
    EXPECT_EQ(weapons()->getWeaponAtkDes(2), "Deals 25, slows 13 for 2.5 s.");
    // Attack +5, clip +2, then the buff's lines: damage +2 (a percentage), property +3
    // (not one), time +0.5 s.
    EXPECT_EQ(weapons()->getWeaponUpgradeDes(2), "Attack+5 Clip+2 Damage+2% Effect+3 Time+0.5s");

    // Gun 3 is not owned: no upgrade text, an attack text at level 1.
    EXPECT_EQ(weapons()->getWeaponUpgradeDes(3), "");
    EXPECT_EQ(weapons()->getWeaponAtkDes(3), "Deals 30, slows prop for time s.");
    // Owned, its attack does not grow but its clip does: one space, then the clip line.
    weapons()->addWeapon(3, 2, false, false);
    EXPECT_EQ(weapons()->getWeaponUpgradeDes(3), " Clip+3");
}

TEST_F(DescTest, ToolTexts) {
    // Tool 1 at level 1: attack 8, hp 0 (below 3, so "hp" stays).
    EXPECT_EQ(tools()->getToolAtkDes(1), "Blast 8, holds hp.");
    tools()->getToolData(1)->level = 2;
    EXPECT_EQ(tools()->getToolAtkDes(1), "Blast 12, holds 20.");
    EXPECT_EQ(tools()->getToolUpgradeDes(1), "Damage+4 Health+20");
    // A health gain of 10 is below the line's threshold of 11.
    EXPECT_EQ(ItemDescriptions::toolUpgradeDes(config()->toolTable.FindRowById(3), 2), "Damage+4");

    // Tool 2 has no attack of its own: the buff's damage takes its place; hp 2 stays a word.
    EXPECT_EQ(tools()->getToolAtkDes(2), "Burns 5, holds hp.");
    tools()->getToolData(2)->level = 2;
    EXPECT_EQ(tools()->getToolUpgradeDes(2), " Damage+2% Effect+3 Time+0.5s");
    EXPECT_EQ(tools()->getToolUpgradeDes(3), "");  // not owned
    EXPECT_EQ(tools()->getToolAtkDes(3), "Blast 8, holds hp.");
}

TEST_F(DescTest, AllyTexts) {
    // Not owned: level 1 and no upgrade text.
    EXPECT_EQ(player()->getAllyUpgradeDes(101), "");
    EXPECT_EQ(player()->getAllyAtkDes(101), "Hits 20, 10 for 2.0 s.");
    player()->addAlly(101, 2, false, false);
    EXPECT_EQ(player()->getAllyUpgradeDes(101), "Attack+5 Health+20 Damage+2% Effect+3 Time+0.5s");

    // The sheep skill: attack from the skill, buff 14.
    EXPECT_EQ(player()->getAllyAtkDes(102), "Hits 7, 30 for 4.0 s.");
    player()->addAlly(102, 2, false, false);
    // No bullet row: the skill's attack is not counted for sptype 4; health +10 is below 11.
    EXPECT_EQ(player()->getAllyUpgradeDes(102), "");

    // The rage ally's bullet has no attack: the buff's damage takes its place.
    EXPECT_EQ(player()->getAllyAtkDes(103), "Hits 5, 10 for 2.0 s.");
    // The stab trap: its buff is "hurt_change_percent" and fills the attack.
    EXPECT_EQ(player()->getAllyAtkDes(130), "Hits 5, 10 for 3.0 s.");
}

TEST_F(DescTest, BoatHealthReplacesTheWordFrom11) {
    EXPECT_EQ(player()->getAllyAtkDes(120), "Boat with hp health.");  // 10 at level 1
    player()->addAlly(120, 2, false, false);
    EXPECT_EQ(player()->getAllyAtkDes(120), "Boat with 11 health.");
}

TEST_F(DescTest, BuffLines) {
    std::string text;
    ItemDescriptions::setBuffUpgradeDes(4, 2, text);  // "5_2_0": no "%"; time does not grow
    EXPECT_EQ(text, " Damage+2 Effect+4%");
    text = "x";
    ItemDescriptions::setBuffUpgradeDes(77, 2, text);  // no row: nothing added
    EXPECT_EQ(text, "x");

    text = "atk prop time";
    ItemDescriptions::setBuffAtkDes(3, 3, text, false);
    EXPECT_EQ(text, "atk 16 3.0");
    text = "atk prop time";
    ItemDescriptions::setBuffAtkDes(3, 3, text, true);
    EXPECT_EQ(text, "9 16 3.0");
}

}  // namespace
