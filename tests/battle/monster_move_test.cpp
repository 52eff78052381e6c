// Monster behaviour, one battle per move type on the headless runner: each monster moves,
// attacks at its skill's timing, is hit, dies and is back in the pool at its frame, driven by
// its skeleton's movement events. Every random draw is 0 unless a test scripts it.
#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "battle/tool.h"
#include "core/event_ids.h"
#include "monster_fixture.h"

namespace battletest {

using battle::Monster;

namespace {

// Frames of 1/60 s from a kill to the pool: "dead" (18 frames at 24 a second, 45 of ours)
// completes, then the body fades out over 0.8 s (48 more), and the fade's end hands it back.
constexpr int kDeadToPool = 45 + 48;

// Counts the bullets of a row that leave: a new bullet, or a pooled one taking off again.
struct ShotCounter {
    int rowId;
    std::map<battle::Bullet*, bool> flying;
    explicit ShotCounter(int row) : rowId(row) { fired(); }
    int fired() {
        int n = 0;
        for (battle::Bullet* b : battle::BulletFactory::GetSingleton()->getBullets()) {
            if (!b->getConfig() || b->getConfig()->Get("id").toInt() != rowId) continue;
            bool now = b->isUsing();
            auto it = flying.find(b);
            if (now && (it == flying.end() || !it->second)) ++n;
            flying[b] = now;
        }
        return n;
    }
};

int bulletsOf(int rowId) {
    int n = 0;
    for (battle::Bullet* b : battle::BulletFactory::GetSingleton()->getBullets())
        n += b->getConfig() && b->getConfig()->Get("id").toInt() == rowId ? 1 : 0;
    return n;
}

}  // namespace

class MonsterMoveTest : public MonsterTest {
protected:
    int heroHp() { return mgr()->getRole()->getHp(); }

    // Kills the monster with one blow and counts the frames until it is in the pool; it must
    // stay active until then.
    int framesToPool(Monster* m) {
        m->beenHit(100000, battle::HIT_NORMAL);
        EXPECT_TRUE(m->isDead());
        EXPECT_EQ(movement(m), "dead");
        int n = framesUntil([&] { return inPool(m); }, 400);
        EXPECT_FALSE(isActive(m));
        EXPECT_FALSE(m->isUsing());
        EXPECT_EQ(m->getPos(), engine::Vec2(-500.0f, -500.0f));
        return n;
    }

    // Frames until the hero's hit points change.
    int framesToHeroHit(int maxFrames = 600) {
        int before = heroHp();
        return framesUntil([&] { return heroHp() != before; }, maxFrames);
    }

