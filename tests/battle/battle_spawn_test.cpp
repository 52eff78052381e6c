// The battle tick's spawning: spawn ticks and bursts, the ways a wave waits, summons, the
// tutorial's first wave, tool throwers, the monster pool, the random positions and the
// saucer's crossings.
#include "app/game_manager.h"
#include "battle/battle_config.h"
#include "battle/tool.h"
#include "battle/ufo.h"
#include "battle_flow_fixture.h"
#include "engine/scene/sprite.h"

namespace battletest {

class SpawnTest : public BattleFlowTest {
protected:
    // The ticks (0 = the start) at which a new monster joined the battle, over maxTicks ticks.
    std::vector<int> spawnTicks(int maxTicks) {
        std::vector<int> at;
        int seen = 0;
        for (int t = 0; t <= maxTicks; ++t) {
            if (t > 0) tickBattle();
            int now = static_cast<int>(mgr()->getMonsters().size() + mgr()->getMonsterPool().size());
            for (; seen < now; ++seen) at.push_back(t);
        }
        return at;
    }
};

// The first monster comes with the start, the next ones a short gap apart; a full burst is
// followed by the long gap.
TEST_F(SpawnTest, SpawnTicksFollowTheShortGapAndTheLongGapAfterABurst) {
    struct Case {
        const char* burst;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {"5_5", {0, 10, 20}},  // one burst holds the wave
        {"2_2", {0, 10, 40}},  // the third comes after the long gap
        {"1_1", {0, 30, 60}},  // every monster is a burst of its own
    };
    int level = kLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burst);
        setIni("create_monster_tick_num", c.burst);
        addLevel(level, {{"monsters", "1001_1001_1001"}});
        startBattle(level);
        EXPECT_EQ(spawnTicks(100), c.ticks);
        EXPECT_EQ(mgr()->spawning().getWaveIndex(), 1);
        EXPECT_EQ(mgr()->spawning().getWaveMonsterIndex(), -1);  // the wave is out; the next one waits
        layer()->finish();
        ++level;
    }
}

// After wave 0 the next wave waits by its "conds" entry: a timer (mode 1), no monster alive
// (mode 2, also without an entry), or never (mode 0).
TEST_F(SpawnTest, TheNextWaveWaitsByItsCondition) {
    // Mode 1, 30 s: the step after wave 0's only monster finds it exhausted (tick 10) and the
    // first step once the wait has run out spawns wave 1.
    addLevel(kLevel, {{"monsters", "1001|1001"}, {"conds", "30_1"}});
    startBattle(kLevel);
    int expected = 10;
    for (double timer = 30.0; timer > 0;) {
        timer -= kDt;
        ++expected;
    }
    std::vector<int> ticks = spawnTicks(expected + 5);
    EXPECT_EQ(ticks, (std::vector<int>{0, expected}));
    layer()->finish();

    // Mode 2 (no entry): wave 1 comes on the tick after the last monster alive dies, however
    // long that takes.
    addLevel(kLevel + 1, {{"monsters", "1001|1001"}});
    startBattle(kLevel + 1);
    tickBattle(200);
    EXPECT_EQ(mgr()->spawning().getWaveWaitMode(), 2);
    EXPECT_EQ(monsterCount(), 1);
    kill(monster(0));
    tickBattle();
    EXPECT_EQ(mgr()->spawning().getWaveIndex(), 1);
    EXPECT_EQ(monsterCount(), 2);
    layer()->finish();

    // Mode 0: no further wave, even with nobody left.
    addLevel(kLevel + 2, {{"monsters", "1001|1001"}, {"conds", "0_0"}});
    startBattle(kLevel + 2);
    tickBattle(20);
    kill(monster(0));
    tickBattle(600);
    EXPECT_EQ(mgr()->spawning().getWaveIndex(), 1);
    EXPECT_EQ(mgr()->getMonsters().size() + mgr()->getMonsterPool().size(), 1u);
    layer()->finish();
}

