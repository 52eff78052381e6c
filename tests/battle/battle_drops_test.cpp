// Deaths, the battle's progress, the drops of kills and reward boxes, the tutorial's drops,
// timed rewards and pausing.
#include "battle_flow_fixture.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"

namespace battletest {

class DropsTest : public BattleFlowTest {
protected:
    // The player's equipment for the drop tables: tool 1 alone, and the limited gun 2 next
    // to the unlimited pistol, each equipped or not.
    static void equip(bool tool, bool limitedGun) {
        ToolManager* tools = ToolManager::GetSingleton();
        for (const auto& t : tools->getToolList()) tools->useTool(t->id, false);
        if (tool) tools->useTool(1, true);
        WeaponManager* guns = WeaponManager::GetSingleton();
        guns->addWeapon(2, 1, false, false);
        guns->useGun(2, limitedGun);
    }
    void setUpDropLevel(const std::string& info = "40_15_15_10_20", const std::string& ratio = "35") {
        addLevel(kLevel, {{"monsters", "1001_1001_1001"},
                          {"drop_ratio", ratio},
                          {"drop_info", info},
                          {"drop_num", "5_15|1_1|40_80|10_25"}});
        ASSERT_EQ(prepareLevel(kLevel), 0);
    }
    std::vector<std::string> drops() const { return eventLog.with("31"); }
};

// A kill drops when its draw from 0 to 100 is below "drop_ratio"; the kind is a weighted pick
// over "drop_info" (tools only with a tool equipped, ammunition only with a limited gun
// equipped; a pick of 0 is always coins); the count comes from "drop_num" (ammunition from
// the gun's "dropbullet").
TEST_F(DropsTest, EachDropTableWithScriptedDraws) {
    struct Case {
        const char* name;
        std::string info;
        bool tool, gun, fromKill;
        std::vector<int> draws;
        const char* drop;  // "" none
        int drawsUsed;
    };
    const Case cases[] = {
        {"ratio draw at the ratio drops nothing", "40_15_15_10_20", true, true, true, {35}, "", 1},
        {"coins", "40_15_15_10_20", true, true, true, {34, 0, 3}, "31 123 456 1 0 8", 3},
        {"coins at the top of their weight", "40_15_15_10_20", true, true, true, {0, 40, 10}, "31 123 456 1 0 15", 3},
        {"a tool", "40_15_15_10_20", true, true, true, {0, 41, 0}, "31 123 456 8 1 1", 3},
        {"a heal", "40_15_15_10_20", true, true, true, {0, 56, 10}, "31 123 456 12 0 50", 3},
        {"rage", "40_15_15_10_20", true, true, true, {0, 71, 2}, "31 123 456 5 0 12", 3},
        {"ammunition", "40_15_15_10_20", true, true, true, {0, 81, 0, 4}, "31 123 456 10 2 10", 4},
        // Without a tool and a limited gun their weights are 0: the sum is 65.
        {"nothing equipped: 41 of 65 is a heal", "40_15_15_10_20", false, false, true, {0, 41, 0}, "31 123 456 12 0 40", 3},
        {"nothing equipped: 65 is rage", "40_15_15_10_20", false, false, true, {0, 65, 0}, "31 123 456 5 0 10", 3},
        {"a pick of 0 is coins even at weight 0", "0_15_15_10_20", true, true, true, {0, 0, 0}, "31 123 456 1 0 5", 3},
        {"a reward box always drops", "40_15_15_10_20", true, true, false, {0, 0}, "31 123 456 1 0 5", 2},
        {"a short weight list weighs the rest 0", "0_0_7", true, true, true, {0, 3, 0}, "31 123 456 12 0 40", 3},
    };
    int level = kLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        equip(c.tool, c.gun);
        addLevel(level, {{"monsters", "1001"},
                         {"drop_ratio", "35"},
                         {"drop_info", c.info},
                         {"drop_num", "5_15|1_1|40_80|10_25"}});
        ASSERT_EQ(prepareLevel(level), 0);
        eventLog.seen.clear();
        {
            ScriptedDraws draws({});
            draws.draws.assign(c.draws.begin(), c.draws.end());
            mgr()->rewards().checkDropReward(engine::Vec2(123.7f, 456.2f), c.fromKill);
            EXPECT_EQ(draws.used, c.drawsUsed);
        }
        deliver();
        std::vector<std::string> expected;
        if (*c.drop) expected.push_back(c.drop);
        EXPECT_EQ(drops(), expected);
        ++level;
    }
}