    // A bomb the player threw from (300, 300) to (1100, 300), held in mid-flight at (x, 340).
    battle::Tool* bombHeldAt(float x) {
        engine::Vec2 from(300.0f, 300.0f), to(1100.0f, 300.0f);
        battle::Tool* tool = layer()->addTool(from, to, config()->toolTable.FindRowById(1), 2, 1);
        if (tool) {
            tool->stopAllActions();
            tool->setPosition(engine::Vec2(x, 340.0f));
        }
        return tool;
    }
};

// A walker walks at its speed, attacks the moment it is within reach, hurts the hero after
// the attack wait (0.3 s), attacks again after "atk_cd" (2 s), and dies back into the pool.
TEST_F(MonsterMoveTest, WalkerWalksAttacksDiesAndReturns) {
    startBattle("1001");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    float reach = m->getAtkRange();  // 60 less half the spread of 20: every draw is 0
    EXPECT_FLOAT_EQ(reach, 50.0f);
    float y = m->getPos().y;
    m->setPos(engine::Vec2(boatEdge() + reach + 5.0f, y), true);
    step();
    EXPECT_EQ(movement(m), "run");
    EXPECT_FLOAT_EQ(m->getPos().x, boatEdge() + reach + 4.0f);  // one point a tick
    EXPECT_FLOAT_EQ(m->getPos().y, y);

    // A tick looks at the reach before it steps: four steps to the edge of its reach, and
    // the swing on the tick after.
    int toAttack = framesUntil([&] { return m->isAttacking(); });
    EXPECT_EQ(toAttack, 5);
    EXPECT_FLOAT_EQ(m->getPos().x, boatEdge() + reach);
    EXPECT_EQ(movement(m), "atk");
    int hp = heroHp();
    EXPECT_EQ(framesToHeroHit(), 18);
    EXPECT_EQ(heroHp(), hp - 8);
    EXPECT_EQ(framesUntil([&] { return movement(m) == "idle"; }), 35 - 18);  // "atk": 14 of 24 a second
    // The next swing comes when the 2 s countdown started with the first one runs out.
    EXPECT_NEAR(framesUntil([&] { return m->isAttacking(); }), 120 - 35, 1);
    EXPECT_FLOAT_EQ(m->getPos().x, boatEdge() + reach);  // it never walked on

    // The kill counts, the walker's death picture rises, and the body goes back.
    int kills = mgr()->getKillNum();
    int n = framesToPool(m);
    EXPECT_EQ(mgr()->getKillNum(), kills + 1);
    EXPECT_EQ(n, kDeadToPool);
}

// A runner runs its two variants in turn, can be hit only in the first, attacks at once in
// reach and again after every "atk_hide", whatever its "atk_cd".
TEST_F(MonsterMoveTest, RunnerSwitchesVariantsAndKeepsAttacking) {
    startBattle("1002");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(movement(m), "run1");
    EXPECT_TRUE(m->canBeHit());
    // "run1" from frame 1: 17 of its 18 frames at 24 a second.
    int toRun2 = framesUntil([&] { return movement(m) == "run2"; });
    EXPECT_NEAR(toRun2, 17 * 60 / 24, 1);
    EXPECT_EQ(m->getRunIndex(), 2);
    EXPECT_FALSE(m->canBeHit());
    EXPECT_NEAR(framesUntil([&] { return movement(m) == "run1"; }), 17 * 60 / 24, 1);
    EXPECT_TRUE(m->canBeHit());

    float reach = m->getAtkRange();
    m->setPos(engine::Vec2(boatEdge() + reach + 6.0f, m->getPos().y), true);
    EXPECT_EQ(framesUntil([&] { return m->isAttacking(); }), 3);  // 3 points a tick, then the swing
    EXPECT_TRUE(m->canBeHit());
    int hp = heroHp();
    std::vector<int> hitsAt;
    for (int f = 1; f <= 200; ++f) {
        int before = heroHp();
        step();
        if (heroHp() != before) hitsAt.push_back(f);
    }
    ASSERT_GE(hitsAt.size(), 3u);
    EXPECT_EQ(heroHp(), hp - 5 * static_cast<int>(hitsAt.size()));
    EXPECT_EQ(hitsAt[0], 12);  // "atk_wait" 0.2 s
    // One swing and one hide, each from frame 1 (11 frames of 24 a second): 55 frames apart,
    // though "atk_cd" is 1 s.
    EXPECT_NEAR(hitsAt[1] - hitsAt[0], 55, 1);
    EXPECT_NEAR(hitsAt[2] - hitsAt[1], 55, 1);
    EXPECT_EQ(framesToPool(m), kDeadToPool);
}

// A runner's body rectangle follows its frames: run variant 1 frames 0-5, 6-10 and 11-16 use
// rectangles 1, 2 and 3 of its list, an attack rectangle 0.
TEST_F(MonsterMoveTest, RunnerBodyRectangleFollowsTheFrame) {
    enterOnly("1002");
    Monster* m = Monster::create(1002, 1);
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(600.0f, 200.0f), true);
    float left = 600.0f - m->getBodySize().width / 2.0f;
    engine::Rect low(left + 40.0f, 201.0f, 2.0f, 2.0f);   // below 5: not in rectangle 2
    engine::Rect high(left + 40.0f, 287.0f, 2.0f, 2.0f);  // above 85: rectangle 0 only
    struct Case {
        int frame;
        int low;
        int high;
    } cases[] = {{0, 1, 0}, {5, 1, 0}, {6, 0, 0}, {10, 0, 0}, {11, 1, 0}, {16, 1, 0}, {17, 1, 1}};
    for (const Case& c : cases) {
        m->getArmature()->getAnimation()->gotoAndPause(c.frame);
        EXPECT_EQ(m->hitByRect(low, 0), c.low) << "frame " << c.frame;
        EXPECT_EQ(m->hitByRect(high, 0), c.high) << "frame " << c.frame;
    }
    m->doWaitAction(battle::ANI_ATK);
    EXPECT_EQ(m->hitByRect(high, 0), 1);
    m->release();
}

