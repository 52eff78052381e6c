// Rage (the rage ally's volleys and the end of rage) and the stab trap's line.
#include "battle/buff.h"
#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle_flow_fixture.h"
#include "progression/player_manager.h"

namespace battletest {

namespace {

constexpr int kRageAlly = 2000;  // owned by every new player
constexpr int kStabAlly = 3003;
constexpr int kBleed = 15;       // the stab ally's buff ("hurt_change_percent")

}  // namespace

class RageStabTest : public BattleFlowTest {
protected:
    void SetUp() override {
        BattleFlowTest::SetUp();
        ASSERT_NE(player()->getAllyByType(battle::ALLY_RAGE), nullptr);
        // Three volleys two seconds apart.
        setCell(config()->monsterTable, kRageAlly, "buff_def", "3");
        setCell(config()->monsterTable, kRageAlly, "hp", "2");
    }

    static int bulletCount() { return static_cast<int>(battle::BulletFactory::GetSingleton()->getBullets().size()); }

    // A walker of the battle, held where the test puts it (it walks on by itself otherwise).
    battle::Monster* walkerAt(float x) {
        battle::Monster* m = monster(0);
        m->setPos(engine::Vec2(x, m->getPos().y), true);
        return m;
    }
};

// Volleys at the first tick, then every "hp" seconds, "buff_def" of them; rage ends on the
// tick after the last one.
TEST_F(RageStabTest, VolleysComeAtZeroTwoAndFourSeconds) {
    addLevel(kLevel, {{"monsters", "1001"}});
    startBattle(kLevel);
    mgr()->setRoleAngry(true);
    EXPECT_TRUE(mgr()->isRoleAngry());
    EXPECT_EQ(mgr()->getVolleyNum(), 3);

    // The ticks of the second and third volleys, by the manager's own countdown.
    int gap = 0;
    for (double timer = 2.0; timer >= 0;) {
        timer -= kDt;
        ++gap;
    }
    std::vector<int> volleys;
    int last = 3;
    int offTick = -1;
    for (int t = 1; t <= 2 * gap + 5; ++t) {
        tickBattle();
        if (mgr()->getVolleyNum() < last && mgr()->isRoleAngry()) volleys.push_back(t);
        if (mgr()->getVolleyNum() < last) last = mgr()->getVolleyNum();
        if (offTick < 0 && !mgr()->isRoleAngry()) offTick = t;
    }
    EXPECT_EQ(volleys, (std::vector<int>{1, 1 + gap, 1 + 2 * gap}));
    EXPECT_EQ(offTick, 2 + 2 * gap);
}

// Each volley fires "skill_s" bullets of the "toolid" bullet row from "bulletpos", spread over
// the landing area's width from its left edge at random heights inside it; the last bullet
// of a volley has index 0, the others 10. An area lower than 1 lands them on its edge.
TEST_F(RageStabTest, AVolleySpreadsItsBulletsOverTheLandingArea) {
    struct Case {
        const char* area;
        int draw;
        float y;
    };
    const Case cases[] = {{"100_200_400_50", 7, 207.0f}, {"100_200_400_50", 60, 210.0f}, {"100_200_400_0.5", 7, 200.0f}};
    int level = kLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        setCell(config()->monsterTable, kRageAlly, "skill_s", "4");
        setCell(config()->monsterTable, kRageAlly, "birthpos", c.area);
        setCell(config()->monsterTable, kRageAlly, "bulletpos", "200_650");
        addLevel(level, {{"monsters", "1001"}});
        startBattle(level);
        int before = bulletCount();
        ConstantDraws draws(c.draw);
        mgr()->setRoleAngry(true);
        mgr()->throwAngryBullet();
        const auto& bullets = battle::BulletFactory::GetSingleton()->getBullets();
        ASSERT_EQ(bulletCount() - before, 4);
        const float xs[] = {100.0f, 200.0f, 300.0f, 400.0f};
        for (int i = 0; i < 4; ++i) {
            battle::Bullet* b = bullets.at(static_cast<std::size_t>(before + i));
            EXPECT_EQ(b->getConfig()->Get("id").toInt(), 33);
            EXPECT_FLOAT_EQ(b->getStartPos().x, 200.0f);
            EXPECT_FLOAT_EQ(b->getStartPos().y, 650.0f);
            EXPECT_FLOAT_EQ(b->getTargetPos().x, xs[i]);
            EXPECT_FLOAT_EQ(b->getTargetPos().y, c.y);
            EXPECT_EQ(b->getIndex(), i == 3 ? 0 : 10);
        }
        EXPECT_EQ(mgr()->getVolleyNum(), 2);  // "buff_def" 3, one thrown
        EXPECT_DOUBLE_EQ(mgr()->getVolleyTimer(), 2.0);
        layer()->finish();
        ++level;
    }
}

