// Monsters: creation and reuse, properties from the rows, the barrel shield, hiding, bones and
// their displays, the tutorial target.
#include "core/event_ids.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/anim/bone.h"
#include "engine/scene/sprite.h"
#include "monster_fixture.h"

namespace battletest {

using battle::Monster;

namespace {

// The picture a bone shows now, by the art it asked for.
std::string boneArt(Monster* m, const char* bone) {
    engine::anim::Bone* b = m->getArmature() ? m->getArmature()->getBone(bone) : nullptr;
    auto* shown = b ? dynamic_cast<engine::Sprite*>(b->getDisplayRenderNode()) : nullptr;
    return shown ? shown->getRequestedArt() : std::string();
}

int birdHitHandlers() {
    EventHandle* h = EventsDispatcher::GetSingleton()->GetEventHandle(GameEvent::BirdHit);
    return h ? h->live : 0;
}

struct Owned {
    Monster* m;
    explicit Owned(Monster* monster) : m(monster) {}
    ~Owned() {
        if (m) m->release();
    }
    Monster* operator->() const { return m; }
};

}  // namespace

class MonsterSetupTest : public MonsterTest {
protected:
    // A copy of the grunt's row under id 9001 with the given cells changed.
    static void addMonster(std::map<std::string, std::string> cells, int from = 1001, int id = 9001) {
        MonsterTest::addMonster(id, from, std::move(cells));
    }
};

// Every property a monster takes from its monster, skill and avatar rows, at the level it
// is made for; the spread of the reach is the one draw the data asks for.
TEST_F(MonsterSetupTest, PropertiesComeFromTheRowsAtTheLevel) {
    enterOnly("1001_1009_1005_1004");
    draws->draws = {0, 7, 1};  // the summon countdown, the reach spread, the death sound
    Owned grunt(Monster::create(1001, 1));
    ASSERT_NE(grunt.m, nullptr);
    EXPECT_EQ(grunt->getType(), battle::UNIT_MONSTER);
    EXPECT_EQ(grunt->getHp(), 60);
    EXPECT_EQ(grunt->getMaxHp(), 60.0f);
    EXPECT_EQ(grunt->getAttack(), 8);
    EXPECT_DOUBLE_EQ(grunt->getAtkCd(), 2.0);
    EXPECT_DOUBLE_EQ(grunt->getAtkTimer(), -1.0);
    EXPECT_FLOAT_EQ(grunt->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(grunt->getAtkRange(), 60.0f + 7.0f - 10.0f);  // 60 + 7 % 20 - 20 / 2
    EXPECT_EQ(grunt->getDeadSound(), 2021);
    EXPECT_EQ(grunt->getBulletPos(), engine::Vec2(50.0f, 60.0f));
    EXPECT_TRUE(grunt->isUsing());
    EXPECT_NE(grunt->getBuff(), nullptr);
    EXPECT_FALSE(grunt->isMultiShot());
    EXPECT_EQ(movement(grunt.m), "run");

    // Higher levels follow the formulas; a 1.2 body scales the muzzle and both rectangles.
    draws->draws = {0, 19};
    Owned brute(Monster::create(1009, 20));
    ASSERT_NE(brute.m, nullptr);
    EXPECT_EQ(brute->getHp(), 200 + 19 * 40);
    EXPECT_EQ(brute->getAttack(), 20 + 19 * 5);
    EXPECT_FLOAT_EQ(brute->getAtkRange(), 80.0f + 19.0f - 10.0f);
    EXPECT_FLOAT_EQ(brute->getBulletPos().x, 60.0f);
    EXPECT_FLOAT_EQ(brute->getBulletPos().y, 72.0f);
    EXPECT_FLOAT_EQ(brute->getHitRect().x, 24.0f);
    EXPECT_FLOAT_EQ(brute->getHitRect().w, 144.0f);
    EXPECT_FLOAT_EQ(brute->getHitRect().h, 204.0f);
    EXPECT_FLOAT_EQ(brute->getHeadRect().y, 168.0f);

    // A thief never gets the spread, and a "range_offset" of 0 keeps the formula's reach.
    draws->draws = {33, 33, 33};
    Owned sneak(Monster::create(1005, 1));
    Owned hopper(Monster::create(1004, 1));
    EXPECT_FLOAT_EQ(sneak->getAtkRange(), 0.0f);
    EXPECT_FLOAT_EQ(hopper->getAtkRange(), 200.0f);
}

TEST_F(MonsterSetupTest, MultiShotAndSummonCountdownFromTheSkill) {
    enterOnly("1102_1101");
    Owned crab(Monster::create(1102, 1));
    ASSERT_NE(crab.m, nullptr);
    EXPECT_TRUE(crab->isMultiShot());
    EXPECT_EQ(crab->getShotNum(), 1);
    EXPECT_EQ(movement(crab.m), "run");

    // "continue_cd" 50_80: a countdown of 5.0 to 8.0 s, drawn again at every skill change.
    Owned warlord(Monster::create(1101, 1));
    ASSERT_NE(warlord.m, nullptr);
    EXPECT_DOUBLE_EQ(warlord->getCallTimer(), 5.0);
    draws->draws = {30};
    ASSERT_TRUE(warlord->setSkill(21));
    EXPECT_DOUBLE_EQ(warlord->getCallTimer(), 8.0);
    EXPECT_FALSE(warlord->setSkill(999));
    EXPECT_EQ(warlord->getSkillConfig(), nullptr);
}

// A barrel of 50 % on 300 hit points is a 150-point shield; a "thunderbuff" monster hides in
// it, one without stays visible; "barrelhp" 0 means no barrel at all.
TEST_F(MonsterSetupTest, BarrelShieldAndHiding) {
    addMonster({{"hp", "300"}, {"barrelhp", "50"}, {"thunderbuff", "1001"}}, 1001, 9001);
    addMonster({{"hp", "300"}, {"barrelhp", "50"}, {"thunderbuff", "0"}}, 1001, 9002);
    addMonster({{"hp", "300"}, {"barrelhp", "0"}}, 1001, 9003);
    enterOnly("1001");
    Owned hidden(Monster::create(9001, 1));
    Owned shown(Monster::create(9002, 1));
    Owned none(Monster::create(9003, 1));
    ASSERT_TRUE(hidden.m && shown.m && none.m);

    hidden->setBarrel(true);
    EXPECT_EQ(hidden->getShieldHp(), 150);
    EXPECT_TRUE(hidden->isInBarrel());
    EXPECT_TRUE(hidden->haveBarrel());
    ASSERT_NE(hidden->getBarrelEffect(), nullptr);
    EXPECT_TRUE(hidden->getBarrelEffect()->isRunning());
    EXPECT_FALSE(hidden->getArmature()->isVisible());

    shown->setBarrel(true);
    EXPECT_EQ(shown->getShieldHp(), 150);
    EXPECT_TRUE(shown->getArmature()->isVisible());

    none->setBarrel(true);
    EXPECT_EQ(none->getShieldHp(), 0);
    EXPECT_FALSE(none->isInBarrel());
    EXPECT_FALSE(none->haveBarrel());
    EXPECT_EQ(none->getBarrelEffect(), nullptr);

    // The barrel breaks: the body shows again, the shield is gone and the daze buff (13) starts.
    hidden->removeBarrel();
    EXPECT_EQ(hidden->getShieldHp(), 0);
    EXPECT_FALSE(hidden->haveBarrel());
    EXPECT_TRUE(hidden->getArmature()->isVisible());
    EXPECT_TRUE(hidden->getBuff()->haveBuff(13));
    EXPECT_EQ(effectPlays(config()->soundTable.FindRowById(1014)->Get("path").str()), 1);
}

// The change row's worn skins go on at set-up and its dropped ones at death; a piece without
// a display name is skipped.
TEST_F(MonsterSetupTest, BonesTakeTheirDisplays) {
    enterOnly("1001");
    Owned grunt(Monster::create(1001, 1));
    ASSERT_NE(grunt.m, nullptr);
    EXPECT_EQ(boneArt(grunt.m, "hat"), "monster/hat_grunt.png");
    grunt->beenHit(1000, 1);
    EXPECT_TRUE(grunt->isDead());
    EXPECT_EQ(boneArt(grunt.m, "hat"), "monster/hat_grunt_off.png");

    addRow(config()->changeTable, {{"id", "9001"}, {"bones", "hat:monster/test_hat.png|body"},
                                   {"drop_change", ""}, {"drop_hat_percent", "0"}}, true);
    addMonster({});
    Owned copy(Monster::create(9001, 1));
    ASSERT_NE(copy.m, nullptr);
    EXPECT_EQ(boneArt(copy.m, "hat"), "monster/test_hat.png");
    engine::anim::Bone* body = copy->getArmature()->getBone("body");
    ASSERT_NE(body, nullptr);
    // Untouched: its piece names no display, so it shows what the figure's descriptor gives it.
    auto data = engine::anim::ArmatureDataManager::getInstance()->getArmatureData(copy->getArmature()->getName());
    ASSERT_TRUE(data);
    int at = data->findBone("body");
    ASSERT_GE(at, 0);
    EXPECT_EQ(body->getDisplayCount(), static_cast<int>(data->bones[static_cast<size_t>(at)].displays.size()));
}

// Reuse: the same avatar keeps its body, another avatar gets a new one; a walker made a bird
// starts hearing event 25 and a bird made a walker stops, never twice.
TEST_F(MonsterSetupTest, ResetKeepsOrRebuildsTheBodyAndTheBirdHitSubscription) {
    enterOnly("1001_1002_1003_1009");
    Owned m(Monster::create(1001, 1));
    ASSERT_NE(m.m, nullptr);
    engine::anim::Armature* body = m->getArmature();
    m->setPos(engine::Vec2(600.0f, 200.0f), true);
    m->beenHit(1000, 1);
    ASSERT_TRUE(m->isDead());

    m->reset(1001, 4);
    EXPECT_EQ(m->getArmature(), body);
    EXPECT_EQ(m->getHp(), 60 + 3 * 15);
    EXPECT_EQ(m->getLevel(), 4);
    EXPECT_EQ(m->getBirthPos(), engine::Vec2(-1000.0f, -1000.0f));
    EXPECT_EQ(m->getArmature()->getOpacity(), 255);
    EXPECT_EQ(boneArt(m.m, "hat"), "monster/hat_grunt.png");
    EXPECT_EQ(m->getWaitAction(), battle::WAIT_NONE);
    EXPECT_FALSE(m->isBirdHitListening());
    EXPECT_EQ(birdHitHandlers(), 0);

    m->reset(1002, 1);
    EXPECT_NE(m->getArmature(), body);
    EXPECT_EQ(m->getArmature()->getArmatureName(), "dasher");
    EXPECT_EQ(m->getMoveType(), battle::MOVE_RUN);
    EXPECT_FLOAT_EQ(m->getSpeed(), 3.0f);
    EXPECT_EQ(movement(m.m), "run1");

    m->reset(1003, 1);
    EXPECT_EQ(m->getMoveType(), battle::MOVE_BIRD);
    EXPECT_TRUE(m->isBirdHitListening());
    EXPECT_EQ(birdHitHandlers(), 1);
    m->reset(1003, 2);
    EXPECT_EQ(birdHitHandlers(), 1);  // listening once, not twice

    // The reused bird hears a hit next to it and is thrown back.
    m->setPos(engine::Vec2(700.0f, 500.0f), true);
    ASSERT_TRUE(events()->PushEvent(GameEvent::BirdHit, 700.0f, 500.0f));
    deliver();
    EXPECT_EQ(m->getBirdState(), 2);

    // Made a walker again it is deaf to event 25, and its other events still reach it.
    m->reset(1009, 1);
    EXPECT_FALSE(m->isBirdHitListening());
    EXPECT_EQ(birdHitHandlers(), 0);
    EXPECT_TRUE(events()->hasHandlers(GameEvent::BossDead));
    EXPECT_TRUE(events()->hasHandlers(GameEvent::BattlePause));
}

TEST_F(MonsterSetupTest, MissingRowsFailCleanly) {
    enterOnly("1001");
    EXPECT_EQ(Monster::create(777777, 1), nullptr);
    addMonster({{"avatar", "9999"}});
    EXPECT_EQ(Monster::create(9001, 1), nullptr);  // no avatar row
    // A skill the data does not have stops the set-up before the hit points.
    addMonster({{"skill", "999"}}, 1001, 9002);
    Owned m(Monster::create(9002, 1));
    ASSERT_NE(m.m, nullptr);
    EXPECT_EQ(m->getSkillConfig(), nullptr);
    EXPECT_FALSE(m->isUsing());
    // A pooled monster reset to an id without a row keeps the new id and no row.
    Owned g(Monster::create(1001, 1));
    g->reset(777777, 1);
    EXPECT_EQ(g->getId(), 777777);
    EXPECT_EQ(g->getMConfig(), nullptr);
}

TEST_F(MonsterSetupTest, AlliesStartWithOneHundredHitPoints) {
    loadAvatar(131);
    enterOnly("1001");
    battle::Ally* ally = battle::Ally::create(2001, 3);
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(ally->getType(), battle::UNIT_ALLY);
    EXPECT_EQ(ally->getHp(), 100);
    EXPECT_EQ(ally->getBuff(), nullptr);
    EXPECT_EQ(movement(ally), "idle");
    EXPECT_FALSE(ally->isUsing());
    ally->release();
}

// The tutorial's target picture blinks over the monster, which waits while it shows.
TEST_F(MonsterSetupTest, GuideTargetFollowsAndHoldsTheMonster) {
    startBattle("1001");
    Monster* m = active();
    ASSERT_NE(m, nullptr);
    m->setPos(engine::Vec2(800.0f, 200.0f), true);
    m->showGuideTarget(true);
    ASSERT_NE(m->getGuideTarget(), nullptr);
    EXPECT_TRUE(m->getGuideTarget()->isVisible());
    step(30);
    EXPECT_FLOAT_EQ(m->getPos().x, 800.0f);  // it waits
    engine::Vec2 at = m->getGuideTarget()->getPosition();
    EXPECT_FLOAT_EQ(at.x, 800.0f - 30.0f);
    EXPECT_FLOAT_EQ(at.y, 200.0f + 140.0f + 50.0f);
    engine::Node* picture = m->getGuideTarget();
    m->showGuideTarget(false);
    EXPECT_EQ(m->getGuideTarget(), nullptr);
    EXPECT_FALSE(picture->isVisible());
    step(3);
    EXPECT_LT(m->getPos().x, 800.0f);  // and walks on
}

}  // namespace battletest