// A pooled runner taken for another figure, or for the same one at another body size, is hit
// on the rectangles of what it is now, and on its first ones again once it is back.
TEST_F(MonsterMoveTest, RunnerRectanglesFollowAReset) {
    enterOnly("1002");
    // The same figure with a first run pose half as high.
    copyRow(config()->avatarTable, 102, {{"id", "9102"}, {"hit_rect", "10_0_80_90|15_0_70_40|15_5_70_80|15_0_70_85"}});
    copyRow(config()->monsterTable, 1002, {{"id", "9002"}, {"avatar", "9102"}});
    copyRow(config()->monsterTable, 1002, {{"id", "9003"}, {"bodysize", "0.5"}});
    Monster* m = Monster::create(1002, 1);
    ASSERT_NE(m, nullptr);
    // 50 points up, 40 in from the left edge, in the first run pose.
    auto probe = [m](float scale = 1.0f) {
        m->setPos(engine::Vec2(600.0f, 200.0f), true);
        m->getArmature()->getAnimation()->gotoAndPause(0);
        float left = 600.0f - m->getBodySize().width / 2.0f;
        return m->hitByRect(engine::Rect(left + 40.0f * scale, 250.0f, 2.0f, 2.0f), 0);
    };
    EXPECT_EQ(probe(), 1);
    m->reset(9002, 1);
    ASSERT_EQ(m->getMoveType(), battle::MOVE_RUN);
    EXPECT_EQ(probe(), 0);  // above the new pose's 40
    m->reset(1002, 1);
    EXPECT_EQ(probe(), 1);
    m->reset(9003, 1);  // the same figure at half size: 50 points is above its 40
    EXPECT_EQ(probe(0.5f), 0);
    m->reset(1002, 1);
    EXPECT_EQ(probe(), 1);
    m->release();
}

// A bird zig-zags left around its birth height, shoots in reach, flies back after its shot;
// a hit pushes event 25 and every bird near it (the struck one too) is thrown back faster.
TEST_F(MonsterMoveTest, BirdZigZagsShootsFliesBackAndIsThrownBack) {
    listenEvents();
    startBattle("1003");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    engine::Vec2 birth = m->getBirthPos();
    EXPECT_EQ(m->getDestPos(), engine::Vec2(birth.x - 220.0f, birth.y + 70.0f));
    step();
    EXPECT_LT(m->getPos().x, birth.x);
    EXPECT_GT(m->getPos().y, birth.y);

    // Put it within reach (320: 350 less half the spread of 60) and let it shoot.
    engine::Vec2 shotFrom(boatEdge() + 300.0f, birth.y);
    m->setPos(shotFrom, true);
    EXPECT_EQ(framesUntil([&] { return m->isAttacking(); }), 1);
    EXPECT_EQ(bulletsOf(22), 0);
    EXPECT_EQ(framesUntil([&] { return bulletsOf(22) == 1; }), 18);
    int flyBack = framesUntil([&] { return m->getBirdState() == 1; });
    EXPECT_NEAR(flyBack, 14 * 60 / 24 - 18, 1);
    EXPECT_EQ(movement(m), "run");
    EXPECT_FLOAT_EQ(m->getDestPos().x, shotFrom.x + 220.0f);

    // A hit: event 25 goes out; the bird is thrown back at 1.6 x 2.5 a tick.
    engine::Vec2 at = m->getPos();
    m->beenHit(1, battle::HIT_NORMAL);
    step();
    EXPECT_EQ(tally.birdHits, 1);
    EXPECT_EQ(m->getBirdState(), 2);
    EXPECT_FLOAT_EQ(m->getDestPos().x, at.x + 150.0f);  // "bird_back" + 0 % "bird_back_rand"
    float x0 = m->getPos().x;
    step();
    EXPECT_NEAR(m->getPos().x - x0, 4.0f, 0.5f);
    EXPECT_LE(framesUntil([&] { return m->getBirdState() == 0; }), 60);
    EXPECT_EQ(framesToPool(m), kDeadToPool);
}

