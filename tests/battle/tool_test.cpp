// Thrown tools: the flight, the landing by type and owner, broken pictures, mines, the blast,
// pausing and thieves.
#include <algorithm>
#include <cmath>
#include <map>

#include "battle/buff.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "tool_fixture.h"

namespace battletest {

using battle::TOOL_OWNER_MONSTER;
using battle::TOOL_OWNER_PLAYER;

namespace {

const engine::Vec2 kFrom(200, 300);
const engine::Vec2 kTo(700, 300);

}  // namespace

// What landing does, by the tool's type and who threw it: blasts go off, the player's barrel
// and mine stay, a monster's barrel and mine go off at once, the turret and the cloud start
// their work; a monster's tool that goes off counts as a killed monster unless it was thrown
// as an attack; "blinkscreen" flashes the screen even for a tool that stays.
TEST_F(ToolTest, LandingByTypeAndOwner) {
    TableRow* odd = toolRow(2);
    struct Case {
        const char* what;
        int row;
        int type;  // written into the row when above 0 (types the data has no row of)
        int owner;
        bool projectile;
        bool stays;
        int kills;
        int flashes;
    };
    const Case cases[] = {
        {"player's bomb", 1, 0, TOOL_OWNER_PLAYER, false, false, 0, 0},
        {"monster's bomb", 1, 0, TOOL_OWNER_MONSTER, false, false, 1, 0},
        {"monster's bomb thrown as an attack", 1, 0, TOOL_OWNER_MONSTER, true, false, 0, 0},
        {"player's ice bomb (flashes)", 2, 0, TOOL_OWNER_PLAYER, false, false, 0, 1},
        {"player's barrel", 3, 0, TOOL_OWNER_PLAYER, false, true, 0, 0},
        {"monster's barrel", 3, 0, TOOL_OWNER_MONSTER, false, false, 1, 0},
        {"player's mine", 4, 0, TOOL_OWNER_PLAYER, false, true, 0, 0},
        {"monster's mine", 7, 0, TOOL_OWNER_MONSTER, false, false, 1, 0},
        {"monster's mine thrown as an attack", 7, 0, TOOL_OWNER_MONSTER, true, false, 0, 0},
        {"player's turret", 5, 0, TOOL_OWNER_PLAYER, false, true, 0, 0},
        {"player's cloud (flashes)", 6, 0, TOOL_OWNER_PLAYER, false, true, 0, 1},
        {"a type the game does not know", 2, 9, TOOL_OWNER_PLAYER, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.type > 0) setCell(odd, "type", std::to_string(c.type));
        log.seen.clear();
        int killsBefore = mgr()->getKillNum();
        battle::Tool* tool = throwTool(c.row, kFrom, kTo, c.owner);
        ASSERT_NE(tool, nullptr);
        if (c.projectile) tool->setBullet();
        step();
        EXPECT_TRUE(inToolList(tool));
        ASSERT_TRUE(untilLanded(tool));
        step(2);
        EXPECT_EQ(inToolList(tool), c.stays);
        EXPECT_EQ(!tool->isDead(), c.stays);
        EXPECT_EQ(tool->getPicture() != nullptr && tool->getPicture()->isVisible(),
                  c.stays && tool->getType() != battle::TOOL_THUNDER);
        EXPECT_EQ(mgr()->getKillNum() - killsBefore, c.kills);
        EXPECT_EQ(log.count(GameEvent::ScreenFlash), c.flashes);
        EXPECT_EQ(tool->getPosition().x, kTo.x);
        layer()->removeChild(tool);
        mgr()->removeBattleTools(tool);
    }
}

// The flight time is the distance over "speed"; a tool thrown in an arc by the player counts
// only the way across, a monster's the straight line.
TEST_F(ToolTest, FlightTimeByDistanceAndOwner) {
    const engine::Vec2 to(800, 600);
    battle::Tool* mine = throwTool(1, kFrom, to, TOOL_OWNER_PLAYER);
    battle::Tool* theirs = throwTool(1, kFrom, to, TOOL_OWNER_MONSTER);
    battle::Tool* straight = throwTool(2, kFrom, to, TOOL_OWNER_PLAYER);
    EXPECT_FLOAT_EQ(mine->getFlightTime(), 600.0f / 900.0f);
    EXPECT_NEAR(theirs->getFlightTime(), std::sqrt(600.0f * 600.0f + 300.0f * 300.0f) / 900.0f, 1e-4);
    EXPECT_NEAR(straight->getFlightTime(), std::sqrt(600.0f * 600.0f + 300.0f * 300.0f) / 1200.0f, 1e-4);

    double start = runner->elapsed();
    ASSERT_TRUE(untilLanded(mine));
    // The action starts on the frame after the throw and ends on the first frame that reaches
    // its duration.
    EXPECT_NEAR(runner->elapsed() - start, 600.0 / 900.0, 2.5 / 60.0);
    EXPECT_FLOAT_EQ(mine->getPositionX(), to.x);
    EXPECT_FLOAT_EQ(mine->getPositionY(), to.y);
    ASSERT_TRUE(untilLanded(theirs));
    EXPECT_NEAR(runner->elapsed() - start, theirs->getFlightTime(), 2.5 / 60.0);
}

// A tool whose data gives it no speed lands where it was thrown from, at once, and never
// divides by zero.
TEST_F(ToolTest, ZeroSpeedLandsWhereItIs) {
    for (const char* speed : {"0", "-5", ""}) {
        SCOPED_TRACE(speed);
        setCell(toolRow(3), "speed", speed);
        battle::Tool* barrel = throwTool(3, kFrom, kTo, TOOL_OWNER_PLAYER);
        EXPECT_EQ(barrel->getFlightTime(), 0.0f);
        ASSERT_TRUE(untilLanded(barrel, 3));
        EXPECT_FLOAT_EQ(barrel->getPositionX(), kFrom.x);
        EXPECT_FLOAT_EQ(barrel->getPositionY(), kFrom.y);
        EXPECT_FALSE(std::isnan(barrel->getRotation()));
        layer()->removeChild(barrel);
        mgr()->removeBattleTools(barrel);
    }
}

// Tools thrown in an arc spin, the player's a turn every 0.6 s and a monster's every 1.5 s;
// mines never spin; a straight throw does not spin; the spin ends on landing.
TEST_F(ToolTest, SpinByOwnerAndType) {
    const engine::Vec2 far(1900, 300);
    battle::Tool* bomb = throwTool(1, kFrom, far, TOOL_OWNER_PLAYER);
    battle::Tool* monsterBomb = throwTool(1, kFrom, far, TOOL_OWNER_MONSTER);
    battle::Tool* mine = throwTool(4, kFrom, far, TOOL_OWNER_PLAYER);
    battle::Tool* monsterMine = throwTool(7, kFrom, far, TOOL_OWNER_MONSTER);
    battle::Tool* straight = throwTool(2, kFrom, far, TOOL_OWNER_PLAYER);
    step(1);
    float b0 = bomb->getRotation(), m0 = monsterBomb->getRotation();
    step(18);  // 0.3 s
    EXPECT_NEAR(bomb->getRotation() - b0, 180.0f, 8.0f);
    EXPECT_NEAR(monsterBomb->getRotation() - m0, 72.0f, 8.0f);
    EXPECT_EQ(mine->getRotation(), 0.0f);
    EXPECT_EQ(monsterMine->getRotation(), 0.0f);
    EXPECT_EQ(straight->getRotation(), 0.0f);

    ASSERT_TRUE(untilLanded(bomb));
    float landed = bomb->getRotation();
    step(10);
    EXPECT_EQ(bomb->getRotation(), landed);
}

// The player's arc rises by how far the throw goes; a monster's rises by its "midy" range.
TEST_F(ToolTest, ArcHeightByOwner) {
    ScriptedDraws draws({50});  // midy 200_300: 200 + 50 % 101
    battle::Tool* theirs = throwTool(7, engine::Vec2(900, 300), engine::Vec2(300, 300), TOOL_OWNER_MONSTER);
    battle::Tool* mine = throwTool(4, kFrom, engine::Vec2(1700, 300), TOOL_OWNER_PLAYER);
    float highestTheirs = 0, highestMine = 0;
    for (int k = 0; k < 200 && !(theirs->isArrived() && mine->isArrived()); ++k) {
        step();
        highestTheirs = std::max(highestTheirs, theirs->getPositionY());
        highestMine = std::max(highestMine, mine->getPositionY());
    }
    EXPECT_EQ(draws.used, 1);
    // A cubic curve with its first control point on the start reaches 4/9 of the second
    // control point's rise.
    EXPECT_NEAR(highestTheirs - 300, 250.0f * 4.0f / 9.0f, 6.0f);
    float rise = (200.0f + 1700.0f) * 0.5f * (1500.0f / 1500.0f);
    EXPECT_NEAR(highestMine - 300, rise * 4.0f / 9.0f, 12.0f);
}

// A barrel shows its broken pictures at and below the two "broke" percentages; destroyed it
// goes off without damage.
TEST_F(ToolTest, BarrelBreaksByHealth) {
    TableRow* row = toolRow(3);
    setCell(row, "hp", "300");
    setCell(row, "broke", "60_30");
    setCell(row, "broke_pic", "icon/tool/barrel_broke1.png|icon/tool/barrel_broke2.png");
    battle::Tool* barrel = throwTool(3, kFrom, kTo, TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(barrel));
    const std::string whole = barrel->getPicture()->getRequestedArt();
    struct Hit {
        int damage;
        const char* picture;  // null: unchanged
        bool destroyed;
    };
    const Hit hits[] = {
        {100, nullptr, false},                          // 66 %
        {20, "icon/tool/barrel_broke1.png", false},     // 60 %
        {80, "icon/tool/barrel_broke1.png", false},     // 33 %
        {10, "icon/tool/barrel_broke2.png", false},     // 30 %
        {100, "icon/tool/barrel_broke2.png", true},     // gone
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.damage);
        EXPECT_EQ(barrel->beenHit(h.damage), h.destroyed);
        EXPECT_EQ(barrel->getPicture()->getRequestedArt(), h.picture ? h.picture : whole);
    }
    EXPECT_TRUE(barrel->isDead());
    EXPECT_FALSE(inToolList(barrel));
    EXPECT_FALSE(barrel->beenHit(10));  // a dead tool takes nothing more
}