// A drop whose count and id both come out 0 is no drop; a level without "drop_ratio" never
// drops from kills, one of 100 on all but the draw of exactly 100.
TEST_F(DropsTest, EmptyDropsAndTheEdgesOfTheRatio) {
    equip(true, true);
    struct Case {
        const char* ratio;
        const char* num;
        std::vector<int> draws;
        bool drops;
    };
    const Case cases[] = {
        {"35", "0_0|1_1|40_80|10_25", {0, 0}, false},  // coins, but 0 of them
        {"0", "5_15|1_1|40_80|10_25", {0, 0, 0}, false},
        {"100", "5_15|1_1|40_80|10_25", {99, 0, 0}, true},
        {"100", "5_15|1_1|40_80|10_25", {100, 0, 0}, false},
    };
    int level = kLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ratio) + " " + c.num);
        addLevel(level, {{"monsters", "1001"}, {"drop_ratio", c.ratio}, {"drop_info", "40_15_15_10_20"}, {"drop_num", c.num}});
        ASSERT_EQ(prepareLevel(level), 0);
        eventLog.seen.clear();
        {
            ScriptedDraws draws({});
            draws.draws.assign(c.draws.begin(), c.draws.end());
            mgr()->rewards().checkDropReward(engine::Vec2(10, 20), true);
        }
        deliver();
        EXPECT_EQ(eventLog.count("31"), c.drops ? 1 : 0);
        ++level;
    }
}

// Deaths count by kind and report what is left of the level: 66 % after one of three; a
// summoned monster's death changes nothing but is still reported; a boss's end adds 1000,
// which takes the percentage below 0.
TEST_F(DropsTest, TheProgressFollowsTheKillsByKind) {
    setUpDropLevel("40_15_15_10_20", "0");
    enterBattle(kLevel);
    mgr()->startGame(layer());
    ASSERT_EQ(monsterCount(), 1);
    engine::Vec2 at = monster(0)->getPos();
    kill(monster(0));  // a real death reports itself
    deliver();
    EXPECT_EQ(eventLog.with("26"), (std::vector<std::string>{"26 66"}));
    EXPECT_FLOAT_EQ(eventLog.lastProgressPos.x, at.x);
    EXPECT_FLOAT_EQ(eventLog.lastProgressPos.y, at.y);
    EXPECT_EQ(mgr()->waves().getMonsterLeftPercent(), 66);

    mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(5, 5), battle::DEAD_SUMMONED);
    mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(5, 5), battle::DEAD_NORMAL);
    mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(5, 5), battle::DEAD_NORMAL);
    deliver();
    EXPECT_EQ(eventLog.with("26"), (std::vector<std::string>{"26 66", "26 66", "26 33", "26 0"}));
    EXPECT_EQ(mgr()->getKillNum(), 3);

    mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(5, 5), battle::DEAD_BOSS);
    EXPECT_EQ(mgr()->getKillNum(), 1003);
    EXPECT_EQ(mgr()->waves().getMonsterLeftPercent(), -33333);

    // The hero's death is its own event; an ally's or the saucer's changes nothing here.
    deliver();
    eventLog.seen.clear();
    mgr()->someOneDead(battle::UNIT_ROLE, engine::Vec2(5, 5), 0);
    mgr()->someOneDead(battle::UNIT_ALLY, engine::Vec2(5, 5), 0);
    mgr()->someOneDead(battle::UNIT_UFO, engine::Vec2(5, 5), 0);
    deliver();
    EXPECT_EQ(eventLog.seen, (std::vector<std::string>{"24"}));
    EXPECT_EQ(mgr()->getKillNum(), 1003);
}

// On a boss level deaths report no progress (the boss's health does); a monster that blew
// itself up is counted and reported but drops nothing; a tool standing in for a monster may
// drop at the origin.
TEST_F(DropsTest, BossLevelsAndSelfExplodersAndTools) {
    ScriptedDraws draws({});  // every draw 0: a drop of "drop_ratio" 100 always comes
    equip(true, true);
    addLevel(kLevel, {{"monsters", "1001_1001"}, {"isboss", "1"}, {"drop_ratio", "100"}});
    ASSERT_EQ(prepareLevel(kLevel), 0);
    mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(300, 200), battle::DEAD_NORMAL);
    deliver();
    EXPECT_EQ(eventLog.count("26"), 0);
    EXPECT_EQ(eventLog.count("31"), 1);

    addLevel(kLevel + 1, {{"monsters", "1001_1001"}, {"drop_ratio", "100"}});
    ASSERT_EQ(prepareLevel(kLevel + 1), 0);
    eventLog.seen.clear();
    mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(-10000, -1000), battle::DEAD_NORMAL);
    mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(0, 0), battle::DEAD_NORMAL);
    deliver();
    EXPECT_EQ(eventLog.with("26"), (std::vector<std::string>{"26 50", "26 0"}));
    ASSERT_EQ(eventLog.count("31"), 1);
    EXPECT_EQ(eventLog.with("31")[0].rfind("31 0 0 ", 0), 0u);
}