TEST_F(MonsterMoveTest, OnlyBirdsWithinTheRangeAreThrownBack) {
    startBattle("1003_1003_1003_1001");
    ASSERT_LE(framesUntil([] { return mgr()->getMonsters().size() == 4; }, 2000), 2000);
    Monster* edge = active(0);
    Monster* far = active(1);
    Monster* farY = active(2);
    Monster* walker = active(3);
    edge->setPos(engine::Vec2(850.0f, 400.0f), true);   // 150 and 120: the range's edge
    far->setPos(engine::Vec2(851.0f, 280.0f), true);    // 151 off on x
    farY->setPos(engine::Vec2(700.0f, 521.0f), true);   // 121 off on y
    walker->setPos(engine::Vec2(700.0f, 400.0f), true);
    ASSERT_TRUE(events()->PushEvent(GameEvent::BirdHit, 700.0f, 400.0f));
    deliver();
    EXPECT_EQ(edge->getBirdState(), 2);
    EXPECT_NE(far->getBirdState(), 2);
    EXPECT_NE(farY->getBirdState(), 2);
    EXPECT_FALSE(walker->isBirdHitListening());
}

// A jumper follows an arc above the straight line to the hero and strikes when in reach.
TEST_F(MonsterMoveTest, JumperArcsAndStrikes) {
    startBattle("1004");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    engine::Vec2 start = m->getPos();
    engine::Vec2 dest = m->getDestPos();
    EXPECT_EQ(dest, mgr()->getRole()->getPos());
    step(100);
    float t = (start.x - m->getPos().x) / (start.x - dest.x);
    float chordY = start.y + (dest.y - start.y) * t;
    EXPECT_GT(m->getPos().y, chordY + 50.0f);
    int n = framesUntil([&] { return m->isAttacking(); });
    EXPECT_LE(m->getPos().x, boatEdge() + 200.0f);
    EXPECT_GT(m->getPos().x, boatEdge() + 196.0f);  // it strikes as soon as it is in reach
    EXPECT_LT(n, 200);
    int hp = heroHp();
    EXPECT_EQ(framesToHeroHit(), 18);
    EXPECT_EQ(heroHp(), hp - 12);
    EXPECT_EQ(framesToPool(m), kDeadToPool);
}