// A zero health formula reads as 0 % for the broken pictures, never as a division by zero.
TEST_F(ToolTest, BrokenPictureWithZeroHealthFormula) {
    battle::Tool* barrel = throwTool(3, kFrom, kTo, TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(barrel));
    setCell(toolRow(3), "hp", "0");
    EXPECT_FALSE(barrel->beenHit(1));
    EXPECT_EQ(barrel->getPicture()->getRequestedArt(), "icon/tool/barrel_broke2.png");
}

// The player's mine lies until a hit of any size sets it off; a monster's mine hit in flight
// goes off where it is and never lands.
TEST_F(ToolTest, MinesGoOffAtTheFirstHit) {
    battle::Tool* mine = throwTool(4, kFrom, kTo, TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(mine));
    step(30);
    EXPECT_FALSE(mine->isDead());
    EXPECT_TRUE(mine->beenHit(0));
    EXPECT_TRUE(mine->isDead());
    EXPECT_FALSE(inToolList(mine));

    battle::Tool* theirs = throwTool(7, engine::Vec2(900, 300), engine::Vec2(200, 300), TOOL_OWNER_MONSTER);
    step(10);
    engine::Vec2 hitAt = theirs->getPosition();
    EXPECT_TRUE(theirs->beenHit(1));
    step(120);
    EXPECT_FALSE(theirs->isArrived());
    EXPECT_FLOAT_EQ(theirs->getPositionX(), hitAt.x);
}

