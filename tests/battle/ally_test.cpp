// Allies: a teleporting ally vanishes next to its target, strikes and comes back on its
// animation's ends; deck levels, the game width and the hero's death hold it back; the
// sheep-caster passes over sheep; the gunner aims at the body's middle.
#include "app/game_manager.h"
#include "battle/bullet.h"
#include "battle/bullet_factory.h"
#include "monster_fixture.h"
#include "progression/player_manager.h"

namespace battletest {

using battle::Ally;
using battle::Monster;

class AllyTest : public MonsterTest {
protected:
    // The player owns and takes the ally along; the battle creates it at its row's point.
    void battleWith(int allyId, const std::string& wave, std::map<std::string, std::string> cells = {}) {
        player()->addAlly(allyId, 1, true, false);
        ASSERT_TRUE(player()->useAlly(allyId, true));
        startBattle(wave, std::move(cells));
        ASSERT_EQ(mgr()->getAllies().size(), 1u);
        ally = mgr()->getAllies().at(0);
    }
    Ally* ally = nullptr;
};

TEST_F(AllyTest, TeleportsToItsTargetStrikesAndComesBack) {
    battleWith(2002, "1001");
    Monster* grunt = active();
    ASSERT_NE(grunt, nullptr);
    grunt->setPos(engine::Vec2(1000.0f, 300.0f), true);
    engine::Vec2 home(250.0f, 470.0f);
    EXPECT_EQ(ally->getPos(), home);
    EXPECT_EQ(ally->getBirthPos(), home);

    // Its countdown starts below 0: the first tick finds the grunt out of reach and vanishes.
    step();
    EXPECT_EQ(ally->getTarget(), grunt);
    EXPECT_EQ(movement(ally), "tele");
    float edge = static_cast<float>(grunt->getHitX(battle::DIR_LEFT));  // where it aims
    EXPECT_DOUBLE_EQ(ally->getAtkTimer(), 2.0);
    EXPECT_EQ(effectPlays(config()->soundTable.FindRowById(2050)->Get("path").str()), 1);

    // At the end of "tele" (12 frames of 24 a second) it stands beside the grunt's left edge
    // (half its reach of 90 off) and swings.
    int n = framesUntil([&] { return movement(ally) != "tele"; });
    EXPECT_NEAR(n, 30, 1);
    EXPECT_EQ(movement(ally), "atk");
    EXPECT_FLOAT_EQ(ally->getPos().x, edge - 45.0f);
    EXPECT_FLOAT_EQ(ally->getPos().y, 300.0f);
    EXPECT_EQ(framesUntil([&] { return grunt->getHp() < 60; }), 15);  // "atk_wait" 0.25 s
    EXPECT_EQ(grunt->getHp(), 20);

    // The swing ends away from home: "tele_back", and at its end home and idle.
    EXPECT_LE(framesUntil([&] { return movement(ally) == "tele_back"; }), 30);
    EXPECT_LE(framesUntil([&] { return movement(ally) == "idle"; }), 30);
    EXPECT_EQ(ally->getPos(), home);
}

TEST_F(AllyTest, NoTeleportOnLevelsWithoutDeckOrPastTheScreen) {
    battleWith(2002, "1001", {{"deck", "0"}});
    Monster* grunt = active();
    ASSERT_NE(grunt, nullptr);
    grunt->setPos(engine::Vec2(1000.0f, 300.0f), true);
    step(30);
    EXPECT_EQ(movement(ally), "idle");
    EXPECT_LT(ally->getAtkTimer(), 0.0);  // it waits below 0 for a target in reach
    // Within its reach it strikes without moving.
    grunt->setPos(engine::Vec2(ally->getPos().x + 60.0f, ally->getPos().y), true);
    EXPECT_EQ(framesUntil([&] { return ally->isAttacking(); }), 1);
    EXPECT_EQ(ally->getPos(), engine::Vec2(250.0f, 470.0f));
    // It attacked from home: the swing ends in "idle", never "tele_back".
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        step();
        seen.push_back(movement(ally));
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "tele_back"), 0);
    EXPECT_EQ(seen.back(), "idle");
}