// A thief walks to a tool in flight, takes it, carries it on its muzzle to x 1500, and dies
// there on arrival (past x 1250): it is back in the pool without a kill of the player's.
TEST_F(MonsterMoveTest, ThiefStealsAToolAndLeavesWithIt) {
    startBattle("1005");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(900.0f, 300.0f), true);
    battle::Tool* tool = bombHeldAt(700.0f);  // where the thief can reach it
    ASSERT_NE(tool, nullptr);
    step();
    EXPECT_EQ(m->getTargetHinder(), tool);
    EXPECT_EQ(m->getStealState(), 1);
    EXPECT_EQ(m->getDestPos(), engine::Vec2(700.0f + 30.0f, 300.0f));  // muzzle (30, 40) on the tool
    float x0 = m->getPos().x;
    step();
    EXPECT_NEAR(x0 - m->getPos().x, 1.5f * 1.6f, 0.01f);

    EXPECT_LT(framesUntil([&] { return m->getStealState() == 2; }), 200);
    EXPECT_TRUE(tool->isTaken());
    EXPECT_FLOAT_EQ(m->getDestPos().x, 1500.0f);
    step(5);
    EXPECT_EQ(m->getBodyDir(), battle::DIR_RIGHT);
    EXPECT_FLOAT_EQ(tool->getPosition().x, m->getPos().x + 30.0f);
    EXPECT_FLOAT_EQ(tool->getPosition().y, m->getPos().y + 40.0f);

    EXPECT_LT(framesUntil([&] { return m->isDead(); }, 500), 500);
    EXPECT_FLOAT_EQ(m->getPos().x, 1500.0f);
    EXPECT_NEAR(framesUntil([&] { return inPool(m); }), kDeadToPool, 1);
}

// A thief whose tool is gone before it arrives wanders back near its first destination.
TEST_F(MonsterMoveTest, ThiefWithoutItsToolWanders) {
    startBattle("1005");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(900.0f, 300.0f), true);
    battle::Tool* tool = bombHeldAt(600.0f);
    ASSERT_NE(tool, nullptr);
    step(3);
    ASSERT_EQ(m->getStealState(), 1);
    tool->beTakeAway();  // no longer takeable: the thief's target goes
    step();
    EXPECT_EQ(m->getTargetHinder(), nullptr);
    EXPECT_EQ(m->getStealState(), 3);
    engine::Vec2 home = m->getStartPos();
    // 0 % 160 - 80, 0 % 100 - 50 around the first destination.
    EXPECT_EQ(m->getDestPos(), engine::Vec2(home.x - 80.0f, home.y - 50.0f));
}

// A hit-and-run walker moves to a new height after each attack, is not sent back to the boat
// line meanwhile, stands idle on arrival and attacks again after its countdown.
TEST_F(MonsterMoveTest, HitAndRunMovesToANewHeightAfterItsAttack) {
    startBattle("1007");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    float reach = m->getAtkRange();
    EXPECT_FLOAT_EQ(reach, 410.0f);
    m->setPos(engine::Vec2(boatEdge() + 300.0f, 220.0f), true);
    EXPECT_EQ(framesUntil([&] { return m->isAttacking(); }), 1);
    EXPECT_EQ(framesUntil([&] { return bulletsOf(21) == 1; }), 18);
    EXPECT_LE(framesUntil([&] { return m->isHitRun(); }), 30);
    // The band of "birthpos" 270 +- 130, every draw 0: y 140, x kept.
    EXPECT_EQ(m->getDestPos(), engine::Vec2(boatEdge() + 300.0f, 140.0f));
    EXPECT_EQ(movement(m), "run");  // on its way at once, 0.9 a tick
    EXPECT_LT(m->getPos().y, 220.0f);
    int arrive = framesUntil([&] { return !m->isHitRun(); });
    EXPECT_LE(arrive, 90);
    EXPECT_EQ(static_cast<int>(m->getPos().y), 140);
    EXPECT_FLOAT_EQ(m->getPos().x, boatEdge() + 300.0f);
    EXPECT_EQ(movement(m), "idle");
    // The next attack comes with the 2.5 s countdown, from the new height.
    EXPECT_LE(framesUntil([&] { return m->isAttacking(); }), 150);
    EXPECT_EQ(static_cast<int>(m->getPos().y), 140);
    EXPECT_EQ(framesToPool(m), kDeadToPool);
}

