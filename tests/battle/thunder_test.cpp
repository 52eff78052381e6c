// The turret and the thunder cloud: their timing after landing, their strikes, pausing, and
// rows that name no skill or no bullet.
#include <vector>

#include "battle/battle_layer.h"
#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "engine/ui/scroll_view.h"
#include "tool_fixture.h"

namespace battletest {

using battle::TOOL_OWNER_PLAYER;

namespace {

constexpr int kTurretRow = 5;
constexpr int kCloudRow = 6;
constexpr int kTurretSkill = 201;
constexpr int kCloudSkill = 202;
constexpr int kThunderSound = 2046;
constexpr double kFrame = 1.0 / 60.0;

const engine::Vec2 kFrom(200, 300);
const engine::Vec2 kTo(640, 500);

}  // namespace

class ThunderTest : public ToolTest {
protected:
    // The tool's skill with "atk_cd" 2 and "hitrun" 5.
    void shortSkill(int skillId) {
        setCell(skillRow(skillId), "atk_cd", "2");
        setCell(skillRow(skillId), "hitrun", "5");
    }
    battle::Thunder* throwThunder(int rowId) {
        return static_cast<battle::Thunder*>(throwTool(rowId, kFrom, kTo, TOOL_OWNER_PLAYER));
    }
    static engine::Sprite* cloudOf(battle::Thunder* t) {
        for (engine::Node* n : t->getChildren()) {
            if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->getRequestedArt() == "icon/tool/pic_yun.png")
                return s;
        }
        return nullptr;
    }
    static engine::Node* bolt(battle::Thunder* t, int k) {
        engine::Sprite* cloud = cloudOf(t);
        auto* clip = cloud ? dynamic_cast<engine::ui::ScrollView*>(cloud->getChildByName("scroll")) : nullptr;
        return clip ? clip->getChildByName("_thunder" + std::to_string(k)) : nullptr;
    }
    static engine::Node* glow(battle::Thunder* t, int k) {
        engine::Sprite* cloud = cloudOf(t);
        return cloud ? cloud->getChildByName("_top" + std::to_string(k)) : nullptr;
    }
    int bulletsOut() const {
        engine::Node* batch = layer()->getNodeLayer(34, BattleLayer::KIND_BULLET, nullptr);
        return batch ? static_cast<int>(batch->getChildrenCount()) : 0;
    }
};