// Without a rage ally rage is on with no volley and ends on the next tick.
TEST_F(RageStabTest, WithoutARageAllyRageEndsOnTheNextTick) {
    player()->getAllyData(kRageAlly)->type = 0;  // the player no longer has a rage ally
    addLevel(kLevel, {{"monsters", "1001"}});
    startBattle(kLevel);
    int bullets = bulletCount();
    mgr()->setRoleAngry(true);
    EXPECT_TRUE(mgr()->isRoleAngry());
    EXPECT_EQ(mgr()->getVolleyNum(), 0);
    tickBattle();
    EXPECT_FALSE(mgr()->isRoleAngry());
    EXPECT_EQ(bulletCount(), bullets);
}

// While the HUD moves the rage countdown is held.
TEST_F(RageStabTest, TheMovingHudHoldsTheVolleys) {
    addLevel(kLevel, {{"monsters", "1001"}});
    startBattle(kLevel);
    mgr()->setUIIsMove(true);
    mgr()->setRoleAngry(true);
    tickBattle(300);
    EXPECT_EQ(mgr()->getVolleyNum(), 3);
    mgr()->setUIIsMove(false);
    tickBattle();
    EXPECT_EQ(mgr()->getVolleyNum(), 2);
}

// In the tutorial rage outlasts its volleys: the count goes on down by one a tick and rage
// ends, with a timed reward, once it is below "guide_box_wait".
TEST_F(RageStabTest, TheTutorialRageEndsWithATimedReward) {
    setCell(config()->monsterTable, kRageAlly, "buff_def", "1");
    setIni("guide_box_wait", "-5");
    player()->setGuide(BattleConfig::iniInt("guide_battle_id"), false);
    startBattle(1);
    ASSERT_TRUE(mgr()->isGuideBattle());
    mgr()->setRoleAngry(true);
    tickBattle();  // the one volley
    EXPECT_EQ(mgr()->getVolleyNum(), 0);
    tickBattle(5);  // 0 -> -5
    EXPECT_TRUE(mgr()->isRoleAngry());
    EXPECT_EQ(eventLog.count("32"), 0);
    tickBattle();  // -6 < -5
    EXPECT_FALSE(mgr()->isRoleAngry());
    EXPECT_EQ(eventLog.count("32"), 1);
}

// Without a stab ally there is no trap.
TEST_F(RageStabTest, WithoutAStabAllyThereIsNoTrap) {
    addLevel(kLevel, {{"monsters", "1001"}});
    startBattle(kLevel);
    mgr()->stab().createStab(engine::Vec2(400, 200));
    EXPECT_EQ(mgr()->stab().getStabEffect(), nullptr);
    tickBattle(5);
}

