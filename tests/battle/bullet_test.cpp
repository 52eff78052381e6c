// Bullet flights and the battle geometry: straight and parabola paths, spread, fan,
// extension to the border or to a height, rotation, bursts and pausing.
#include "hero_fixture.h"

#include <cmath>

#include "battle/battle_func.h"
#include "battle/effect.h"

namespace battletest {

namespace {

using engine::Vec2;

void expectNear(const Vec2& a, const Vec2& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

class BulletTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        startBattle();
    }

    // One bullet fired through the layer, as the guns and monsters fire them.
    battle::Bullet* fire(TableRow* row, Vec2 from, Vec2 to, int owner = 0, int index = 1) {
        layer()->addBullet(from, to, owner, row, 1, index);
        battle::Bullet* shot = nullptr;
        for (battle::Bullet* b : bullets())
            if (b->getConfig() == row && b->isUsing() && !b->isExploded() && b->getIndex() == index) shot = b;
        return shot;
    }

    // The positions of a bullet tick by tick until it bursts (the last is where it burst).
    std::vector<Vec2> flight(battle::Bullet* shot, int maxFrames = 300) {
        std::vector<Vec2> path;
        for (int i = 0; i < maxFrames && !shot->isExploded(); ++i) {
            step();
            path.push_back(shot->getPosition());
        }
        return path;
    }

    TableRow* madeBullet(std::vector<std::pair<std::string, std::string>> cells) {
        std::vector<std::pair<std::string, std::string>> all = {
            {"id", "78"},     {"pic", "icon/bullet/pistol.png"}, {"type", "0"},         {"speed", "40"},
            {"attack", "10"}, {"hit_type", "1"},               {"hit_range", "40_40"}, {"crit", "0"},
            {"explode", "0"}, {"maxframe", "0"},               {"effect", "0"},        {"fly_to_end", "0"}};
        for (auto& c : cells) {
            bool replaced = false;
            for (auto& a : all)
                if (a.first == c.first) a.second = c.second, replaced = true;
            if (!replaced) all.push_back(c);
        }
        return rows.row(all);
    }

    MadeRows rows;
};

}  // namespace