// The blast: the explosion effect stands upright whatever the spin, shakes the screen by
// "shake_length" when "shake" is on, and the tool leaves the layer when the effect ends; a
// tool without an explosion effect leaves at once.
TEST_F(ToolTest, ExplosionEffectAndRemoval) {
    battle::Tool* bomb = throwTool(1, kFrom, kTo, TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(bomb));
    Effect* blast = bomb->getExplodeEffect();
    ASSERT_NE(blast, nullptr);
    EXPECT_FLOAT_EQ(blast->getRotation(), -bomb->getRotation());
    EXPECT_EQ(played(2061), 1);
    step(2);
    ASSERT_EQ(log.count(GameEvent::ScreenShake), 1);
    EXPECT_FLOAT_EQ(log.first(GameEvent::ScreenShake)->value, 6.0f);
    EXPECT_TRUE(onLayer(bomb));
    EXPECT_TRUE(stepUntil([&] { return !onLayer(bomb); }, 240));

    setCell(toolRow(1), "explode", "0");
    battle::Tool* plain = throwTool(1, kFrom, kTo, TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(plain));
    EXPECT_FALSE(onLayer(plain));
    EXPECT_EQ(played(2061), 2);
}

// While the battle is paused (event 6) the flight, the spin and the explosion stand still;
// they go on after resuming.
TEST_F(ToolTest, PauseFreezesFlightSpinAndBlast) {
    battle::Tool* bomb = throwTool(1, kFrom, kTo, TOOL_OWNER_PLAYER);
    step(10);
    events()->PushEvent(GameEvent::BattlePause, true);
    step(2);
    engine::Vec2 at = bomb->getPosition();
    float turned = bomb->getRotation();
    step(120);
    EXPECT_EQ(bomb->getPosition(), at);
    EXPECT_EQ(bomb->getRotation(), turned);
    EXPECT_FALSE(bomb->isArrived());
    events()->PushEvent(GameEvent::BattlePause, false);
    ASSERT_TRUE(untilLanded(bomb));

    Effect* blast = bomb->getExplodeEffect();
    ASSERT_NE(blast, nullptr);
    step(2);
    events()->PushEvent(GameEvent::BattlePause, true);
    step(2);
    int frame = blast->getFrameIndex();
    step(120);
    EXPECT_EQ(blast->getFrameIndex(), frame);
    EXPECT_TRUE(onLayer(bomb));
    events()->PushEvent(GameEvent::BattlePause, false);
    EXPECT_TRUE(stepUntil([&] { return !onLayer(bomb); }, 240));
}

