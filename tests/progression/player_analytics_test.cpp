/*
 * Drives the progression managers through starts, grants and purchases and compares the analytics
 * reports with exact texts in exact order. take() hands over what was reported since the previous
 * call and empties the list, so each block acts first and drains afterwards.
 */
#include "engine/analytics/stats_client.h"
#include "progression/item_grant.h"
#include "prog_fixture.h"
#include "services/sdk_analytics.h"

namespace {

using ProgressionReports = ReportingTest;

TEST_F(ProgressionReports, WhatTheManagersReport) {
    player()->Init();
    // A new player's starting amounts, every default ally reported, also a refused one.
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "bonus(800.0,3)",
                          "bonus(\"reborn_0\",2,1.0,3)",
                          "bonus(\"energy_0\",30,1.0,3)",
                          "bonus(\"ally_2000\",1,1.0,3)",
                          "bonus(\"ally_3000\",1,1.0,3)",
                          "bonus(\"ally_2002\",1,1.0,3)",
                      }));
    weapons()->Init();
    tools()->Init();
    EXPECT_TRUE(take().empty());

    // The last argument of grant returns as the last number of the report. Coins report only their
    // amount, so 50 of type 1 gives bonus(50.0,4), while the other types report a name built from
    // kind and id, then the count.
    ItemGrant::grant(1, 0, 50, true, 4);
    ItemGrant::grant(9, 2, 1, true, 4);
    ItemGrant::grant(12, 7, 1, true, 4);  // grants nothing, still reported
    EXPECT_EQ(take(), (std::vector<std::string>{"bonus(50.0,4)", "bonus(\"weapon_2\",1,1.0,4)",
                                                "bonus(\"blood_pack_7\",1,1.0,4)"}));

    player()->setProp(2, 135);
    EXPECT_EQ(weapons()->buyBullet(3), 0);
    // Upgrades are reported under id 0 of their kind, so gun 3 shows up as weapon_0, while unlocks
    // keep the real id, as in ally_2001.
    EXPECT_EQ(weapons()->upgradeGun(3), 0);
    EXPECT_EQ(weapons()->unlockGun(config()->weaponTable.FindRowById(2)), -1);  // owned: nothing reported
    EXPECT_EQ(player()->upgradeAlly(2000), 0);
    EXPECT_EQ(player()->unlockAlly(config()->monsterTable.FindRowById(2001)), 0);
    EXPECT_EQ(tools()->buyToolNum(1), 0);
    EXPECT_EQ(tools()->upgradeTool(1), 0);
    EXPECT_EQ(tools()->unlockTool(config()->toolTable.FindRowById(3)), 0);
    tools()->expendTool(1);
    EXPECT_EQ(player()->reborn(), 0);
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "buy(\"bullet_3\",10,0.5)",
                          "buy(\"weapon_0\",1,100.0)",
                          "buy(\"ally_0\",1,100.0)",
                          "buy(\"ally_2001\",1,20.0)",
                          "buy(\"tool_1\",1,30.0)",
                          "buy(\"tool_0\",1,200.0)",
                          "buy(\"tool_3\",1,10.0)",
                          "use(\"tool_1\",1,30.0)",
                          "use(\"reborn_0\",1,1.0)",
                      }));
}

}  // namespace
