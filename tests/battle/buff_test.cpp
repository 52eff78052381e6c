// Buffs: stacking, damage when added and over time, the speed property and its exact undo,
// fire against ice, the pictures and their reuse, snow every fifth tick, and a list that goes
// while its pictures still play.
#include "engine/anim/armature.h"
#include "monster_fixture.h"

namespace battletest {

using battle::BattleBuffData;
using battle::Buff;
using battle::Monster;

class BuffTest : public MonsterTest {
protected:
    // A buff row of the test's own; cells not named are empty (numbers read as 0).
    static void addBuffRow(int id, std::map<std::string, std::string> cells) {
        cells["id"] = std::to_string(id);
        if (!cells.count("damage")) cells["damage"] = "0_0_0";
        if (!cells.count("property")) cells["property"] = "0_0_0_0";
        addRow(config()->buffTable, cells, true);
    }

    // A monster standing far from the boat, ticked by the battle.
    Monster* standing(const std::string& wave = "1001") {
        startBattle(wave);
        Monster* m = active();
        EXPECT_NE(m, nullptr);
        if (m) m->setPos(engine::Vec2(1000.0f, 250.0f), true);
        return m;
    }

    static float prop(Monster* m, int index) { return m->getBuffProp(index); }
    static int pictureOf(Monster* m, int buffId) {
        for (BattleBuffData* d : m->getBuff()->getBuffList())
            if (d->id == buffId) return d->effect ? d->effect->getId() : 0;
        return -1;
    }
    static size_t snowflakes() {
        engine::Node* batch = layer()->getNodeLayer(1, BattleLayer::KIND_SNOW, nullptr);
        return batch ? batch->getChildrenCount() : 0;
    }
};

// "buff_max_num" 1 refuses a second buff of the id, its damage too, until the first expires;
// 0 sets no limit.
TEST_F(BuffTest, StackingLimit) {
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    Buff* buff = m->getBuff();
    buff->addBuff(4, 1);  // shock: 20 when added, 1.2 s
    EXPECT_EQ(m->getHp(), 40);
    buff->addBuff(4, 1);
    EXPECT_EQ(m->getHp(), 40);
    EXPECT_EQ(buff->getBuffList().size(), 1u);
    step(73);  // 1.2 s and a frame
    EXPECT_FALSE(buff->haveBuff(4));
    buff->addBuff(4, 1);
    EXPECT_EQ(m->getHp(), 20);

    addBuffRow(9001, {{"type", "1"}, {"buff_max_num", "0"}, {"time", "5"}, {"damage", "3_0_0"}});
    for (int i = 0; i < 4; ++i) buff->addBuff(9001, 1);
    EXPECT_EQ(m->getHp(), 8);
    EXPECT_EQ(buff->getBuffList().size(), 5u);
    buff->addBuff(424242, 1);  // no row: nothing
    EXPECT_EQ(buff->getBuffList().size(), 5u);
}

// A percent damage of 10 on 500 hit points less a "buff_def" of 20 is 40; a "buff_def" of 150
// counts as 99.9 and the blow deals nothing.
TEST_F(BuffTest, PercentDamageAndBuffDefence) {
    addMonster(9201, 1001, {{"hp", "500"}, {"buff_def", "20"}});
    addMonster(9202, 1001, {{"hp", "500"}, {"buff_def", "150"}});
    addBuffRow(9002, {{"type", "1"}, {"time", "1"}, {"damage", "10_0_1"}});
    enterOnly("1001");
    Monster* a = Monster::create(9201, 1);
    Monster* b = Monster::create(9202, 1);
    ASSERT_TRUE(a && b);
    a->getBuff()->addBuff(9002, 1);
    b->getBuff()->addBuff(9002, 1);
    EXPECT_EQ(a->getHp(), 460);
    EXPECT_EQ(b->getHp(), 500);
    a->release();
    b->release();
}

// An interval buff of 3 ticks deals its first tick when added and the others "time_interval"
// apart, the total spread over the ticks, then ends; a percent tick deals at least 1.
TEST_F(BuffTest, IntervalTicks) {
    addBuffRow(9003, {{"type", "0"}, {"times", "3"}, {"time_interval", "0.5"}, {"property", "2_30_0_0"}});
    addBuffRow(9004, {{"type", "0"}, {"times", "3"}, {"time_interval", "0.5"}, {"property", "2_1_0_1"}});
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    Buff* buff = m->getBuff();
    buff->addBuff(9003, 1);
    EXPECT_EQ(m->getHp(), 50);
    step(29);
    EXPECT_EQ(m->getHp(), 50);
    step(2);
    EXPECT_EQ(m->getHp(), 40);
    EXPECT_TRUE(buff->haveBuff(9003));
    step(30);
    EXPECT_EQ(m->getHp(), 30);
    EXPECT_FALSE(buff->haveBuff(9003));  // its last tick ends it
    step(60);
    EXPECT_EQ(m->getHp(), 30);

    buff->addBuff(9004, 1);  // 1 % of 60 over 3 ticks is 0.2: at least 1
    EXPECT_EQ(m->getHp(), 29);
}

// An interval buff whose "times" is 0 deals its whole damage once instead of dividing by zero.
TEST_F(BuffTest, IntervalWithoutTimesCountsAsOneTick) {
    addBuffRow(9005, {{"type", "0"}, {"times", "0"}, {"time_interval", "0.5"}, {"property", "2_30_0_0"}});
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    m->getBuff()->addBuff(9005, 1);
    EXPECT_EQ(m->getHp(), 30);
    EXPECT_TRUE(m->getBuff()->getBuffList().empty());
}

// A percent speed property of -50 halves steps and animation speed while it lasts and is
// undone exactly; two of them stop the steps; -150 counts as -100 %.
TEST_F(BuffTest, SpeedPropertyAndItsExactUndo) {
    addBuffRow(9006, {{"type", "1"}, {"time", "1"}, {"property", "3_-50_0_1"}});
    addBuffRow(9007, {{"type", "1"}, {"time", "1"}, {"property", "3_-150_0_1"}});
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    float full = m->getArmature()->getAnimation()->getSpeedScale();
    m->getBuff()->addBuff(9006, 1);
    EXPECT_FLOAT_EQ(prop(m, battle::BUFF_PROP_MOVE_SPEED), -0.5f);
    EXPECT_FLOAT_EQ(prop(m, battle::BUFF_PROP_ANI_SPEED), -0.5f);
    EXPECT_FLOAT_EQ(m->getArmature()->getAnimation()->getSpeedScale(), full * 0.5f);
    float x = m->getPos().x;
    step();
    EXPECT_FLOAT_EQ(x - m->getPos().x, 0.5f);
    m->getBuff()->addBuff(9006, 1);
    x = m->getPos().x;
    step();
    EXPECT_FLOAT_EQ(m->getPos().x, x);  // -100 %: no step

    step(60);  // both expire
    EXPECT_TRUE(m->getBuff()->getBuffList().empty());
    EXPECT_EQ(prop(m, battle::BUFF_PROP_MOVE_SPEED), 0.0f);
    EXPECT_EQ(prop(m, battle::BUFF_PROP_ANI_SPEED), 0.0f);
    EXPECT_EQ(m->getArmature()->getAnimation()->getSpeedScale(), full);
    x = m->getPos().x;
    step();
    EXPECT_FLOAT_EQ(x - m->getPos().x, 1.0f);

    m->getBuff()->addBuff(9007, 1);
    EXPECT_FLOAT_EQ(prop(m, battle::BUFF_PROP_MOVE_SPEED), -1.0f);
    m->getBuff()->removeAllBuff();
    EXPECT_EQ(prop(m, battle::BUFF_PROP_MOVE_SPEED), 0.0f);
}

// A fire buff ends a freeze of the opposite kind at once, its freeze undone with it; ice in
// turn ends the fire.
TEST_F(BuffTest, FireCancelsIce) {
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    m->getBuff()->addBuff(2, 1);  // freeze, "isfire" -1
    EXPECT_FLOAT_EQ(prop(m, battle::BUFF_PROP_FREEZE), 1.0f);
    EXPECT_EQ(m->getArmature()->getAnimation()->getSpeedScale(), 0.0f);
    float x = m->getPos().x;
    step(3);
    EXPECT_FLOAT_EQ(m->getPos().x, x);
    m->getBuff()->addBuff(1, 1);  // burn, "isfire" 1
    EXPECT_FALSE(m->getBuff()->haveBuff(2));
    EXPECT_TRUE(m->getBuff()->haveBuff(1));
    EXPECT_EQ(prop(m, battle::BUFF_PROP_FREEZE), 0.0f);
    EXPECT_GT(m->getArmature()->getAnimation()->getSpeedScale(), 0.0f);
    step();
    EXPECT_LT(m->getPos().x, x);
    m->getBuff()->addBuff(3, 1);  // slow, "isfire" -1: ends the burn
    EXPECT_FALSE(m->getBuff()->haveBuff(1));
    EXPECT_TRUE(m->getBuff()->haveBuff(3));
}

// Two buffs of one picture show one picture, held by the newer; when it expires the older one
// shows none.
TEST_F(BuffTest, PictureReuse) {
    addBuffRow(9010, {{"type", "1"}, {"time", "2"}, {"effect_monster", "40"}});
    addBuffRow(9011, {{"type", "1"}, {"time", "1"}, {"effect_monster", "40"}});
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    m->getBuff()->addBuff(9010, 1);
    ASSERT_EQ(pictureOf(m, 9010), 40);
    Effect* picture = m->getBuff()->getBuffList()[0]->effect;
    m->getBuff()->addBuff(9011, 1);
    EXPECT_EQ(pictureOf(m, 9010), 0);
    EXPECT_EQ(pictureOf(m, 9011), 40);
    EXPECT_EQ(m->getBuff()->getBuffList()[1]->effect, picture);  // the same picture, handed over
    EXPECT_EQ(picture->getUserData(), m->getBuff()->getBuffList()[1]);
    step(61);
    EXPECT_FALSE(m->getBuff()->haveBuff(9011));
    EXPECT_EQ(pictureOf(m, 9010), 0);
}

// The picture a buff draws, by the monster: the shocked picture is the monster's own, its
// furious one, or the barrel's; a monster without one shows none; a flyer burns higher.
TEST_F(BuffTest, PictureByMonster) {
    loadAvatar(109);
    loadAvatar(103);
    addMonster(9203, 1001, {{"thunderbuff", "0"}});
    enterOnly("1001_1009_1003");
    Monster* grunt = Monster::create(1001, 1);
    Monster* brute = Monster::create(1009, 1);
    Monster* barrelled = Monster::create(1001, 1);
    Monster* crow = Monster::create(1003, 1);
    ASSERT_TRUE(grunt && brute && barrelled && crow);
    grunt->getBuff()->addBuff(4, 1);
    EXPECT_EQ(pictureOf(grunt, 4), 1001);
    brute->beenHit(150, battle::HIT_NORMAL);  // 25 %: furious
    ASSERT_TRUE(brute->isManic());
    brute->getBuff()->addBuff(4, 1);
    EXPECT_EQ(pictureOf(brute, 4), 1109);
    barrelled->setBarrel(true);
    barrelled->getBuff()->addBuff(4, 1);
    EXPECT_EQ(pictureOf(barrelled, 4), 1000);
    crow->getBuff()->addBuff(4, 1);
    EXPECT_EQ(pictureOf(crow, 4), 1003);
    crow->getBuff()->addBuff(1, 1);
    EXPECT_EQ(pictureOf(crow, 1), 34);
    Monster* plain = Monster::create(9203, 1);
    ASSERT_NE(plain, nullptr);
    plain->getBuff()->addBuff(4, 1);
    plain->getBuff()->addBuff(2, 1);
    EXPECT_EQ(pictureOf(plain, 4), 0);  // no shocked picture, no ice block
    EXPECT_EQ(pictureOf(plain, 2), 0);
    plain->release();
    grunt->getBuff()->addBuff(1, 1);
    EXPECT_EQ(pictureOf(grunt, 1), 33);
    // A shocked picture sits at the avatar's "thunderpos" from the body's middle.
    Effect* shock = grunt->getBuff()->getBuffList()[0]->effect;
    EXPECT_FLOAT_EQ(shock->getPosition().y, grunt->getPos().y + grunt->getBodySize().height / 2.0f + 10.0f);
    for (Monster* m : {grunt, brute, barrelled, crow}) m->release();
}

// Snow: one flake every fifth tick while a listed buff asks for it, 100 to 150 above the
// monster and up to 100 to either side; none once no buff asks.
TEST_F(BuffTest, SnowEveryFifthTick) {
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    step();
    size_t before = snowflakes();
    m->getBuff()->addBuff(3, 1);  // slow: snow
    std::vector<int> at;
    for (int f = 1; f <= 20; ++f) {
        size_t n = snowflakes();
        step();
        if (snowflakes() > n) at.push_back(f);
    }
    EXPECT_EQ(at, (std::vector<int>{5, 10, 15, 20}));
    EXPECT_EQ(snowflakes(), before + 4);
    engine::Node* batch = layer()->getNodeLayer(1, BattleLayer::KIND_SNOW, nullptr);
    ASSERT_NE(batch, nullptr);
    // Every draw 0: 100 to the left, 100 up (the flake has started to fall since, and the
    // slowed monster has taken one step of 0.58 after it).
    engine::Node* flake = batch->getChildren().back();
    EXPECT_NEAR(flake->getPosition().x, m->getPos().x - 100.0f, 0.6f);
    EXPECT_LE(flake->getPosition().y, m->getPos().y + 100.0f);
    m->getBuff()->removeAllBuff();
    size_t after = snowflakes();
    step(10);
    EXPECT_LE(snowflakes(), after);
}

// A buff that hides and disarms: the "thunderbuff" monster is hidden and attacks nothing
// while it lasts; death clears the list and undoes it all.
TEST_F(BuffTest, HideAndCannotAttackUndoneAtDeath) {
    Monster* m = standing();
    ASSERT_NE(m, nullptr);
    m->getBuff()->addBuff(14, 1);
    EXPECT_FALSE(m->getArmature()->isVisible());
    EXPECT_FLOAT_EQ(prop(m, battle::BUFF_PROP_CANT_ATK), 1.0f);
    EXPECT_FLOAT_EQ(prop(m, battle::BUFF_PROP_HIDE), 1.0f);
    m->beenHit(100000, battle::HIT_NORMAL);
    EXPECT_TRUE(m->getBuff()->getBuffList().empty());
    EXPECT_EQ(prop(m, battle::BUFF_PROP_CANT_ATK), 0.0f);
    // A dead monster takes no buff.
    m->getBuff()->addBuff(4, 1);
    EXPECT_TRUE(m->getBuff()->getBuffList().empty());
}

// An interval buff's one-shot picture plays on after the buff ends and frees the record at
// its end; a list that goes first stops it, and nothing calls back into it.
TEST_F(BuffTest, OneShotPictureOutlivesItsBuffSafely) {
    addBuffRow(9012, {{"type", "0"}, {"times", "1"}, {"time_interval", "0.05"}, {"effect_monster", "41"},
                      {"property", "2_1_0_0"}});
    enterOnly("1001");
    Monster* m = Monster::create(1001, 1);
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(900.0f, 200.0f), true);
    Buff* buff = m->getBuff();
    buff->addBuff(9012, 1);
    ASSERT_EQ(pictureOf(m, 9012), 41);
    for (int i = 0; i < 4; ++i) buff->tickBuff(1.0f / 60.0f);
    EXPECT_TRUE(buff->getBuffList().empty());
    ASSERT_EQ(buff->getPendingEnds().size(), 1u);
    step(40);  // 6 frames of 1/24 s: the picture ends and frees its record
    EXPECT_TRUE(buff->getPendingEnds().empty());

    buff->addBuff(9012, 1);
    for (int i = 0; i < 4; ++i) buff->tickBuff(1.0f / 60.0f);
    ASSERT_EQ(buff->getPendingEnds().size(), 1u);
    m->release();  // the monster and its list go while the picture plays
    step(40);
    SUCCEED();
}

}  // namespace battletest