// Thieves: only the player's tools that may be taken, alive, in flight; a taken tool stops
// where it is, shrinks to "tool_takeawy_size" and never lands; a landed tool cannot be taken.
TEST_F(ToolTest, ThievesTakeOnlyFlyingPlayerTools) {
    battle::Tool* bomb = throwTool(1, kFrom, kTo, TOOL_OWNER_PLAYER);
    battle::Tool* theirs = throwTool(1, kFrom, kTo, TOOL_OWNER_MONSTER);
    battle::Tool* fixed = throwTool(7, kFrom, kTo, TOOL_OWNER_PLAYER);  // "can_take" 0
    battle::Tool* landed = throwTool(3, kFrom, engine::Vec2(210, 300), TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(landed));
    EXPECT_TRUE(bomb->canBeTakeAway());
    EXPECT_FALSE(theirs->canBeTakeAway());
    EXPECT_FALSE(fixed->canBeTakeAway());
    EXPECT_FALSE(landed->canBeTakeAway());

    engine::Vec2 at = bomb->getPosition();
    engine::Size pic = bomb->getPicture()->getContentSize();
    bomb->beTakeAway();
    EXPECT_FALSE(bomb->canBeTakeAway());
    EXPECT_FLOAT_EQ(bomb->getPicture()->getScale(), std::min(60.0f / pic.width, 60.0f / pic.height));
    step(240);
    EXPECT_FALSE(bomb->isArrived());
    EXPECT_FALSE(bomb->isDead());
    EXPECT_EQ(bomb->getPosition(), at);
    EXPECT_EQ(bomb->getExplodeEffect(), nullptr);
}