// An exploder approaches with its attack loop (untouchable then), runs, and in reach blows
// itself up: the hero takes the blast, the kill counts at once, the screen shakes, and the body
// goes back when the attack completes.
TEST_F(MonsterMoveTest, ExploderBlowsItselfUp) {
    listenEvents();
    startBattle("1006");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(movement(m), "atk");
    EXPECT_TRUE(m->isAttacking());
    EXPECT_EQ(m->beenHit(10, battle::HIT_NORMAL), 0);  // attacking: it takes nothing
    float x0 = m->getPos().x;
    int toRun = framesUntil([&] { return movement(m) == "run"; });
    EXPECT_NEAR(toRun, 15 * 60 / 24, 1);        // its loop of 16 frames from frame 1
    EXPECT_FLOAT_EQ(m->getPos().x, x0 - 1.2f);  // one step only: in the tick "run" began

    m->setPos(engine::Vec2(boatEdge() + m->getAtkRange() + 2.0f, m->getPos().y), true);
    int kills = mgr()->getKillNum();
    int hp = heroHp();
    EXPECT_EQ(framesUntil([&] { return m->isAttacking(); }), 3);
    EXPECT_EQ(framesToHeroHit(), 24);  // "atk_wait" 0.4 s
    EXPECT_EQ(heroHp(), hp - 40);
    EXPECT_TRUE(m->isDead());
    EXPECT_EQ(mgr()->getKillNum(), kills + 1);
    step();
    EXPECT_EQ(tally.shakes, 1);
    EXPECT_TRUE(isActive(m));
    // "atk" from frame 1: 15 frames of 24 a second from its start, 25 frames of ours gone.
    EXPECT_NEAR(framesUntil([&] { return inPool(m); }), 15 * 60 / 24 - 25, 1);
    EXPECT_EQ(m->getPos(), engine::Vec2(-500.0f, -500.0f));
}

// A summoner in reach counts "continue_cd" down and calls its monster, which the battle
// places beside it as summoned; while it summons it stands.
TEST_F(MonsterMoveTest, SummonerCallsItsMonster) {
    loadAvatar(101);  // the called grunt's figure (its levels have grunts in their waves)
    startBattle("1101");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(boatEdge() + 500.0f, 200.0f), true);
    EXPECT_DOUBLE_EQ(m->getCallTimer(), 5.0);
    int calls = framesUntil([&] { return mgr()->getMonsters().size() == 2; }, 400);
    EXPECT_NEAR(calls, 5 * 60, 2);
    Monster* called = active(1);
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(called->getId(), 1001);
    EXPECT_TRUE(called->isCall());
    EXPECT_EQ(movement(m), "zhihui");
    EXPECT_GE(m->getCallTimer(), 5.0 - 0.02);  // drawn again
    float x = m->getPos().x;
    step(30);
    EXPECT_EQ(movement(m), "zhihui");
    EXPECT_FLOAT_EQ(m->getPos().x, x);
    EXPECT_EQ(framesToPool(called), kDeadToPool);
}

// A multi-shot monster fires as many shots as its weighted draw says, "continue_cd" apart,
// with the shot count on its attack's name; a fourth weight plays the attack and fires nothing.
TEST_F(MonsterMoveTest, MultiShotFiresItsVolley) {
    TableRow* skill = config()->skillTable.FindRowById(22);
    struct Case {
        const char* weights;
        const char* movement;
        int shots;
    } cases[] = {{"1", "atk1", 1}, {"0_1", "atk2", 2}, {"0_0_1", "atk3", 3}, {"0_0_0_1", "atk4", 0}};
    startBattle("1102");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(boatEdge() + 400.0f, 200.0f), true);
    for (const Case& c : cases) {
        skill->Get("call_pos") = TableCell(c.weights);
        ASSERT_LE(framesUntil([&] { return m->isAttacking(); }, 400), 400) << c.weights;
        EXPECT_EQ(movement(m), c.movement);
        ShotCounter shots(24);
        std::vector<int> firedAt;
        for (int f = 1; f <= 70; ++f) {
            step();
            if (shots.fired() > 0) firedAt.push_back(f);
        }
        EXPECT_EQ(static_cast<int>(firedAt.size()), c.shots) << c.weights;
        if (c.shots >= 1) {
            EXPECT_EQ(firedAt[0], 18);
        }
        for (size_t i = 1; i < firedAt.size(); ++i) EXPECT_NEAR(firedAt[i] - firedAt[i - 1], 21, 1);
        step(200);  // the volley's bullets land before the next case
    }
}