// The trap is drawn at its place on the battle layer, fading in; its timer runs on below 0
// until a walker reaches the line, then it strikes that very tick; at the end of the strike
// every walker at or past the line bleeds and the trap's sound plays.
TEST_F(RageStabTest, TheStabStrikesWalkersThatCrossTheLine) {
    player()->addAlly(kStabAlly, 1, false, false);
    setCell(config()->monsterTable, kStabAlly, "thunderbuff", "5");
    addLevel(kLevel, {{"monsters", "1001"}});
    startBattle(kLevel);
    mgr()->stab().createStab(engine::Vec2(400, 200));
    Effect* stab = mgr()->stab().getStabEffect();
    ASSERT_NE(stab, nullptr);
    EXPECT_EQ(stab->getParent(), layer());
    EXPECT_EQ(stab->getLocalZOrder(), 0);
    EXPECT_EQ(stab->getOpacity(), 0);
    EXPECT_EQ(mgr()->stab().getStabLineX(), 430);
    EXPECT_DOUBLE_EQ(mgr()->stab().getStabTimer(), 5.0);

    battle::Monster* m = monster(0);
    float half = m->getBodySize().width / 2.0f;
    // 20 s with the walker held right of the line (a step short of it each tick): no strike.
    for (int i = 0; i < 1200; ++i) {
        walkerAt(430.0f + half + 20.0f);
        tickBattle();
    }
    EXPECT_GT(stab->getOpacity(), 250);  // faded in
    EXPECT_FALSE(stab->isRunning());
    EXPECT_LT(mgr()->stab().getStabTimer(), -14.0);
    EXPECT_EQ(mgr()->stab().getStabTargetNum(), 0);

    walkerAt(430.0f + half - 5.0f);  // its left edge past the line
    tickBattle();
    EXPECT_EQ(mgr()->stab().getStabTargetNum(), 1);
    EXPECT_TRUE(stab->isRunning());
    EXPECT_DOUBLE_EQ(mgr()->stab().getStabTimer(), 5.0);
    EXPECT_FALSE(m->getBuff()->haveBuff(kBleed));

    const std::string sound = config()->soundTable.FindRowById(2030)->Get("path").str();
    int plays = effectPlays(sound);
    ASSERT_GE(ticksUntil([&] { return !stab->isRunning(); }, 120), 1);
    EXPECT_EQ(effectPlays(sound), plays + 1);
    EXPECT_TRUE(m->getBuff()->haveBuff(kBleed));
}

// The strike takes the walkers whose left edge is on the line or past it, the moment it ends.
TEST_F(RageStabTest, TheStrikeTakesWalkersOnOrPastTheLine) {
    player()->addAlly(kStabAlly, 1, false, false);
    addLevel(kLevel, {{"monsters", "1001_1001_1001"}});
    startBattle(kLevel);
    mgr()->stab().createStab(engine::Vec2(400, 200));
    tickBattle(25);
    ASSERT_EQ(monsterCount(), 3);
    const float edges[] = {430.0f, 431.0f, 100.0f};  // left edges: on, one short of, far past
    for (int i = 0; i < 3; ++i) {
        battle::Monster* m = monster(static_cast<std::size_t>(i));
        m->setPos(engine::Vec2(edges[i] + m->getBodySize().width / 2.0f, m->getPos().y), true);
    }
    mgr()->stab().onStabEnd(mgr()->stab().getStabEffect());
    EXPECT_TRUE(monster(0)->getBuff()->haveBuff(kBleed));
    EXPECT_FALSE(monster(1)->getBuff()->haveBuff(kBleed));
    EXPECT_TRUE(monster(2)->getBuff()->haveBuff(kBleed));
}

// Monsters that do not walk never set the trap off and are not struck.
TEST_F(RageStabTest, TheStabIgnoresMonstersThatDoNotWalk) {
    player()->addAlly(kStabAlly, 1, false, false);
    addLevel(kLevel, {{"monsters", "1002_1003"}});  // a runner and a bird
    startBattle(kLevel);
    mgr()->stab().createStab(engine::Vec2(400, 200));
    ASSERT_NE(mgr()->stab().getStabEffect(), nullptr);
    tickBattle(10);
    ASSERT_EQ(monsterCount(), 2);
    for (int i = 0; i < 400; ++i) {
        for (battle::Monster* m : mgr()->getMonsters()) m->setPos(engine::Vec2(100, m->getPos().y), true);
        tickBattle();
    }
    EXPECT_EQ(mgr()->stab().getStabTargetNum(), 0);
    EXPECT_FALSE(mgr()->stab().getStabEffect()->isRunning());
    mgr()->stab().onStabEnd(mgr()->stab().getStabEffect());  // even a strike that ends now passes them by
    for (battle::Monster* m : mgr()->getMonsters()) EXPECT_FALSE(m->getBuff()->haveBuff(kBleed));
}

}  // namespace battletest
