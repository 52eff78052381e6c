// The unit base: animation names, damage with shields and healing, z by y, jumps, facing,
// the pause events and the body's life.
#include "battle/moveable.h"

#include "battle/battle_layer.h"
#include "battle_fixture.h"
#include "core/event_ids.h"
#include "engine/anim/armature.h"
#include "engine/anim/armature_data_manager.h"

namespace battletest {

using battle::AniNameRules;
using battle::Moveable;

namespace {

// A bare unit over one avatar row, with its state open to the tests.
class TestUnit : public Moveable {
public:
    // Writes the inherited fields directly and builds nothing. The body exists only after
    // initBase, so tests take units from UnitTest::unit, which calls it.
    TestUnit(int avatarId, int unitType, float scale = 1.0f) {
        avatar = avatarId;
        type = unitType;
        bodyScale = scale;
    }
    using Moveable::birdState;
    using Moveable::birthPos;
    using Moveable::buffProps;
    using Moveable::call;
    using Moveable::flyPos;
    using Moveable::manic;
    using Moveable::moveType;
    using Moveable::shieldHp;
    using Moveable::speed;
    using Moveable::startPos;
    using Moveable::waitAction;
    // Only counts, so a test can prove that a killing hit calls this once and that later hits do
    // not call it again.
    void dead() override { ++deaths; }
    // Sets no new destination. The movement tests use the counter as their loop's end condition
    // and then check on which tick the unit arrived.
    void onMoveArrived() override { ++arrivals; }
    int deaths = 0;
    int arrivals = 0;
};

// Loads an avatar row's skeleton at once, as the loading chain would.
void loadAvatar(int id) {
    TableRow* row = CommonConfig::GetSingleton()->avatarTable.FindRowById(id);
    // A fatal assertion leaves only this helper, not its caller. When it fails inside SetUp, the
    // rest of SetUp still runs, but gtest then skips the test body.
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(engine::anim::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        row->Get("png").str(), row->Get("plist").str(), row->Get("xml").str()));
}

// One row of the name table: an animation index and a set of rules go in, the expected movement
// name comes out. The text in what is only the failure message.
struct NameCase {
    const char* what;
    int index;
    AniNameRules rules;
    const char* name;
};

// The gun id is appended to the plain name, so index 1 with gun 3 gives "idle3". Names that carry
// no weapon suffix, such as "zhihui", stay bare.
AniNameRules hero(int gun) {
    AniNameRules r;
    r.weaponSuffix = true;
    r.weaponId = gun;
    return r;
}
// The shot count marks the attack only: two shots give "atk2", enraged or not. Other movements
// ignore the count, so an enraged idle still becomes "idle_s".
AniNameRules shots(int n, bool manic) {
    AniNameRules r;
    r.multiShot = true;
    r.shotNum = n;
    r.manic = manic;
    return r;
}
// The variant number goes on the run movement only, and this move type shuts out the "_s" ending
// even when manic is set: index 3 stays "atk".
AniNameRules runner(int variant, bool manic) {
    AniNameRules r;
    r.moveType = battle::MOVE_RUN;
    r.runIndex = variant;
    r.manic = manic;
    return r;
}
// Leaves every rule but manic at its default, which makes this the plain case: "_s" goes on idle,
// run and atk, while hurt and dead keep their names.
AniNameRules walker(bool manic) {
    AniNameRules r;
    r.manic = manic;
    return r;
}

}  // namespace

