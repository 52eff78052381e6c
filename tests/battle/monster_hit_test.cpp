// Monster hits: the hit test with head shots, the boss-class health events, enrage and the
// hat, shields, the health bar, and the sheep's life and death.
#include "battle/health_bar.h"
#include "core/event_ids.h"
#include "engine/scene/label.h"
#include "monster_fixture.h"
#include "widgets/rolling_bar.h"

namespace battletest {

using battle::Monster;

class MonsterHitTest : public MonsterTest {
protected:
    // The y of the newest hit number on the layer, or -1.
    static float lastHitNumberY() {
        float y = -1.0f;
        for (engine::Node* n : layer()->getChildren())
            if (n->getLocalZOrder() == BattleLayer::kZHitNum && dynamic_cast<engine::Label*>(n))
                y = n->getPosition().y;
        return y;
    }
};

// A blow over head and body: crit 0 scores a body hit, crit 100 always a head shot, and
// in between the draw decides; a blow on the body alone is a body hit, one beside it a miss.
TEST_F(MonsterHitTest, HitByRectAndHeadShots) {
    enterOnly("1001");
    Monster* m = Monster::create(1001, 1);
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(600.0f, 200.0f), true);
    ASSERT_FLOAT_EQ(m->getBodySize().width, 100.0f);
    // Head 25_95_50_35 and body 15_0_70_120 from the left edge at x 550.
    engine::Rect head(590.0f, 300.0f, 10.0f, 10.0f);
    engine::Rect body(590.0f, 250.0f, 10.0f, 10.0f);
    engine::Rect beside(640.0f, 250.0f, 10.0f, 10.0f);
    struct Case {
        engine::Rect rect;
        int crit;
        int draw;
        int result;
    } cases[] = {
        {head, 0, 0, 1},    {head, 100, 99, 2}, {head, 50, 49, 2},  {head, 50, 50, 1},
        {body, 100, 0, 1},  {beside, 100, 0, 0}, {beside, 0, 0, 0},
    };
    for (const Case& c : cases) {
        draws->draws = {c.draw};
        EXPECT_EQ(m->hitByRect(c.rect, c.crit), c.result) << "crit " << c.crit << " draw " << c.draw;
    }
    EXPECT_EQ(m->getHitX(battle::DIR_LEFT), 600 - (50 + 15));
    EXPECT_EQ(m->getHitX(battle::DIR_RIGHT), 600 + (50 + 15));
    EXPECT_EQ(m->getMustHitPoint(), engine::Vec2(550.0f + 15.0f + 35.0f, 200.0f + 60.0f));
    m->release();
}

// A boss-class monster reports its health as the battle's progress: 1.5 % pushes event 26
// with 1; 1.0 % also pushes 27 and marks the boss dead, and 27 takes the field with it.
TEST_F(MonsterHitTest, BossThresholds) {
    addMonster(9101, 1101, {{"hp", "10000"}});
    listenEvents();
    startBattle("9101_1001");
    ASSERT_LE(framesUntil([] { return mgr()->getMonsters().size() == 2; }, 2000), 2000);
    Monster* boss = active(0);
    Monster* grunt = active(1);
    ASSERT_EQ(boss->getId(), 9101);
    boss->beenHit(9850, battle::HIT_NORMAL);
    step();
    EXPECT_EQ(tally.progress, std::vector<int>{1});
    EXPECT_EQ(tally.bossDead, 0);
    EXPECT_FALSE(mgr()->isBossDead());
    EXPECT_EQ(boss->getBloodBar(), nullptr);  // no bar over a boss

    boss->beenHit(50, battle::HIT_NORMAL);
    EXPECT_TRUE(mgr()->isBossDead());
    step();
    // 27 is delivered: every monster takes the death blow, the boss too; its own death (0 %)
    // pushes 27 once more, which finds nobody left, and its 26 says 0.
    EXPECT_EQ(tally.bossDead, 2);
    EXPECT_TRUE(grunt->isDead());
    EXPECT_TRUE(boss->isDead());
    ASSERT_GE(tally.progress.size(), 3u);
    EXPECT_EQ(tally.progress[1], 1);
    EXPECT_EQ(tally.progress.back(), 0);
}

// The health bar shows an ordinary monster's percentage; a bar another monster took since
// is not shared.
TEST_F(MonsterHitTest, HealthBarShowsThePercentage) {
    startBattle("1001_1001");
    ASSERT_LE(framesUntil([] { return mgr()->getMonsters().size() == 2; }, 2000), 2000);
    Monster* a = active(0);
    Monster* b = active(1);
    a->beenHit(15, battle::HIT_NORMAL);
    ASSERT_NE(a->getBloodBar(), nullptr);
    EXPECT_TRUE(a->getBloodBar()->isShowing());
    EXPECT_FLOAT_EQ(a->getBloodBar()->getBar()->getPercent(), 75.0f);
    step(60);  // held 0.2 s, faded 0.5 s: free again
    EXPECT_FALSE(a->getBloodBar()->isShowing());
    b->beenHit(30, battle::HIT_NORMAL);
    EXPECT_EQ(b->getBloodBar(), a->getBloodBar());  // the free bar serves b now
    a->beenHit(15, battle::HIT_NORMAL);
    EXPECT_NE(a->getBloodBar(), b->getBloodBar());
    EXPECT_FLOAT_EQ(a->getBloodBar()->getBar()->getPercent(), 50.0f);
    EXPECT_FLOAT_EQ(b->getBloodBar()->getBar()->getPercent(), 50.0f);
}