// The tutorial drops only at the kill counts its settings name: the first tool, rage, the
// last tool; at "guide_drop_group" it lets tools drop, pauses and says so once; its reward
// box gives "guide_box_coin" coins.
TEST_F(DropsTest, TheTutorialDropsAtItsKillCounts) {
    player()->setGuide(BattleConfig::iniInt("guide_battle_id"), false);
    ASSERT_EQ(prepareLevel(1), 0);  // 6 monsters
    enterBattle(1);
    mgr()->startGame(layer());
    ASSERT_TRUE(mgr()->isGuideBattle());
    ASSERT_FALSE(mgr()->canDropTool());
    deliver();
    eventLog.seen.clear();

    auto killOne = [&](int kind = battle::DEAD_NORMAL) {
        mgr()->someOneDead(battle::UNIT_MONSTER, engine::Vec2(600, 300), kind);
        deliver();
    };
    killOne();
    killOne();
    EXPECT_EQ(eventLog.seen, (std::vector<std::string>{"26 83", "31 600 300 8 1 3", "26 66", "31 600 300 5 0 100"}));
    eventLog.seen.clear();
    killOne();
    EXPECT_EQ(eventLog.seen, (std::vector<std::string>{"26 50", "6 1", "36"}));
    EXPECT_TRUE(mgr()->canDropTool());
    EXPECT_TRUE(mgr()->isBattlePause());
    eventLog.seen.clear();
    killOne(battle::DEAD_SUMMONED);  // the kill count stays at the drop group: no second drop
    killOne();
    killOne();
    EXPECT_EQ(eventLog.seen, (std::vector<std::string>{"26 50", "26 33", "26 16"}));
    eventLog.seen.clear();
    killOne();
    EXPECT_EQ(eventLog.seen, (std::vector<std::string>{"26 0", "31 600 300 8 1 2"}));

    eventLog.seen.clear();
    mgr()->rewards().checkDropReward(engine::Vec2(640, 360), false);
    deliver();
    EXPECT_EQ(eventLog.seen, (std::vector<std::string>{"31 640 360 1 0 50"}));
}

// A timed reward comes every drawn interval of "drop_time"; never with a least of 0, in the
// tutorial, or once the battle is won.
TEST_F(DropsTest, TimedRewardsComeEveryInterval) {
    addLevel(kLevel, {{"monsters", "1001_1001_1001"}, {"drop_time", "30_30"}});
    startBattle(kLevel);
    EXPECT_FLOAT_EQ(mgr()->rewards().getDropTimer(), 30.0f);
    int expected = 1;  // the tick that finds the timer run out
    for (float timer = 30.0f; timer > 0;) {
        timer -= kDt;
        ++expected;
    }
    EXPECT_EQ(ticksUntil([&] { return eventLog.count("32") == 1; }, expected + 5), expected);
    layer()->finish();

    struct Case {
        const char* name;
        int level;
        const char* dropTime;
        bool tutorial;
    };
    const Case quiet[] = {{"least 0", kLevel + 1, "0_30", false}, {"tutorial", 1, "", true}};
    for (const Case& c : quiet) {
        SCOPED_TRACE(c.name);
        if (c.tutorial) {
            player()->setGuide(BattleConfig::iniInt("guide_battle_id"), false);
        } else {
            addLevel(c.level, {{"monsters", "1001_1001_1001"}, {"drop_time", c.dropTime}});
        }
        startBattle(c.level);
        eventLog.seen.clear();
        tickBattle(60 * 40);
        EXPECT_EQ(eventLog.count("32"), 0);
        layer()->finish();
    }
}

// Pausing is announced once per change, and only in a running battle.
TEST_F(DropsTest, PausingIsAnnouncedOncePerChange) {
    mgr()->pauseBattle(true);
    deliver();
    EXPECT_FALSE(mgr()->isBattlePause());
    EXPECT_EQ(eventLog.count("6"), 0);
    startBattle(1);
    mgr()->pauseBattle(true);
    mgr()->pauseBattle(true);
    mgr()->pauseBattle(false);
    mgr()->pauseBattle(false);
    deliver();
    EXPECT_EQ(eventLog.with("6"), (std::vector<std::string>{"6 1", "6 0"}));
    EXPECT_EQ(mgr()->rewards().addRewardNum(12), 12);
    EXPECT_EQ(mgr()->rewards().addRewardNum(30), 42);
    EXPECT_EQ(mgr()->getRewardNum(), 42);
}

}  // namespace battletest