// Below its "hurt_change_percent" a boss becomes furious once: "hurt" plays, its end brings
// the row's "skill_s", and its animations take "_s" from then on.
TEST_F(MonsterMoveTest, EnragedMonsterSwitchesToItsFurySkill) {
    startBattle("1103");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(1200.0f, 200.0f), true);  // out of its reach of 600
    EXPECT_EQ(m->getSkillConfig()->Get("id").toInt(), 23);
    m->beenHit(m->getHp() / 2 - 10, battle::HIT_NORMAL);  // still above half
    EXPECT_FALSE(m->isManic());
    m->beenHit(20, battle::HIT_NORMAL);
    EXPECT_TRUE(m->isManic());
    EXPECT_EQ(movement(m), "hurt");
    float x = m->getPos().x;
    step(40);
    EXPECT_FLOAT_EQ(m->getPos().x, x);  // stunned meanwhile
    int n = framesUntil([&] { return movement(m) != "hurt"; });
    EXPECT_EQ(40 + n, 45);  // "hurt": 18 frames of 24 a second
    EXPECT_EQ(m->getSkillConfig()->Get("id").toInt(), 24);
    EXPECT_DOUBLE_EQ(m->getAtkCd(), 1.6);
    EXPECT_EQ(movement(m), "run_s");  // "idle_s" at the end of "hurt", then on its way
    m->beenHit(10, battle::HIT_NORMAL);
    EXPECT_EQ(movement(m), "run_s");  // once only
    m->setPos(engine::Vec2(boatEdge() + 500.0f, 200.0f), true);
    EXPECT_EQ(framesUntil([&] { return m->isAttacking(); }), 1);
    EXPECT_EQ(movement(m), "atk_s");
}

// Ranged monsters with a tool skill throw it at the boat as a monster's projectile.
TEST_F(MonsterMoveTest, GrenadierThrowsItsMine) {
    startBattle("1011");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(boatEdge() + 400.0f, 200.0f), true);
    EXPECT_EQ(framesUntil([&] { return m->isAttacking(); }), 1);
    EXPECT_TRUE(mgr()->getTools().empty());
    EXPECT_EQ(framesUntil([&] { return !mgr()->getTools().empty(); }), 18);
    battle::Tool* tool = mgr()->getTools().at(0);
    EXPECT_TRUE(tool->isBullet());
    EXPECT_EQ(tool->getOwner(), battle::TOOL_OWNER_MONSTER);
    EXPECT_EQ(tool->getconfig()->Get("id").toInt(), 7);
}