// The hat drops at the change row's 40 % (its "hit" ends with the dropped skin), rage comes at
// 30 % once; a shield keeps both off and lifts the hit number to 150.
TEST_F(MonsterHitTest, HatRageAndShield) {
    startBattle("1009");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(900.0f, 200.0f), true);
    ASSERT_EQ(m->getHp(), 200);
    m->setBarrel(true);
    ASSERT_EQ(m->getShieldHp(), 100);
    m->beenHit(90, battle::HIT_NORMAL);  // the shield at 10 %
    EXPECT_EQ(m->getShieldHp(), 10);
    EXPECT_EQ(m->getHp(), 200);
    EXPECT_FALSE(m->isManic());
    EXPECT_FALSE(m->isHatDropped());
    EXPECT_FLOAT_EQ(lastHitNumberY(), 200.0f + 150.0f);
    EXPECT_FLOAT_EQ(m->getBloodBar()->getBar()->getPercent(), 10.0f);

    m->beenHit(130, battle::HIT_NORMAL);  // 10 into the shield, 120 into the body: 40 %
    EXPECT_EQ(m->getShieldHp(), 0);
    EXPECT_EQ(m->getHp(), 80);
    EXPECT_FLOAT_EQ(lastHitNumberY(), 200.0f + 200.0f * 1.2f);
    EXPECT_TRUE(m->isHatDropped());
    EXPECT_FALSE(m->isManic());
    EXPECT_EQ(movement(m), "hit");
    framesUntil([&] { return movement(m) != "hit"; });
    engine::anim::Bone* helmet = m->getArmature()->getBone("helmet");
    ASSERT_NE(helmet, nullptr);
    auto* skin = dynamic_cast<engine::Sprite*>(helmet->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getRequestedArt(), "monster/helmet_brute_off.png");

    m->beenHit(20, battle::HIT_NORMAL);  // 30 %
    EXPECT_TRUE(m->isManic());
    EXPECT_EQ(movement(m), "hurt");
    framesUntil([&] { return movement(m) != "hurt"; });
    m->beenHit(10, battle::HIT_NORMAL);
    EXPECT_NE(movement(m), "hurt");  // enraged once
    EXPECT_TRUE(m->isManic());
}

// A head shot doubles the damage; the dead take nothing more; the barrel breaks with its
// sound and buff when the shield is used up.
TEST_F(MonsterHitTest, HeadShotsAndTheDead) {
    startBattle("1009");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->beenHit(7, battle::HIT_HEAD), 14);
    EXPECT_EQ(m->getHp(), 186);
    m->setBarrel(true);
    m->beenHit(200, battle::HIT_NORMAL);
    EXPECT_EQ(m->getShieldHp(), 0);
    EXPECT_TRUE(m->isInBarrel());  // until its next tick sees the shield gone
    step();
    EXPECT_FALSE(m->isInBarrel());
    EXPECT_FALSE(m->haveBarrel());
    EXPECT_TRUE(m->getBuff()->haveBuff(13));
    m->beenHit(100000, battle::HIT_NORMAL);
    EXPECT_TRUE(m->isDead());
    EXPECT_EQ(m->beenHit(10, battle::HIT_NORMAL), 0);
}

// A boss-class walker reports its death once more when its death picture ends, 1 s on.
TEST_F(MonsterHitTest, BossWalkerDeathPicture) {
    startBattle("1101");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    int kills = mgr()->getKillNum();
    m->beenHit(100000, battle::HIT_NORMAL);
    EXPECT_EQ(mgr()->getKillNum(), kills + 1);
    step(59);
    EXPECT_EQ(mgr()->getKillNum(), kills + 1);
    step(2);
    EXPECT_EQ(mgr()->getKillNum(), kills + 1001);
}

// The sheep: the change picture plays over the hidden body, then buff 14 holds at the caster's
// level; a sheep cannot attack, and dies as a sheep back into the pool when its picture ends.
TEST_F(MonsterHitTest, SheepChangeAndSheepDeath) {
    startBattle("1001");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(900.0f, 200.0f), true);
    m->showChangeToSheepEff(5);
    ASSERT_NE(m->getSheepEffect(), nullptr);
    EXPECT_TRUE(m->getSheepEffect()->isVisible());
    EXPECT_FALSE(m->getArmature()->isVisible());
    step(5);
    EXPECT_FLOAT_EQ(m->getPos().x, 900.0f);  // a sheep-to-be does not walk
    ASSERT_LE(framesUntil([&] { return m->getBuff()->haveBuff(14); }, 120), 120);
    EXPECT_FALSE(m->getSheepEffect()->isVisible());
    EXPECT_EQ(m->getBuff()->getBuffList().back()->level, 5);
    EXPECT_GT(m->getBuffProp(battle::BUFF_PROP_CANT_ATK), 0.0f);
    EXPECT_FALSE(m->getArmature()->isVisible());  // the grunt hides ("thunderbuff" 1001)
    m->atk();
    int hp = mgr()->getRole()->getHp();
    m->setTarget(mgr()->getRole());
    m->atk();
    EXPECT_EQ(mgr()->getRole()->getHp(), hp);

    m->beenHit(100000, battle::HIT_NORMAL);
    EXPECT_NE(movement(m), "dead");
    EXPECT_FALSE(m->getBuff()->haveBuff(14));
    int n = framesUntil([&] { return inPool(m); }, 200);
    EXPECT_LE(n, 200);
    // Effect 35: 10 frames of 1/24 s, each shown for three whole frames of ours.
    EXPECT_NEAR(n, 30, 1);
}

}  // namespace battletest