// A cloud with "atk_cd" 2 and "hitrun" 5 strikes 0.3 s after landing and then each time the
// attack wait runs out (about 2 and 4 s), each strike reaching down 0.1 s after it starts;
// it leaves on the first tick after 5 s, drifting up off the screen without an explosion.
TEST_F(ThunderTest, CloudStrikesOnItsSkillsTiming) {
    shortSkill(kCloudSkill);
    battle::Thunder* cloud = throwThunder(kCloudRow);
    ASSERT_TRUE(untilLanded(cloud));
    double landed = runner->elapsed();
    EXPECT_FALSE(cloud->getPicture()->isVisible());
    ASSERT_NE(cloudOf(cloud), nullptr);

    std::vector<double> strikes, hurts;
    double left = -1;
    int sounds = 0;
    bool boltDown = false;
    while (runner->elapsed() - landed < 5.5) {
        step();
        double t = runner->elapsed() - landed;
        if (played(kThunderSound) > sounds) {
            sounds = played(kThunderSound);
            strikes.push_back(t);
        }
        engine::Node* b = bolt(cloud, 1);
        bool down = b && b->getPositionY() == 25.0f;
        if (down && !boltDown) hurts.push_back(t);
        boltDown = down;
        if (left < 0 && !inToolList(cloud)) left = t;
    }
    ASSERT_EQ(strikes.size(), 3u);
    EXPECT_NEAR(strikes[0], 0.3, 2 * kFrame);
    EXPECT_NEAR(strikes[1], 2.0, 3 * kFrame);
    EXPECT_NEAR(strikes[2], 4.0, 4 * kFrame);
    ASSERT_EQ(hurts.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(hurts[k] - strikes[k], 0.1, 2 * kFrame) << k;
    EXPECT_NEAR(left, 5.0, 4 * kFrame);
    EXPECT_TRUE(cloud->isDead());
    EXPECT_EQ(cloud->getExplodeEffect(), nullptr);
    EXPECT_TRUE(stepUntil([&] { return !onLayer(cloud); }, 90));
    EXPECT_NEAR(cloud->getPositionY(), 900.0f, 1.0f);
}

// The turret stands where it landed and fires its skill's bullet at a random monster, first
// "atk_cd" seconds after landing (not at once), and explodes with its effect when its time is up.
TEST_F(ThunderTest, TurretFirstShotAfterItsWait) {
    shortSkill(kTurretSkill);
    battle::Thunder* turret = throwThunder(kTurretRow);
    ASSERT_TRUE(untilLanded(turret));
    double landed = runner->elapsed();
    EXPECT_TRUE(turret->getPicture()->isVisible());
    EXPECT_EQ(turret->getRotation(), 0.0f);
    EXPECT_EQ(cloudOf(turret), nullptr);
    double firstShot = -1;
    while (runner->elapsed() - landed < 5.2 && turret->getExplodeEffect() == nullptr) {
        step();
        if (firstShot < 0 && bulletsOut() > 0) firstShot = runner->elapsed() - landed;
    }
    EXPECT_NEAR(firstShot, 2.0, 3 * kFrame);
    EXPECT_NEAR(runner->elapsed() - landed, 5.0, 4 * kFrame);
    ASSERT_NE(turret->getExplodeEffect(), nullptr);
    EXPECT_EQ(turret->getExplodeEffect()->getId(), 16);
    EXPECT_FALSE(turret->getPicture()->isVisible());
    EXPECT_TRUE(stepUntil([&] { return !onLayer(turret); }, 240));
}

// A turret whose skill's bullet has no row fires nothing but still runs out its time.
TEST_F(ThunderTest, TurretWithoutBulletRowRunsOutItsTime) {
    shortSkill(kTurretSkill);
    setCell(skillRow(kTurretSkill), "bulletid", "99999");
    battle::Thunder* turret = throwThunder(kTurretRow);
    ASSERT_TRUE(untilLanded(turret));
    step(6 * 60);
    EXPECT_EQ(bulletsOut(), 0);
    EXPECT_TRUE(turret->isDead());
    EXPECT_FALSE(inToolList(turret));
}

// A cloud whose "skillid" names no skill row never strikes (it has no sound to play): it says
// so once, however many are thrown, and drifts away at once; a turret like it stands idle.
TEST_F(ThunderTest, NoSkillRow) {
    setCell(toolRow(kCloudRow), "skillid", "99999");
    setCell(toolRow(kTurretRow), "skillid", "99998");
    battle::Thunder* first = throwThunder(kCloudRow);
    battle::Thunder* second = throwThunder(kCloudRow);
    battle::Thunder* turret = throwThunder(kTurretRow);
    ASSERT_TRUE(untilLanded(first));
    ASSERT_TRUE(untilLanded(second));
    ASSERT_TRUE(untilLanded(turret));
    EXPECT_EQ(first->getSkillConfig(), nullptr);
    EXPECT_TRUE(first->isDead());
    EXPECT_FALSE(inToolList(first));
    EXPECT_EQ(cloudOf(first), nullptr);
    EXPECT_TRUE(first->getPicture()->isVisible());  // the tool itself drifts away
    EXPECT_EQ(logCount("tool 6: its skillid \"99999\" names no row"), 1);
    EXPECT_EQ(logCount("tool 5: its skillid \"99998\" names no row"), 1);
    EXPECT_TRUE(stepUntil([&] { return !onLayer(first) && !onLayer(second); }, 90));
    step(3 * 60);
    EXPECT_EQ(played(kThunderSound), 0);
    EXPECT_EQ(bulletsOut(), 0);
    EXPECT_TRUE(inToolList(turret));
    EXPECT_FALSE(turret->isDead());
}

// A strike that starts while the previous one is still blinking resets the bolts and starts
// over: the bolts go up, reach down again 0.1 s later, and the reset comes 0.5 s after the
// new start.
TEST_F(ThunderTest, StrikeDuringStrikeStartsOver) {
    battle::Thunder* cloud = throwThunder(kCloudRow);
    ASSERT_TRUE(untilLanded(cloud));
    ASSERT_TRUE(stepUntil([&] { return bolt(cloud, 1) && bolt(cloud, 1)->getPositionY() == 25.0f; }, 60));
    step(12);  // blinking
    cloud->showCloud(1);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(bolt(cloud, k)->getPositionY(), 500.0f) << k;
    double restart = runner->elapsed();
    ASSERT_TRUE(stepUntil([&] { return bolt(cloud, 1)->getPositionY() == 25.0f; }, 30));
    EXPECT_NEAR(runner->elapsed() - restart, 0.1, 2 * kFrame);
    ASSERT_TRUE(stepUntil([&] { return bolt(cloud, 1)->getPositionY() == 500.0f; }, 60));
    EXPECT_NEAR(runner->elapsed() - restart, 0.5, 2 * kFrame);
    EXPECT_FALSE(glow(cloud, 1)->isVisible());
}

// Pausing during a strike freezes the bolts and glows mid-blink; resuming finishes the strike.
TEST_F(ThunderTest, PauseFreezesAStrike) {
    battle::Thunder* cloud = throwThunder(kCloudRow);
    ASSERT_TRUE(untilLanded(cloud));
    ASSERT_TRUE(stepUntil([&] { return bolt(cloud, 1) && bolt(cloud, 1)->getPositionY() == 25.0f; }, 60));
    step(5);
    events()->PushEvent(GameEvent::BattlePause, true);
    step(2);
    engine::Node* b = bolt(cloud, 1);
    bool shown = b->isVisible();
    bool glowShown = glow(cloud, 2)->isVisible();
    float breath = cloudOf(cloud)->getScale();
    for (int k = 0; k < 90; ++k) {
        step();
        ASSERT_EQ(b->isVisible(), shown) << k;
        ASSERT_EQ(glow(cloud, 2)->isVisible(), glowShown) << k;
        ASSERT_EQ(b->getPositionY(), 25.0f);
        ASSERT_EQ(cloudOf(cloud)->getScale(), breath);
    }
    events()->PushEvent(GameEvent::BattlePause, false);
    EXPECT_TRUE(stepUntil([&] { return b->getPositionY() == 500.0f; }, 40));
}

// The time left counts only on ticks: a lifetime of exactly 0 still works one more tick, and
// the tool ends on the first tick that finds it below 0.
TEST_F(ThunderTest, LifetimeEndsBelowZero) {
    toolsTicking = false;
    shortSkill(kCloudSkill);
    battle::Thunder* cloud = throwThunder(kCloudRow);
    ASSERT_TRUE(untilLanded(cloud));
    EXPECT_EQ(cloud->getLifetime(), 5.0);
    cloud->onUpdate(5.0f);
    EXPECT_EQ(cloud->getLifetime(), 0.0);
    EXPECT_FALSE(cloud->isDead());
    cloud->onUpdate(0.016f);
    EXPECT_FALSE(cloud->isDead());
    EXPECT_LT(cloud->getLifetime(), 0.0);
    cloud->onUpdate(0.016f);
    EXPECT_TRUE(cloud->isDead());
    EXPECT_FALSE(inToolList(cloud));
    cloud->onUpdate(0.016f);  // a dead cloud does nothing more
}

// Before landing the turret and the cloud do nothing on their ticks.
TEST_F(ThunderTest, NothingBeforeLanding) {
    battle::Thunder* turret = throwThunder(kTurretRow);
    for (int k = 0; k < 10; ++k) turret->onUpdate(1.0f);
    EXPECT_EQ(turret->getSkillConfig(), nullptr);
    EXPECT_EQ(bulletsOut(), 0);
    EXPECT_FALSE(turret->isDead());
}

}  // namespace battletest