// The mine's looping body effect sits at "body_effect_pos" and keeps going while paused.
TEST_F(ToolTest, BodyEffectLoops) {
    battle::Tool* mine = throwTool(4, kFrom, kTo, TOOL_OWNER_PLAYER);
    Effect* body = mine->getBodyEffect();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getLocalZOrder(), 1000);
    ASSERT_TRUE(untilLanded(mine));
    events()->PushEvent(GameEvent::BattlePause, true);
    step(2);
    int frame = body->getFrameIndex();
    bool moved = false;
    for (int k = 0; k < 60 && !moved; ++k) {
        step();
        moved = body->getFrameIndex() != frame;
    }
    EXPECT_TRUE(moved);
}

// A null row makes no tool.
TEST_F(ToolTest, NoRowNoTool) {
    EXPECT_EQ(battle::Tool::create(nullptr), nullptr);
    EXPECT_EQ(battle::Thunder::create(nullptr), nullptr);
    engine::Vec2 a = kFrom, b = kTo;
    EXPECT_EQ(layer()->addTool(a, b, nullptr, TOOL_OWNER_PLAYER, 1), nullptr);
}

}  // namespace battletest

namespace battletest {

// Tools on a level with a hero and a monster standing in the blasts.
class ToolDamageTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        ASSERT_EQ(prepareLevel(1), 0);
        enterBattle(1);
        ASSERT_NE(mgr()->getRole(), nullptr);
        brute = mgr()->createMonster(1009, 1);  // 200 hit points
        ASSERT_NE(brute, nullptr);
        brute->setPos(engine::Vec2(700, 250), true);
    }
    void TearDown() override {
        mgr()->finishGame();
        ToolTest::TearDown();
    }
    static int heroHp() { return mgr()->getRole()->getHp(); }

    battle::Monster* brute = nullptr;
};

// Blast tools hurt the monsters in their "range" by "atk" at their level, whoever threw them,
// and add the row's buff; a barrel and a mine landing hurt no one; the player's mine blasts
// when it is hit.
TEST_F(ToolDamageTest, BlastsHurtTheMonstersInRange) {
    const engine::Vec2 at(700, 300);
    struct Throw {
        const char* what;
        int row;
        int owner;
        int hurt;
    };
    const Throw throws[] = {
        {"player's bomb", 1, battle::TOOL_OWNER_PLAYER, 80},
        {"monster's bomb", 1, battle::TOOL_OWNER_MONSTER, 80},
        {"player's barrel", 3, battle::TOOL_OWNER_PLAYER, 0},
        {"player's mine", 4, battle::TOOL_OWNER_PLAYER, 0},
    };
    battle::Tool* mine = nullptr;
    for (const Throw& t : throws) {
        SCOPED_TRACE(t.what);
        brute->setHp(200);
        battle::Tool* tool = throwTool(t.row, engine::Vec2(200, 300), at, t.owner);
        ASSERT_TRUE(untilLanded(tool));
        EXPECT_EQ(200 - brute->getHp(), t.hurt);
        if (t.row == 4) mine = tool;
    }
    ASSERT_NE(mine, nullptr);
    brute->setHp(200);
    EXPECT_TRUE(inToolList(mine));
    EXPECT_TRUE(mine->hitByRect(engine::Rect(690, 290, 20, 20)));
    mgr()->hitTool(engine::Rect(690, 290, 20, 20), 1, 1, battle::TOOL_OWNER_PLAYER);
    EXPECT_TRUE(mine->isDead());
    EXPECT_EQ(200 - brute->getHp(), 120);

    brute->setHp(200);
    battle::Tool* ice = throwTool(2, engine::Vec2(200, 300), at, battle::TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(ice));
    EXPECT_EQ(200 - brute->getHp(), 30);
    ASSERT_NE(brute->getBuff(), nullptr);
    EXPECT_TRUE(brute->getBuff()->haveBuff(2));

    // Out of range: nothing.
    brute->setHp(200);
    battle::Tool* far = throwTool(1, engine::Vec2(200, 300), engine::Vec2(1100, 650), battle::TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(far));
    EXPECT_EQ(brute->getHp(), 200);
}