TEST(BattleFuncTest, DistanceAndStepsAlongALineNeverPassTheEnd) {
    EXPECT_FLOAT_EQ(BattleFunc::getPointDis({0, 0}, {3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(BattleFunc::getPointDis({-2, 7}, {-2, 7}), 0.0f);
    struct Case {
        Vec2 from, to;
        float step;
        Vec2 expected;
    };
    const Case cases[] = {
        {{0, 0}, {30, 40}, 5, {3, 4}},             // along the line
        {{30, 40}, {0, 0}, 5, {27, 36}},           // backwards
        {{100, 100}, {0, 100}, 10, {90, 100}},     // level, leftwards
        {{0, 0}, {30, 40}, 80, {30, 40}},          // a step past the end lands on it
        {{10.2f, 0}, {10.9f, 50}, 20, {10.2f, 20}},  // the same column: the whole step in y
        {{10.2f, 50}, {10.9f, 0}, 80, {10.2f, 0}},   // ... and clamped there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        expectNear(BattleFunc::getLinePos(c.from, c.to, c.step), c.expected);
    }
}

TEST(BattleFuncTest, LinesExtendToAnXOrAY) {
    expectNear(BattleFunc::getLinePosEnd({0, 0}, {10, 5}, 1280), {1280, 640});
    expectNear(BattleFunc::getLinePosEnd({280, 330}, {900, 400}, 1280), {1280, 330 + 1000.0f * 70 / 620});
    expectNear(BattleFunc::getLinePosEnd({100.3f, 0}, {100.8f, 50}, 1280), {1280, 50});  // a vertical line
    expectNear(BattleFunc::getLinePosEndY({0, 100}, {10, 90}, 2), {98, 2});
    expectNear(BattleFunc::getLinePosEndY({100.3f, 300}, {100.8f, 200}, 2), {100.8f, 2});
    // A level line has no point at another height: it stays at its end.
    expectNear(BattleFunc::getLinePosEndY({0, 100}, {10, 100}, 2), {10, 100});
}

TEST(BattleFuncTest, BezierPointsAndHeadings) {
    Vec2 start(0, 0), end(100, 0), control(50, 100);
    expectNear(BattleFunc::bezierCurve(start, end, control, 0), start);
    expectNear(BattleFunc::bezierCurve(start, end, control, 1), end);
    expectNear(BattleFunc::bezierCurve(start, end, control, 0.5f), {50, 50});
    struct Case {
        Vec2 from, to;
        float degrees;
    };
    const float d = static_cast<float>(std::atan(0.5) * 180.0 / 3.14159265358979323846);
    const Case cases[] = {
        {{0, 10}, {0.005f, 0}, 0},   // straight down
        {{0, 0}, {0, 10}, 180},      // straight up
        {{0, 0}, {10, 0}, 90},       // level
        {{0, 5}, {10, 0}, d},        // right and down
        {{10, 5}, {0, 0}, 180 - d},  // left and down
        {{0, 0}, {10, 5}, -d},       // right and up
        {{10, 0}, {0, 5}, 180 + d},  // left and up
    };
    for (const Case& c : cases) EXPECT_NEAR(BattleFunc::bezierAngle(c.from, c.to), c.degrees, 1e-3f);
}

TEST_F(BulletTest, AStraightBulletStepsItsSpeedAndBurstsOnItsTarget) {
    Vec2 from(280, 330), to(900, 400);
    battle::Bullet* shot = fire(bulletRow(1), from, to);  // the pistol: speed 40
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPosition(), from);
    EXPECT_NEAR(shot->getRotation(), -std::atan(70.0 / 620.0) / 3.14159265 * 180.0, 1e-3);
    EXPECT_EQ(shot->getLocalZOrder(), 1000000 - 10000);
    std::vector<Vec2> path = flight(shot);
    ASSERT_TRUE(shot->isExploded());
    float distance = BattleFunc::getPointDis(from, to);
    EXPECT_EQ(path.size(), static_cast<size_t>(std::ceil(distance / 40)));
    Vec2 last = from;
    for (const Vec2& p : path) {
        EXPECT_LE(p.x, to.x);
        EXPECT_LE(p.y, to.y);
        EXPECT_NEAR(BattleFunc::getPointDis(last, p), 40, 1e-2) << "a full step short of the end";
        last = p;
        if (&p == &path[path.size() - 2]) break;
    }
    EXPECT_EQ(path.back(), to);  // no overshoot
    // The burst effect plays where it burst; when it ends the bullet may fly again.
    EXPECT_FALSE(shot->isVisible());
    ASSERT_GE(framesUntil([shot] { return !shot->isUsing(); }, 120), 0);
    EXPECT_EQ(battle::BulletFactory::GetSingleton()->getBullet(bulletRow(1), 1), shot);
}

TEST_F(BulletTest, AParabolaFollowsItsBezierArcAndBurstsBeforePassingItsTarget) {
    Vec2 from(280, 330), to(900, 330);
    TableRow* rocket = bulletRow(4);  // type 1, speed 25; "bullet_parabola_base" 4
    battle::Bullet* shot = fire(rocket, from, to);
    ASSERT_NE(shot, nullptr);
    std::vector<Vec2> path = flight(shot);
    ASSERT_TRUE(shot->isExploded());
    float distance = 620;
    Vec2 control(590, 330 + distance / 4);
    ASSERT_EQ(path.size(), 25u);  // 24 steps of 25 along 620, the 25th passes it and bursts
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        float t = 25.0f * static_cast<float>(i + 1) / distance;
        expectNear(path[i], BattleFunc::bezierCurve(from, to, control, t), 1e-2f);
        EXPECT_LT(path[i].x, to.x);
    }
    EXPECT_EQ(path.back(), path[path.size() - 2]);  // it bursts where it was
    float peak = 0;
    for (const Vec2& p : path) peak = std::max(peak, p.y);
    EXPECT_NEAR(peak, 330 + distance / 8, 1.0f);  // half the control height at the top
    // Heading: climbing at the start, falling at the end.
    EXPECT_LT(shot->getRotation(), 180.0f);
}

TEST_F(BulletTest, AParabolaBaseOfZeroFliesFlatAndAZeroSpeedBurstsWhereItIs) {
    setIni("bullet_parabola_base", "0");
    battle::Bullet* flat = fire(madeBullet({{"type", "1"}, {"speed", "100"}}), {100, 300}, {600, 300});
    ASSERT_NE(flat, nullptr);
    for (const Vec2& p : flight(flat)) EXPECT_FLOAT_EQ(p.y, 300);
    ASSERT_TRUE(flat->isExploded());

    battle::Bullet* stuck = fire(madeBullet({{"id", "79"}, {"speed", "0"}}), {100, 300}, {600, 300});
    ASSERT_NE(stuck, nullptr);
    step();
    EXPECT_TRUE(stuck->isExploded());
    EXPECT_EQ(stuck->getPosition(), Vec2(100, 300));
}

TEST_F(BulletTest, SpreadMovesTheTargetByTheScriptedDrawsScaledWithTheDistance) {
    // The machine gun's bullet: "offset" 0_30, "offset_ratio" 1, "dis_max" 900.
    Vec2 from(280, 330), to(900, 400);
    double d = BattleFunc::getPointDis(from, to);
    double k = 1.0 - std::max(0.01, std::min(0.99, std::fabs(900.0 - d) / 900.0));
    struct Case {
        std::vector<int> draws;
        float dy;
    };
    for (Case c : {Case{{7, 1}, 7.0f}, Case{{37, 2}, -7.0f}, Case{{0, 0}, 0.0f}}) {
        std::initializer_list<int> none = {};
        ScriptedDraws draws(none);
        draws.draws.assign(c.draws.begin(), c.draws.end());
        battle::Bullet* shot = fire(bulletRow(6), from, to);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(draws.used, 2);
        expectNear(shot->getTargetPos(), {900, static_cast<float>(400 + c.dy * k)}, 1e-3f);
        EXPECT_EQ(shot->getStartPos(), from);  // one bullet per pull: the muzzle stays
        flight(shot);
    }
    // A spread range between 0 and 1 spreads by its fixed part only.
    std::initializer_list<int> one = {1, 1};
    ScriptedDraws draws(one);
    battle::Bullet* shot = fire(madeBullet({{"offset", "0.5_0.5"}, {"off_set_min", "3_4"}}), from, to);
    ASSERT_NE(shot, nullptr);
    expectNear(shot->getTargetPos(), {903, 404});
}

TEST_F(BulletTest, ASeveralBulletGunSpreadsWhereItsBulletsLeave) {
    equipOnly(2);
    hero()->setWeapons();
    hero()->setWeapon(weapons()->getWeaponData(2));
    ASSERT_TRUE(gun()->isMultipleBullet());
    std::initializer_list<int> scripted = {5, 1, 0, 1, 3};  // sx 5 (kept), sy 0 (kept), start x + 3
    ScriptedDraws draws(scripted);
    battle::Bullet* shot = fire(madeBullet({{"offset", "10_10"}}), {280, 330}, {900, 400});
    ASSERT_NE(shot, nullptr);
    expectNear(shot->getTargetPos(), {905, 400});
    expectNear(shot->getStartPos(), {283, 330});
}

TEST_F(BulletTest, FrameBulletsFanOutByTheirNumber) {
    // The pellet: a frame bullet; "bullet_fire_pos_x" 20 and "_y" 15 scaled by 720 / 1280.
    Vec2 from(280, 330), to(1000, 330);
    std::vector<Vec2> targets;
    for (int index = 1; index <= 3; ++index) {
        battle::Bullet* shot = fire(bulletRow(2), from, to, 0, index);
        ASSERT_NE(shot, nullptr);
        targets.push_back(shot->getTargetPos());
    }
    expectNear(targets[0], {989, 330});
    expectNear(targets[1], {989, 338});
    expectNear(targets[2], {989, 314});
}

TEST_F(BulletTest, FlyingToTheEndReachesTheBorderOrTheGivenHeight) {
    // The rifle's bullet flies on to the right edge of the screen.
    battle::Bullet* rifle = fire(bulletRow(3), {280, 330}, {900, 400});
    ASSERT_NE(rifle, nullptr);
    expectNear(rifle->getTargetPos(), {1280, 330 + 1000.0f * 70 / 620});
    flight(rifle);
    ASSERT_TRUE(rifle->isExploded());
    EXPECT_FLOAT_EQ(rifle->getPosition().x, 1280.0f);

    // "fly_to_end" 100: down along the line to y 100.
    battle::Bullet* down = fire(madeBullet({{"fly_to_end", "100"}}), {600, 500}, {700, 400});
    ASSERT_NE(down, nullptr);
    expectNear(down->getTargetPos(), {1000, 100});
    flight(down);
    ASSERT_TRUE(down->isExploded());
    EXPECT_LE(down->getPosition().y, 100.0f);

    // A level shot never reaches that height: it bursts at its target instead of hanging.
    battle::Bullet* level = fire(madeBullet({{"id", "80"}, {"fly_to_end", "100"}}), {600, 500}, {800, 500});
    ASSERT_NE(level, nullptr);
    flight(level);
    EXPECT_TRUE(level->isExploded());
    EXPECT_EQ(level->getPosition(), Vec2(800, 500));
}

TEST_F(BulletTest, ShotsToTheLeftTurnByTheRotationKeys) {
    // "bullet_rotate" 180, "bullet_rotate_ratio" -1: a monster's shot to the lower left.
    battle::Bullet* shot = fire(bulletRow(21), {900, 400}, {300, 340}, battle::OWNER_MONSTER);
    ASSERT_NE(shot, nullptr);
    double angle = std::atan(60.0 / 600.0) / 3.14159265 * 180.0;
    EXPECT_NEAR(shot->getRotation(), angle * -1 + 180, 1e-3);
    battle::Bullet* up = fire(bulletRow(21), {900, 300}, {900, 400}, battle::OWNER_MONSTER, 2);
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->getRotation(), -90 * -1 + 180, 1e-3);  // straight up: no division by zero
}

TEST_F(BulletTest, APauseFreezesTheBurstAndAResumeLetsItEnd) {
    battle::Bullet* shot = fire(bulletRow(1), {800, 330}, {840, 330});
    ASSERT_NE(shot, nullptr);
    step();
    ASSERT_TRUE(shot->isExploded());
    ASSERT_TRUE(shot->isUsing());  // its burst effect plays
    events()->PushEvent(GameEvent::BattlePause, true);
    step(120);
    EXPECT_TRUE(shot->isUsing());
    events()->PushEvent(GameEvent::BattlePause, false);
    EXPECT_GE(framesUntil([shot] { return !shot->isUsing(); }, 120), 0);
}

}  // namespace battletest