// The indexes are written as bare numbers, so renumbering the animation constants without changing
// the name table does not move these cases. The rows that set two rules at once fix which one
// wins. An index outside the table must give "nil".
TEST(AniNames, SuffixRulesByCase) {
    const NameCase cases[] = {
        {"hero idle", 1, hero(3), "idle3"},
        {"hero run", 2, hero(3), "run3"},
        {"hero atk", 3, hero(3), "atk3"},
        {"hero load", 5, hero(3), "load3"},
        {"hero zhihui has no suffix", 10, hero(3), "zhihui"},
        {"multi-shot atk", 3, shots(2, false), "atk2"},
        {"multi-shot atk never _s", 3, shots(2, true), "atk2"},
        {"multi-shot idle when enraged", 1, shots(2, true), "idle_s"},
        {"enraged walker idle", 1, walker(true), "idle_s"},
        {"enraged walker run", 2, walker(true), "run_s"},
        {"enraged walker atk", 3, walker(true), "atk_s"},
        {"enraged walker hurt", 8, walker(true), "hurt"},
        {"enraged walker dead", 9, walker(true), "dead"},
        {"calm walker atk", 3, walker(false), "atk"},
        {"runner variant 1", 2, runner(1, false), "run1"},
        {"runner variant 2", 2, runner(2, false), "run2"},
        {"runner never _s on run", 2, runner(1, true), "run1"},
        {"runner never _s at all", 3, runner(1, true), "atk"},
        {"tele_back", 12, walker(false), "tele_back"},
        {"an index out of the table", 40, walker(false), "nil"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(Moveable::buildAniName(c.index, c.rules), c.name) << c.what;
}

class UnitTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        loadAvatar(101);  // grunt, a walker whose art faces left
        loadAvatar(1);    // hero1
    }
    void TearDown() override {
        for (TestUnit* u : units) {
            // The body and the event handlers go first, then the reference held since new. This
            // has to come before the base TearDown. A test may already have destroyed its unit, so
            // destroy must bear a second call.
            u->destroy();
            u->release();
        }
        BattleTest::TearDown();
    }
    TestUnit* unit(int avatarId, int unitType = battle::UNIT_MONSTER) {
        TestUnit* u = new TestUnit(avatarId, unitType);
        // A non-fatal check, because a function that returns a value cannot use ASSERT. After a
        // failure the unit is still handed out and still cleaned up.
        EXPECT_TRUE(u->initBase());
        units.push_back(u);
        return u;
    }
    std::vector<TestUnit*> units;
};

TEST_F(UnitTest, PlaysTheMovementItsNameRulesGive) {
    TestUnit* hero1 = unit(1, battle::UNIT_ROLE);
    hero1->setWeaponId(1);
    hero1->playAni(battle::ANI_IDLE, 1);
    EXPECT_EQ(hero1->getArmature()->getAnimation()->getCurrentMovementID(), "idle1");
    EXPECT_FALSE(hero1->getArmature()->getAnimation()->isPlaceholder());
    TestUnit* grunt = unit(101);
    grunt->manic = true;
    grunt->playAni(battle::ANI_RUN, 1);
    EXPECT_EQ(grunt->getArmature()->getAnimation()->getCurrentMovementID(), "run_s");
    EXPECT_EQ(grunt->getAniIndex(), battle::ANI_RUN);
    EXPECT_FALSE(grunt->isAttacking());
    grunt->stopAni();
    EXPECT_EQ(grunt->getAniIndex(), battle::ANI_NIL);
}