// While the monsters are frozen none counts as alive: a wave waiting for the field to clear
// is released, and its monsters stand until the freeze ends.
TEST_F(SpawnTest, FrozenMonstersLetTheClearFieldWaveCome) {
    addLevel(kLevel, {{"monsters", "1001|1001"}});
    startBattle(kLevel);
    tickBattle(20);
    ASSERT_EQ(monsterCount(), 1);
    mgr()->pauseMonster(true);
    tickBattle();
    EXPECT_EQ(monsterCount(), 2);
    EXPECT_FALSE(monster(0)->isDead());
}

// A summons replaces the spawning step of its tick: the called monster stands near the
// summoner within its skill's "call_pos" spread, flagged as summoned, and the summoner plays
// its command animation.
TEST_F(SpawnTest, ASummonsSpawnsTheCalledMonsterNearTheSummoner) {
    // The warlord's skill: "call_pos" 200_160.
    struct Case {
        int draw;
        float dx;  // Random(0, 200) - 100
        float dy;  // Random(0, 160)
    };
    const Case cases[] = {{0, -100.0f, 0.0f}, {150, 50.0f, 150.0f}, {200, 100.0f, 39.0f}};
    int level = kLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        ConstantDraws draws(c.draw);
        addLevel(level, {{"monsters", "1101"}});
        startBattle(level);
        ASSERT_EQ(monsterCount(), 1);
        battle::Monster* summoner = monster(0);
        int spawnCount = mgr()->spawning().getSpawnTickCount();
        mgr()->spawning().setCallMonster(1001, summoner);
        tickBattle();
        ASSERT_EQ(monsterCount(), 2);
        battle::Monster* called = monster(1);
        EXPECT_EQ(called->getId(), 1001);
        EXPECT_TRUE(called->isCall());
        EXPECT_FLOAT_EQ(called->getPos().x, summoner->getPos().x + c.dx);
        EXPECT_FLOAT_EQ(called->getPos().y, summoner->getPos().y + c.dy);
        EXPECT_EQ(summoner->getAniIndex(), battle::ANI_COMMAND);
        EXPECT_EQ(mgr()->waves().getSummonNum(), 1);
        EXPECT_EQ(mgr()->spawning().getCallMonsterId(), 0);
        EXPECT_EQ(mgr()->spawning().getSpawnTickCount(), spawnCount);  // no spawning step that tick
        layer()->finish();
        ++level;
    }
}

// A dead summoner summons nothing, and the call is dropped.
TEST_F(SpawnTest, ADeadSummonerSummonsNothing) {
    addLevel(kLevel, {{"monsters", "1101|1001"}, {"conds", "0_0"}});
    startBattle(kLevel);
    battle::Monster* summoner = monster(0);
    mgr()->spawning().setCallMonster(1001, summoner);
    kill(summoner);
    tickBattle();
    EXPECT_EQ(mgr()->spawning().getCallMonsterId(), 0);
    EXPECT_EQ(mgr()->waves().getSummonNum(), 0);
    EXPECT_EQ(monsterCount(), 1);
}

// In the tutorial battle the whole first wave stands at once, each monster at an x from 800
// to 1049 with its target picture.
TEST_F(SpawnTest, TheTutorialWaveStandsAtOnceWithTargets) {
    struct Case {
        int draw;
        float x;  // rand() % 250 + 800
    };
    const Case cases[] = {{0, 800.0f}, {249, 1049.0f}, {250, 800.0f}, {1234, 1034.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        ConstantDraws draws(c.draw);
        player()->setGuide(BattleConfig::iniInt("guide_battle_id"), false);
        startBattle(1);
        ASSERT_TRUE(mgr()->isGuideBattle());
        ASSERT_EQ(monsterCount(), 3);  // level 1's first wave
        EXPECT_EQ(mgr()->spawning().getWaveIndex(), 1);
        EXPECT_EQ(mgr()->spawning().getWaveMonsterIndex(), -1);
        for (battle::Monster* m : mgr()->getMonsters()) EXPECT_FLOAT_EQ(m->getPos().x, c.x);
        int shown = 0;
        for (engine::Sprite* s : mgr()->getGuideTargets()) shown += s->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 3);
        layer()->finish();
    }
}