namespace battletest {

// The cloud over a monster: each strike hurts what stands below it 0.1 s after it starts,
// by the cloud's "atk"; the turret's bullets go at a monster on the field.
class ThunderDamageTest : public ThunderTest {
protected:
    void SetUp() override {
        ThunderTest::SetUp();
        ASSERT_EQ(prepareLevel(1), 0);
        enterBattle(1);
        brute = mgr()->createMonster(1009, 1);  // 200 hit points
        ASSERT_NE(brute, nullptr);
        brute->setPos(engine::Vec2(640, 250), true);
    }
    void TearDown() override {
        mgr()->finishGame();
        ThunderTest::TearDown();
    }
    battle::Monster* brute = nullptr;
};

TEST_F(ThunderDamageTest, EachStrikeHurtsBelowTheCloud) {
    shortSkill(kCloudSkill);
    setCell(toolRow(kCloudRow), "buffid", "0");  // no burning between the strikes
    battle::Thunder* cloud = throwThunder(kCloudRow);
    ASSERT_TRUE(untilLanded(cloud));
    double landed = runner->elapsed();
    std::vector<double> hurts;
    std::vector<int> amounts;
    int hp = brute->getHp();
    while (runner->elapsed() - landed < 5.5) {
        step();
        if (brute->getHp() != hp) {
            hurts.push_back(runner->elapsed() - landed);
            amounts.push_back(hp - brute->getHp());
            hp = brute->getHp();
        }
    }
    ASSERT_EQ(hurts.size(), 3u);
    EXPECT_NEAR(hurts[0], 0.4, 2 * kFrame);
    EXPECT_NEAR(hurts[1], 2.1, 3 * kFrame);
    EXPECT_NEAR(hurts[2], 4.1, 4 * kFrame);
    for (int a : amounts) EXPECT_EQ(a, 40);

    // A monster beside the cloud, out of the area that hangs below it, is not struck.
    brute->setPos(engine::Vec2(1100, 250), true);
    hp = brute->getHp();
    battle::Thunder* other = throwThunder(kCloudRow);
    ASSERT_TRUE(untilLanded(other));
    step(60);
    EXPECT_EQ(brute->getHp(), hp);
}

TEST_F(ThunderDamageTest, TurretShootsAtAMonster) {
    shortSkill(kTurretSkill);
    battle::Thunder* turret = throwThunder(kTurretRow);
    ASSERT_TRUE(untilLanded(turret));
    // The battle's tick flies the bullets.
    scene->schedule([](float dt) { battle::BulletFactory::GetSingleton()->tick(dt); }, "bullets");
    int hp = brute->getHp();
    ASSERT_TRUE(stepUntil([&] { return bulletsOut() > 0; }, 200));
    auto* shot = dynamic_cast<battle::Bullet*>(
        layer()->getNodeLayer(34, BattleLayer::KIND_BULLET, nullptr)->getChildren().at(0));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getOwner(), 2);
    EXPECT_EQ(shot->getStartPos(), turret->getPosition());
    EXPECT_TRUE(stepUntil([&] { return brute->getHp() < hp; }, 200));
    scene->unschedule("bullets");
}

}  // namespace battletest