// A frozen monster neither moves nor counts its summons down, but its attack countdown falls;
// one that cannot attack stands in reach restarting its countdown, and attacks on the first
// expiry after the property drops.
TEST_F(MonsterMoveTest, FrozenAndDisarmedMonsters) {
    startBattle("1001");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(boatEdge() + 200.0f, 200.0f), true);
    m->getBuffProps()[battle::BUFF_PROP_FREEZE] = 1.0f;
    double timer = m->getAtkTimer();
    step(10);
    EXPECT_FLOAT_EQ(m->getPos().x, boatEdge() + 200.0f);
    EXPECT_NEAR(m->getAtkTimer(), timer - 10.0 / 60.0, 1e-6);
    m->getBuffProps()[battle::BUFF_PROP_FREEZE] = 0.0f;

    m->getBuffProps()[battle::BUFF_PROP_CANT_ATK] = 1.0f;
    m->setPos(engine::Vec2(boatEdge() + 10.0f, 200.0f), true);
    int hp = heroHp();
    step();
    EXPECT_FALSE(m->isAttacking());
    EXPECT_DOUBLE_EQ(m->getAtkTimer(), 2.0);  // restarted, though it did not swing
    step(150);
    EXPECT_FALSE(m->isAttacking());
    EXPECT_EQ(heroHp(), hp);
    m->getBuffProps()[battle::BUFF_PROP_CANT_ATK] = 0.0f;
    EXPECT_LE(framesUntil([&] { return m->isAttacking(); }), 121);
}

// While the hero is dead every monster stands idle; a revival puts each living monster back
// near its birth point, 0 to 499 to its right, and it goes on from there.
TEST_F(MonsterMoveTest, HeroDeathAndRevival) {
    startBattle("1001");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    engine::Vec2 birth = m->getBirthPos();
    m->setPos(engine::Vec2(700.0f, birth.y), true);
    mgr()->getRole()->beenHit(100000, 0);
    ASSERT_TRUE(mgr()->getRole()->isDead());
    step(2);
    EXPECT_EQ(movement(m), "idle");
    EXPECT_FLOAT_EQ(m->getPos().x, 700.0f);
    draws->draws = {123};
    mgr()->getRole()->setHp(300);
    ASSERT_TRUE(events()->PushEvent(GameEvent::HeroRevived));
    step();
    EXPECT_FLOAT_EQ(m->getPos().x, birth.x + 123.0f - 1.0f);  // placed, then one step on
}

// The boss's death takes every monster on the field with it.
TEST_F(MonsterMoveTest, BossDeathKillsTheField) {
    startBattle("1001_1001_1002");
    ASSERT_LE(framesUntil([] { return mgr()->getMonsters().size() == 3; }, 2000), 2000);
    ASSERT_TRUE(events()->PushEvent(GameEvent::BossDead));
    deliver();
    for (Monster* m : mgr()->getMonsters()) EXPECT_TRUE(m->isDead());
}

// A walker strikes the barrel in its way instead of the boat; a barrel gone before the blow
// lands is not touched (the blow goes to the hero).
TEST_F(MonsterMoveTest, WalkerStrikesTheBarrelInItsWay) {
    startBattle("1001");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    engine::Vec2 from(200.0f, 200.0f), to(500.0f, 200.0f);
    battle::Tool* barrel = layer()->addTool(from, to, config()->toolTable.FindRowById(3), 2, 1);
    ASSERT_NE(barrel, nullptr);
    ASSERT_LE(framesUntil([&] { return barrel->isArrived(); }, 300), 300);
    m->setPos(engine::Vec2(560.0f, 200.0f), true);
    ASSERT_LE(framesUntil([&] { return m->isAttacking(); }, 100), 100);
    EXPECT_EQ(m->getTargetHinder(), barrel);
    EXPECT_LE(m->getPos().x, barrel->getToolPos().x + m->getAtkRange());
    int hp = heroHp();
    int barrelHp = barrel->getHp();
    step(20);
    EXPECT_EQ(barrel->getHp(), barrelHp - 8);
    EXPECT_EQ(heroHp(), hp);

    // The next swing starts; the barrel leaves the field before it lands.
    ASSERT_LE(framesUntil([&] { return !m->isAttacking(); }, 200), 200);
    ASSERT_LE(framesUntil([&] { return m->isAttacking(); }, 200), 200);
    mgr()->removeBattleTools(barrel);
    barrel->removeFromParent();
    step(20);
    EXPECT_EQ(m->getTargetHinder(), nullptr);
    EXPECT_EQ(heroHp(), hp - 8);
}

}  // namespace battletest