// Outside the tutorial the first wave comes one monster at a time, from its birth area.
TEST_F(SpawnTest, OutsideTheTutorialMonstersComeFromTheirBirthArea) {
    ConstantDraws draws(0);
    startBattle(1);
    ASSERT_FALSE(mgr()->isGuideBattle());
    ASSERT_EQ(monsterCount(), 1);
    // Monster 1001's "birthpos" 1340_270_60_260: x 1340 - 30, y 270 x scale - 130 with draws 0.
    float scale = GameManager::GetSingleton()->getGameHeightScale();
    EXPECT_FLOAT_EQ(monster(0)->getPos().x, 1310.0f);
    EXPECT_FLOAT_EQ(monster(0)->getPos().y, 270.0f * scale - 130.0f);
    EXPECT_TRUE(mgr()->getGuideTargets().empty());
}

// A monster row with a "toolid" throws that tool at the boat instead of joining the battle.
TEST_F(SpawnTest, AToolThrowerThrowsItsToolAndAddsNoMonster) {
    addLevel(kLevel, {{"monsters", "1010_1001"}});
    startBattle(kLevel);
    EXPECT_EQ(monsterCount(), 0);
    ASSERT_EQ(mgr()->getTools().size(), 1u);
    battle::Tool* tool = mgr()->getTools().at(0);
    EXPECT_EQ(tool->getconfig()->Get("id").toInt(), 7);
    EXPECT_EQ(tool->getOwner(), battle::TOOL_OWNER_MONSTER);
    EXPECT_EQ(mgr()->spawning().getBurstCount(), 0);  // a thrown tool is no monster of the burst
    tickBattle(10);
    EXPECT_EQ(monsterCount(), 1);  // the next step spawns the walker
}

// A finished monster goes to the pool and is taken back before a new one is made, also for
// a monster of another figure (its body is rebuilt).
TEST_F(SpawnTest, AFinishedMonsterIsReusedBeforeANewOneIsMade) {
    addLevel(kLevel, {{"monsters", "1001|1002"}, {"conds", "0_2"}});
    startBattle(kLevel);
    battle::Monster* first = monster(0);
    mgr()->monsterDeadEnd(first);
    EXPECT_EQ(monsterCount(), 0);
    ASSERT_EQ(mgr()->getMonsterPool().size(), 1u);
    EXPECT_FALSE(first->isUsing());
    mgr()->monsterDeadEnd(first);  // a second report changes nothing
    EXPECT_EQ(mgr()->getMonsterPool().size(), 1u);

    tickBattle(20);  // tick 10: wave 0 is exhausted; the clear field releases wave 1 a gap later
    ASSERT_EQ(monsterCount(), 1);
    EXPECT_EQ(monster(0), first);
    EXPECT_TRUE(mgr()->getMonsterPool().empty());
    EXPECT_EQ(first->getId(), 1002);
    EXPECT_EQ(first->getAvatar(), 102);
    EXPECT_TRUE(first->isUsing());
}

// Points on the boat: part 1 the lower half, part 2 the upper half, x 50 short of the right
// edge; an area too narrow or too low for a random spread gives its edge.
TEST_F(SpawnTest, RandomBoatPointsStayOnTheBoat) {
    struct Case {
        const char* area;
        int part;
        int draw;
        float x, y;  // before the height scale on y
    };
    const Case cases[] = {
        {"30_120_290_260", 1, 0, 30, 120},       {"30_120_290_260", 1, 239, 269, 120 + 239 % 130},
        {"30_120_290_260", 2, 0, 30, 250},       {"30_120_290_260", 2, 1000, 30 + 1000 % 240, 250 + 1000 % 130},
        {"30_120_50_260", 1, 77, 30, 120 + 77},  {"30_120_20_260", 2, 77, 30, 250 + 77},
        {"30_120_290_1", 2, 77, 30 + 77, 120.5}, {"30_120_290_1.5", 1, 77, 30 + 77, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.area) + " part " + std::to_string(c.part));
        setIni("boat_hit_area", c.area);
        ASSERT_EQ(prepareLevel(1), 0);
        // The area's y and height are scaled by the game height; the test's heights are
        // picked so the draws fall inside either way.
        float scale = GameManager::GetSingleton()->getGameHeightScale();
        ASSERT_FLOAT_EQ(scale, 1.0f);
        ConstantDraws draws(c.draw);
        engine::Vec2 p = mgr()->getRandBoatPos(c.part);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
}