// A monster that goes for a barrel forgets it once the barrel has left the field, so it never
// strikes at a tool that is gone.
TEST_F(ToolDamageTest, MonstersForgetAToolThatLeaves) {
    battle::Tool* barrel = throwTool(3, engine::Vec2(200, 300), engine::Vec2(500, 250), battle::TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(barrel));
    brute->setTargetHinder(barrel);
    EXPECT_TRUE(barrel->beenHit(100000));
    EXPECT_EQ(brute->getTargetHinder(), barrel);  // still exploding
    ASSERT_TRUE(stepUntil([&] { return !onLayer(barrel); }, 240));
    EXPECT_EQ(brute->getTargetHinder(), nullptr);
}

// A monster's mine that lands hurts the hero by its "atk" only when its area meets the boat,
// barrels or not; one hit in flight goes off where it is, on the same rule.
TEST_F(ToolDamageTest, MonsterMinesHurtTheHeroOnlyAtTheBoat) {
    const RectData& boat = mgr()->getBoatHitArea();
    engine::Vec2 onBoat(boat.x + boat.w / 2, boat.y + boat.h / 2);
    int hp = heroHp();
    battle::Tool* barrel = throwTool(3, engine::Vec2(200, 300), onBoat, battle::TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(barrel));
    battle::Tool* mine = throwTool(7, engine::Vec2(900, 300), onBoat, battle::TOOL_OWNER_MONSTER);
    ASSERT_TRUE(untilLanded(mine));
    EXPECT_EQ(hp - heroHp(), 30);
    EXPECT_EQ(barrel->getHp(), 300);  // a landing mine is not stopped by barrels

    hp = heroHp();
    battle::Tool* wide = throwTool(7, engine::Vec2(1200, 300), engine::Vec2(900, 300), battle::TOOL_OWNER_MONSTER);
    ASSERT_TRUE(untilLanded(wide));
    EXPECT_EQ(heroHp(), hp);

    battle::Tool* inFlight = throwTool(7, engine::Vec2(1200, 600), onBoat, battle::TOOL_OWNER_MONSTER);
    step(10);
    engine::Vec2 p = inFlight->getPosition();
    mgr()->hitTool(engine::Rect(p.x - 5, p.y - 5, 10, 10), 5, 1, battle::TOOL_OWNER_PLAYER);
    EXPECT_TRUE(inFlight->isDead());
    EXPECT_EQ(heroHp(), hp);
    step(120);
    EXPECT_FALSE(inFlight->isArrived());
}

}  // namespace battletest