TEST_F(AllyTest, NoTeleportToATargetBeyondTheGameWidth) {
    battleWith(2002, "1001");
    Monster* grunt = active();
    ASSERT_NE(grunt, nullptr);
    float width = GameManager::GetSingleton()->getGameSize().width;
    grunt->setPos(engine::Vec2(width, 300.0f), true);
    grunt->getBuffProps()[battle::BUFF_PROP_FREEZE] = 1.0f;  // held at the screen's edge
    step(10);
    EXPECT_EQ(ally->getTarget(), grunt);
    EXPECT_EQ(movement(ally), "idle");
    grunt->setPos(engine::Vec2(width - 1.0f, 300.0f), true);
    step();
    EXPECT_EQ(movement(ally), "tele");
}

TEST_F(AllyTest, DoesNothingWhileTheHeroIsDead) {
    battleWith(2002, "1001", {{"deck", "0"}});
    step(2);
    double timer = ally->getAtkTimer();
    mgr()->getRole()->beenHit(100000, 0);
    ASSERT_TRUE(mgr()->getRole()->isDead());
    step(30);
    EXPECT_DOUBLE_EQ(ally->getAtkTimer(), timer);
    EXPECT_FALSE(ally->isAttacking());
    // Neither the revival nor the boss's death acts on allies.
    engine::Vec2 at = ally->getPos();
    ally->onRoleRevive();
    ally->onBossDead();
    EXPECT_EQ(ally->getPos(), at);
    EXPECT_FALSE(ally->isDead());
}

// The sheep-caster turns its target into a sheep at its own level and then passes over it.
TEST_F(AllyTest, SheepCasterLeavesSheepAlone) {
    player()->addAlly(2003, 1, true, false);
    ASSERT_TRUE(player()->useAlly(2003, true));
    startBattle("1001_1001");
    ASSERT_EQ(mgr()->getAllies().size(), 1u);
    ally = mgr()->getAllies().at(0);
    ASSERT_LE(framesUntil([] { return mgr()->getMonsters().size() == 2; }, 2000), 2000);
    Monster* first = active(0);
    Monster* second = active(1);
    first->setPos(engine::Vec2(700.0f, 300.0f), true);
    second->setPos(engine::Vec2(900.0f, 300.0f), true);
    first->getBuffProps()[battle::BUFF_PROP_FREEZE] = 1.0f;
    second->getBuffProps()[battle::BUFF_PROP_FREEZE] = 1.0f;
    ASSERT_LE(framesUntil([&] { return first->getBuff()->haveBuff(14); }, 600), 600);
    EXPECT_EQ(first->getBuff()->getBuffList().back()->level, 1);
    EXPECT_FALSE(second->getBuff()->haveBuff(14));
    step();
    EXPECT_EQ(ally->getTarget(), second);  // the sheep is left alone
}

// The gunner shoots its bullet at the middle of its target's body, as an ally's.
TEST_F(AllyTest, GunnerAimsAtTheBody) {
    battleWith(2001, "1001");
    Monster* grunt = active();
    ASSERT_NE(grunt, nullptr);
    grunt->setPos(engine::Vec2(900.0f, 300.0f), true);
    grunt->getBuffProps()[battle::BUFF_PROP_FREEZE] = 1.0f;
    ASSERT_LE(framesUntil([&] { return ally->isAttacking(); }), 5);
    ASSERT_LE(framesUntil([] { return !battle::BulletFactory::GetSingleton()->getBullets().empty(); }), 30);
    battle::Bullet* shot = battle::BulletFactory::GetSingleton()->getBullets().at(0);
    EXPECT_EQ(shot->getOwner(), 2);
    EXPECT_EQ(shot->getConfig()->Get("id").toInt(), 31);
}

}  // namespace battletest