TEST_F(SpawnTest, ARandomMonsterPointIsAMonstersPositionOrTheOrigin) {
    EXPECT_FLOAT_EQ(mgr()->getRandMonsterPos().x, 0.0f);
    EXPECT_FLOAT_EQ(mgr()->getRandMonsterPos().y, 0.0f);
    addLevel(kLevel, {{"monsters", "1001_1001"}});
    startBattle(kLevel);
    tickBattle(15);
    ASSERT_EQ(monsterCount(), 2);
    ConstantDraws draws(3);  // 3 % 2: the second
    engine::Vec2 p = mgr()->getRandMonsterPos();
    EXPECT_FLOAT_EQ(p.x, monster(1)->getPos().x);
    EXPECT_FLOAT_EQ(p.y, monster(1)->getPos().y);
}

// Freezing the monsters announces itself once per change, and only in a running battle.
TEST_F(SpawnTest, FreezingTheMonstersIsAnnouncedOncePerChange) {
    mgr()->pauseMonster(true);
    deliver();
    EXPECT_EQ(eventLog.count("7"), 0);
    startBattle(1);
    mgr()->pauseMonster(true);
    mgr()->pauseMonster(true);
    mgr()->pauseMonster(false);
    deliver();
    EXPECT_EQ(eventLog.with("7"), (std::vector<std::string>{"7 1", "7 0"}));
}

// On a saucer level the saucer crosses every drawn interval, counted from the last crossing's
// start; it does not once the battle is won.
TEST_F(SpawnTest, TheSaucerCrossesEveryInterval) {
    addLevel(kLevel, {{"isUFO", "1"}, {"time_UFO", "5_5"}, {"monsters", "1001_1001_1001_1001"}});
    ASSERT_EQ(prepareLevel(kLevel), 0);
    enterBattle(kLevel);
    mgr()->createUFO();
    ASSERT_NE(mgr()->getUFO(), nullptr);
    EXPECT_EQ(mgr()->getUFO()->getActionType(), battle::UFO::ACTION_STEAL);
    mgr()->startGame(layer());
    int ticks = ticksUntil([] { return mgr()->getUFO()->getActionType() == battle::UFO::ACTION_CROSS; }, 400);
    // 5 s of ticks take the timer to 0, and the tick after starts the crossing.
    EXPECT_GE(ticks, 300);
    EXPECT_LE(ticks, 302);
    EXPECT_FLOAT_EQ(mgr()->getUfoTimer(), 5.0f);
}

// A paused battle does nothing at all; while the reward box shows only the end check and the
// bullets run.
TEST_F(SpawnTest, PauseAndTheRewardBoxHoldTheBattle) {
    addLevel(kLevel, {{"monsters", "1001_1001_1001"}});
    startBattle(kLevel);
    mgr()->pauseBattle(true);
    tickBattle(40);
    EXPECT_EQ(monsterCount(), 1);
    EXPECT_EQ(mgr()->spawning().getSpawnTickCount(), 0);
    mgr()->pauseBattle(false);
    mgr()->boxIsShow();
    engine::Vec2 before = monster(0)->getPos();
    tickBattle(40);
    EXPECT_EQ(monsterCount(), 1);
    EXPECT_FLOAT_EQ(monster(0)->getPos().x, before.x);
}

}  // namespace battletest