namespace battletest {

// A tool that has gone off is thrown again by the layer once nobody holds it; thrown for
// another row and owner it starts as a fresh one: upright, whole and visible, with the new
// row's picture, no blast and no callback of its last throw, forgotten by the monster that
// went for it; it flies, spins, lands and blasts as the new row says.
TEST_F(ToolDamageTest, ReusedToolStartsClean) {
    struct Throw {
        const char* what;
        int row;
        int owner;
        int spin;    // degrees in 0.3 s, 0: no spin
        int hurt;    // on the brute at the landing point
        int flashes;
    };
    const Throw throws[] = {
        {"monster's bomb", 1, TOOL_OWNER_MONSTER, 72, 80, 0},
        {"player's ice bomb after it", 2, TOOL_OWNER_PLAYER, 0, 30, 1},
        {"player's bomb after that", 1, TOOL_OWNER_PLAYER, 180, 80, 0},
        {"player's mine last", 4, TOOL_OWNER_PLAYER, 0, 0, 0},
    };
    const engine::Vec2 at(700, 300);
    battle::Tool* first = nullptr;
    std::map<int, Effect*> blastOfKind;  // the first blast of each kind
    for (const Throw& t : throws) {
        SCOPED_TRACE(t.what);
        // Not held by the test: the layer may hand it out again.
        engine::Vec2 from(200, 300), to = at;
        battle::Tool* tool = layer()->addTool(from, to, toolRow(t.row), t.owner, 1);
        ASSERT_NE(tool, nullptr);
        if (first == nullptr) first = tool;
        EXPECT_EQ(tool, first);  // the one tool, kept and thrown again
        EXPECT_EQ(tool->getconfig(), toolRow(t.row));
        EXPECT_EQ(tool->getOwner(), t.owner);
        EXPECT_FALSE(tool->isArrived());
        EXPECT_FALSE(tool->isDead());
        EXPECT_FALSE(tool->isBullet());
        EXPECT_EQ(tool->getRotation(), 0.0f);
        EXPECT_EQ(tool->getExplodeEffect(), nullptr);
        ASSERT_NE(tool->getPicture(), nullptr);
        EXPECT_TRUE(tool->getPicture()->isVisible());
        EXPECT_EQ(tool->getPicture()->getScale(), 1.0f);
        EXPECT_EQ(tool->getPicture()->getRequestedArt(), toolRow(t.row)->Get("pic").str());
        EXPECT_EQ(tool->getBodyEffect() != nullptr, toolRow(t.row)->Get("body_effect").toInt() > 0);
        EXPECT_FALSE(brute->getTargetHinder() == tool);
        EXPECT_EQ(mgr()->getTools().size(), 1u);  // on the field once, as itself
        EXPECT_TRUE(inToolList(tool));
        step();
        float r0 = tool->getRotation();
        step(18);
        EXPECT_NEAR(tool->getRotation() - r0, static_cast<float>(t.spin), 8.0f);

        log.seen.clear();
        brute->setHp(200);
        brute->setTargetHinder(tool);
        ASSERT_TRUE(untilLanded(tool));
        EXPECT_FLOAT_EQ(tool->getPositionX(), at.x);
        EXPECT_FLOAT_EQ(tool->getPositionY(), at.y);
        EXPECT_EQ(200 - brute->getHp(), t.hurt);
        EXPECT_EQ(log.count(GameEvent::ScreenFlash), t.flashes);
        if (t.row == 4) {
            EXPECT_TRUE(tool->beenHit(0));  // the mine lies until hit
            EXPECT_EQ(200 - brute->getHp(), 120);
        }
        Effect* blast = tool->getExplodeEffect();
        ASSERT_NE(blast, nullptr);
        if (t.row == 2) {
            // Blowing up as the ice bomb, the tool gave the bomb's blast to the layer's spares.
            const std::vector<Effect*>& spares = layer()->getSpareEffects();
            auto bombBlast = blastOfKind.find(toolRow(1)->Get("explode").toInt());
            ASSERT_NE(bombBlast, blastOfKind.end());
            EXPECT_NE(std::find(spares.begin(), spares.end(), bombBlast->second), spares.end());
        }
        EXPECT_EQ(blast->getId(), toolRow(t.row)->Get("explode").toInt());
        EXPECT_FLOAT_EQ(blast->getRotation(), -tool->getRotation());
        // A blast of a kind thrown before is the same one again: the tool dressed for another
        // row gave it to the layer, which handed it back (nothing is made in mid-battle).
        auto seen = blastOfKind.find(blast->getId());
        if (seen != blastOfKind.end()) {
            EXPECT_EQ(blast, seen->second);
        } else {
            blastOfKind[blast->getId()] = blast;
        }
        ASSERT_TRUE(stepUntil([&] { return !onLayer(tool); }, 240));
        EXPECT_EQ(brute->getTargetHinder(), nullptr);
        EXPECT_FALSE(inToolList(tool));
        step();  // the frame it left in is over: nobody but the layer holds it
    }
}

// A tool someone still holds after it went off (a test, a walk over the list, the frame it
// left in) is never thrown again; a new one is made beside it.
TEST_F(ToolTest, HeldToolIsNotReused) {
    battle::Tool* held1 = throwTool(1, kFrom, kTo, TOOL_OWNER_PLAYER);
    ASSERT_TRUE(untilLanded(held1));
    ASSERT_TRUE(stepUntil([&] { return !onLayer(held1); }, 240));
    step();
    battle::Tool* next = throwTool(1, kFrom, kTo, TOOL_OWNER_PLAYER);
    EXPECT_NE(next, held1);
    EXPECT_TRUE(held1->isDead());
    EXPECT_EQ(held1->getPicture(), nullptr);
}

}  // namespace battletest