// The return value needs care. With shield 20 and damage 30, the shield takes 20, health drops by
// 10 and 10 is returned. With damage 15 the shield takes it all and 15 is returned, though health
// is untouched. A heal returns its full amount even when the maximum cuts it short: -20 for a rise
// from 90 to 100.
TEST_F(UnitTest, DamageGoesThroughTheShieldFirstAndHealingStopsAtTheMaximum) {
    struct Case {
        const char* what;
        int shield, hp, damage, hitType;
        int shieldAfter, hpAfter, taken;
    } cases[] = {
        {"past the shield", 20, 100, 30, 1, 0, 90, 10},
        {"inside the shield", 20, 100, 15, 1, 5, 100, 15},
        {"no shield", 0, 100, 30, 1, 0, 70, 30},
        {"overshoot is not taken", 0, 10, 14, 1, 0, 0, 10},
        {"head shot doubles", 0, 100, 7, 2, 0, 86, 14},
        {"buff damage", 0, 100, 7, 3, 0, 93, 7},
        {"heal to the maximum", 0, 90, -20, 1, 0, 100, -20},
        {"heal never touches the shield", 5, 90, -5, 1, 5, 95, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestUnit* u = unit(101);
        u->setHp(100);
        u->setHp(c.hp);
        // The maximum is set explicitly after the health, so the healing rows are capped at 100
        // although their units start at 90.
        u->setMaxHp(100);
        u->shieldHp = c.shield;
        EXPECT_EQ(u->beenHit(c.damage, c.hitType), c.taken);
        EXPECT_EQ(u->getShieldHp(), c.shieldAfter);
        EXPECT_EQ(u->getHp(), c.hpAfter);
    }
}

TEST_F(UnitTest, AHeadShotKillsOnceAndTheDeadTakeNothing) {
    TestUnit* u = unit(101);
    u->setHp(10);
    // The head shot doubles 7 to 14, but only the 10 points left are reported as taken.
    EXPECT_EQ(u->beenHit(7, battle::HIT_HEAD), 10);
    EXPECT_EQ(u->getHp(), 0);
    EXPECT_TRUE(u->isDead());
    EXPECT_EQ(u->deaths, 1);
    EXPECT_EQ(u->beenHit(7, battle::HIT_NORMAL), 0);
    EXPECT_EQ(u->deaths, 1);
}

TEST_F(UnitTest, LowerUnitsDrawInFront) {
    TestUnit* a = unit(101);
    TestUnit* b = unit(101);
    a->setPos(engine::Vec2(500, 100), true);
    b->setPos(engine::Vec2(500, 300), true);
    // The order is the scaled game height minus y plus 10, so the unit at y 100 stands 200 above
    // the one at y 300.
    EXPECT_GT(a->getArmature()->getLocalZOrder(), b->getArmature()->getLocalZOrder());
    GameManager* game = GameManager::GetSingleton();
    EXPECT_EQ(a->getArmature()->getLocalZOrder(),
              static_cast<int>(game->getGameSize().height * game->getGameHeightScale() - 100 + 10));
    // Without the z update the order stays.
    int z = b->getArmature()->getLocalZOrder();
    // At y 50 the unit would get a higher order than before, so an unchanged value shows that the
    // flag really holds the update back.
    b->setPos(engine::Vec2(500, 50), false);
    EXPECT_EQ(b->getArmature()->getLocalZOrder(), z);
}

// Later placements must not move the birth position, because a bird takes the middle height of its
// zigzag from it.
TEST_F(UnitTest, TheFirstPlacementBecomesTheBirthPosition) {
    TestUnit* u = unit(101);
    u->setPos(engine::Vec2(900, 250), false);
    u->setPos(engine::Vec2(800, 260), false);
    EXPECT_EQ(u->birthPos, engine::Vec2(900, 250));
}

TEST_F(UnitTest, FacingFollowsTheTargetAndTheArtsOwnDirection) {
    TestUnit* grunt = unit(101);  // art faces left, a monster: faces left at set-up
    EXPECT_EQ(grunt->getBodyDir(), battle::DIR_LEFT);
    // The sign of the scale tells whether the art is mirrored, not which way the unit looks:
    // positive means it faces the way it was drawn.
    EXPECT_GT(grunt->getArmature()->getScaleX(), 0.0f);
    grunt->setPos(engine::Vec2(600, 200), false);
    // The argument is the x of a target. 900 lies right of the unit's 600, so it turns right, and
    // its left-facing art has to be mirrored.
    grunt->setBodyDir(900);
    EXPECT_EQ(grunt->getBodyDir(), battle::DIR_RIGHT);
    EXPECT_LT(grunt->getArmature()->getScaleX(), 0.0f);
    TestUnit* h = unit(1, battle::UNIT_ROLE);  // art faces right, the hero faces right
    EXPECT_EQ(h->getBodyDir(), battle::DIR_RIGHT);
    EXPECT_GT(h->getArmature()->getScaleX(), 0.0f);
}

TEST_F(UnitTest, WalkersKeepTheirHeightAndArriveOnWholeCoordinates) {
    TestUnit* u = unit(101);
    u->speed = 10.0f;
    u->setPos(engine::Vec2(100, 200), true);
    // The target's y of 400 is dropped for the walker's own 200. The 50 units left at speed 10
    // then take five calls to moveTo.
    u->setDestPos(engine::Vec2(150, 400), false);
    EXPECT_EQ(u->getDestPos(), engine::Vec2(150, 200));
    int ticks = 0;
    // The limit of 100 ticks turns a unit that never arrives into a failed check instead of an
    // endless loop.
    while (u->arrivals == 0 && ticks < 100) {
        u->moveTo(0.016f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(u->getPos(), engine::Vec2(150, 200));
    // Frozen: no step.
    u->setDestPos(engine::Vec2(300, 0), false);
    u->buffProps[battle::BUFF_PROP_FREEZE] = 1.0f;
    u->moveTo(0.016f);
    EXPECT_EQ(u->getPos(), engine::Vec2(150, 200));
    // A move-speed buff of +50 % steps 15.
    u->buffProps[battle::BUFF_PROP_FREEZE] = 0.0f;
    u->buffProps[battle::BUFF_PROP_MOVE_SPEED] = 0.5f;
    u->moveTo(0.016f);
    EXPECT_FLOAT_EQ(u->getPos().x, 165.0f);
}

TEST_F(UnitTest, AJumpFollowsItsArcAndArrivesPastItsWidth) {
    TestUnit* u = unit(101);
    u->moveType = battle::MOVE_JUMP;
    u->speed = 10.0f;
    u->setPos(engine::Vec2(800, 200), false);
    u->setDestPos(engine::Vec2(700, 200), false);
    // The arc's start is taken when the destination is set, so a jumper has to be placed before it
    // is given its target.
    EXPECT_EQ(u->startPos, engine::Vec2(800, 200));
    u->moveTo(0.016f);
    // t 0.1 along a curve whose control point rises |dx| / base / 2 = 100 / 4 / 2.
    EXPECT_NEAR(u->getPos().x, 790.0f, 0.01f);
    // The height gained is 2(1 - t)t times the control point's rise: 2 * 0.9 * 0.1 * 12.5 = 2.25,
    // so y is 202.25 after the first step.
    EXPECT_NEAR(u->getPos().y, 200.0f + 2 * 0.9f * 0.1f * 12.5f, 0.01f);
    // Starts at 1 because one step was already taken above. Ten steps make exactly 100, which is
    // not yet past the width, so arrival comes on the eleventh.
    int ticks = 1;
    while (u->arrivals == 0 && ticks < 100) {
        u->moveTo(0.016f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);  // progress 110 > 100
    EXPECT_EQ(u->arrivals, 1);
}

TEST_F(UnitTest, AZeroParabolaBaseGivesAFlatJump) {
    // The base divides the jump's width, so zero needs its own case: the rise becomes 0 and y
    // stays at 200, while x still advances by 10.
    setIni("bullet_parabola_base", "0");
    TestUnit* u = unit(101);
    u->moveType = battle::MOVE_JUMP;
    u->speed = 10.0f;
    u->setPos(engine::Vec2(800, 200), false);
    u->setDestPos(engine::Vec2(700, 200), false);
    u->moveTo(0.016f);
    EXPECT_FLOAT_EQ(u->getPos().y, 200.0f);
    EXPECT_NEAR(u->getPos().x, 790.0f, 0.01f);
}

TEST_F(UnitTest, ABirdZigZagsAroundItsBirthHeight) {
    TestUnit* u = unit(101);
    u->moveType = battle::MOVE_BIRD;
    u->flyPos = engine::Vec2(200, 60);
    u->setPos(engine::Vec2(1000, 380), false);  // birth height 380
    // Moves the bird off its birth height, so that the targets below show which of the two heights
    // they are measured from.
    u->setPos(engine::Vec2(1000, 400), false);
    u->setDestPos(engine::Vec2(0, 0), false);
    // The point passed in is ignored. The target is 200 further left and 60 below the birth
    // height, 380 - 60 = 320. The next one is 60 above it, 440.
    EXPECT_EQ(u->getDestPos(), engine::Vec2(800, 320));
    EXPECT_EQ(u->birdState, 0);
    u->setPos(engine::Vec2(800, 320), false);
    u->setDestPos(engine::Vec2(0, 0), false);
    EXPECT_EQ(u->getDestPos(), engine::Vec2(600, 440));
    ScriptedDraws draws({3});  // odd: flying back aims 5 above the birth height
    u->setDestPos(engine::Vec2(0, 0), true);
    EXPECT_EQ(u->birdState, 1);
    EXPECT_EQ(u->getDestPos(), engine::Vec2(1000, 385));
}

TEST_F(UnitTest, AnimationSpeedFollowsRatiosAndFreezing) {
    TestUnit* u = unit(101);
    float base = config()->ini["default_ani_speed"];
    u->setAniSpeedRatio(2.0f);
    u->buffProps[battle::BUFF_PROP_ANI_SPEED] = -0.5f;
    u->setAtkSpeedRatio(1.5f);
    u->playAni(battle::ANI_ATK, 0);
    // The buff is a share of the ratio: 2.0 less half of 2.0 leaves 1.0. The attack ratio of 1.5
    // multiplies that only while the attack plays, so the idle below runs at base speed.
    EXPECT_FLOAT_EQ(u->getArmature()->getAnimation()->getSpeedScale(), base * (2.0f - 1.0f) * 1.5f);
    u->playAni(battle::ANI_IDLE, 1);
    EXPECT_FLOAT_EQ(u->getArmature()->getAnimation()->getSpeedScale(), base * 1.0f);
    u->buffProps[battle::BUFF_PROP_FREEZE] = 1.0f;
    // The test writes the buff table directly, so the new speed has to be applied by hand.
    u->updateAniSpeed();
    EXPECT_FLOAT_EQ(u->getArmature()->getAnimation()->getSpeedScale(), 0.0f);
}

// Event 7 pauses monsters only; event 6 pauses every unit; event 5 sends the living to idle.
TEST_F(UnitTest, PauseEventsReachTheRightUnits) {
    TestUnit* monster = unit(101);
    TestUnit* heroUnit = unit(1, battle::UNIT_ROLE);
    TestUnit* ally = unit(101, battle::UNIT_ALLY);
    // No level is set up here to take the bodies, so the test hangs them in the scene itself.
    for (TestUnit* u : units) scene->addChild(u->getArmature());
    ASSERT_TRUE(events()->PushEvent(GameEvent::MonstersPause, true));
    // Events are queued by PushEvent and reach the units during the next step, so each check has
    // to follow one.
    step();
    EXPECT_TRUE(monster->getArmature()->isNodePaused());
    EXPECT_FALSE(heroUnit->getArmature()->isNodePaused());
    EXPECT_FALSE(ally->getArmature()->isNodePaused());
    ASSERT_TRUE(events()->PushEvent(GameEvent::MonstersPause, false));
    // Both events wait for the same step and rely on being handled in push order. The other way
    // round, the monsters' resume would undo the battle pause for the monster.
    ASSERT_TRUE(events()->PushEvent(GameEvent::BattlePause, true));
    step();
    for (TestUnit* u : units) EXPECT_TRUE(u->getArmature()->isNodePaused());
    ASSERT_TRUE(events()->PushEvent(GameEvent::BattlePause, false));
    step();
    for (TestUnit* u : units) EXPECT_FALSE(u->getArmature()->isNodePaused());

    monster->setHp(50);
    heroUnit->setHp(50);
    ally->setHp(0);  // the dead stay as they are
    ally->playAni(battle::ANI_DEAD, 0);
    monster->playAni(battle::ANI_ATK, 0);
    // This hero still has 50 health, yet its wait action marks it as dying. Health alone therefore
    // does not decide who is sent back to idle.
    heroUnit->waitAction = battle::WAIT_DEAD;
    heroUnit->playAni(battle::ANI_DEAD, 0);
    ASSERT_TRUE(events()->PushEvent(GameEvent::BattleOver));
    step();
    EXPECT_EQ(monster->getAniIndex(), battle::ANI_IDLE);
    EXPECT_EQ(heroUnit->getAniIndex(), battle::ANI_DEAD);
    EXPECT_EQ(ally->getAniIndex(), battle::ANI_DEAD);
}

TEST_F(UnitTest, DestroyLeavesNoHandlerAndNoBody) {
    ASSERT_EQ(prepareLevel(1), 0);  // a level is set up: bodies go on the armature layer
    TestUnit* u = unit(101);
    // This local name hides the fixture's list of units, which still holds the unit for TearDown.
    engine::Node* units = layer()->getNodeLayer(101, BattleLayer::KIND_ARMATURE, nullptr);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->getTag(), BattleLayer::kZArmature);
    EXPECT_EQ(u->getArmature()->getParent(), units);
    EXPECT_TRUE(events()->hasHandlers(GameEvent::BattlePause));
    u->destroy();
    EXPECT_EQ(u->getArmature(), nullptr);
    EXPECT_EQ(u->getConfig(), nullptr);
    EXPECT_TRUE(units->getChildren().empty());
    // PushEvent returns false when nobody listens. The check therefore holds only while the unit
    // was the event's sole listener.
    EXPECT_FALSE(events()->PushEvent(GameEvent::BattlePause, true));
}

TEST_F(UnitTest, AMissingSkeletonStandsInAndItsMovementsComplete) {
    addRow(config()->avatarTable, {{"id", "9301"}, {"role", "never_loaded"}, {"xml", "anim/none.json"}}, true);
    TestUnit* u = unit(9301);
    ASSERT_NE(u->getArmature(), nullptr);
    // The body has to be in the scene to be ticked, or its movement would never run to its end.
    scene->addChild(u->getArmature());
    bool completed = false;
    u->getArmature()->getAnimation()->setMovementEventCallFunc(
        [&](engine::anim::Armature*, engine::anim::MovementEventType kind, const std::string&) {
            completed = completed || kind == engine::anim::MovementEventType::COMPLETE;
        });
    u->playAni(battle::ANI_DEAD, 0);
    EXPECT_TRUE(stepUntil([&] { return completed; }, 120));
    EXPECT_EQ(logCount("skeleton \"never_loaded\" is not loaded"), 1);
}

TEST_F(UnitTest, ChangeBoneNeedsANameABoneAndASkin) {
    loadAvatar(109);  // brute: its helmet bone is swapped
    TestUnit* u = unit(109);
    engine::Color3B white;
    EXPECT_FALSE(u->changeBone(nullptr, "x.png", white, 0));
    EXPECT_FALSE(u->changeBone("helmet", nullptr, white, 0));
    EXPECT_FALSE(u->changeBone("no_such_bone", "x.png", white, 0));
    // The last argument is the display slot: the new skin goes into slot 0 and that slot becomes
    // the one shown, as the two checks below confirm.
    EXPECT_TRUE(u->changeBone("helmet", "other/helmet_broken.png", white, 0));
    engine::anim::Bone* bone = u->getArmature()->getBone("helmet");
    EXPECT_EQ(bone->getDisplayIndex(), 0);
    EXPECT_NE(bone->getDisplay(0), nullptr);
}

}  // namespace battletest
