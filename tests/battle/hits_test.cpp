// What a blow lands on: monsters (head shots, single targets, piercing bullets), barrels
// and mines by the side that strikes, the boat, the saucer and its drops, tool blasts, and
// what monsters and allies aim at.
#include "hero_fixture.h"

#include "battle/ally.h"
#include "battle/buff.h"
#include "item_types.h"

namespace battletest {

namespace {

class HitsTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        startBattle();
    }

    // A small blow on the monster's body, below its head.
    static engine::Rect bodyBlow(battle::Monster* m) {
        return engine::Rect(m->getPos().x - 5, m->getPos().y + 10, 10, 10);
    }
    // A small blow on the monster's head (which is also on its body).
    static engine::Rect headBlow(battle::Monster* m) {
        const RectData& head = m->getHeadRect();
        float left = m->getPos().x - m->getBodySize().width / 2.0f;
        return engine::Rect(left + head.x + head.w / 2 - 5, m->getPos().y + head.y + head.h / 2 - 5, 10, 10);
    }

    // A tool of the shipped table lying at pos for the owner, on the field.
    battle::Tool* toolAt(int id, const engine::Vec2& pos, int owner = battle::TOOL_OWNER_PLAYER) {
        engine::Vec2 from = pos, to = pos;
        battle::Tool* tool = layer()->addTool(from, to, config()->toolTable.FindRowById(id), owner, 1);
        step();  // it lands where it was thrown
        return tool;
    }

    battle::UFO* saucerAt(const engine::Vec2& pos) {
        battle::UFO* saucer = battle::UFO::create(battle::BattleManager::kSaucerMonsterId, 1);
        if (saucer == nullptr) return nullptr;
        mgr()->setUFO(saucer);
        saucer->startMove(battle::UFO::ACTION_CROSS);
        saucer->setPos(pos, true);
        return saucer;
    }

    // A bullet row made up for one test, drawn with the pistol's picture.
    TableRow* madeBullet(std::vector<std::pair<std::string, std::string>> cells) {
        std::vector<std::pair<std::string, std::string>> all = {
            {"id", "77"},   {"pic", "icon/bullet/pistol.png"}, {"type", "0"},      {"speed", "40"},
            {"attack", "10"}, {"hit_type", "0"},             {"hit_range", "40_40"}, {"crit", "0"},
            {"explode", "0"}, {"maxframe", "0"},               {"effect", "0"}};
        for (auto& c : cells) {
            bool replaced = false;
            for (auto& a : all)
                if (a.first == c.first) a.second = c.second, replaced = true;
            if (!replaced) all.push_back(c);
        }
        return rows.row(all);
    }

    // Fires one bullet of the row and runs frames until it has burst.
    battle::Bullet* flyBullet(TableRow* row, engine::Vec2 from, engine::Vec2 to, int owner = 0, int index = 1,
                               int maxFrames = 300) {
        layer()->addBullet(from, to, owner, row, 1, index);
        battle::Bullet* shot = nullptr;
        for (battle::Bullet* b : bullets())
            if (b->getConfig() == row && b->isUsing() && !b->isExploded()) shot = b;
        if (shot == nullptr) return nullptr;
        framesUntil([shot] { return shot->isExploded(); }, maxFrames);
        return shot;
    }

    MadeRows rows;
};

}  // namespace

TEST_F(HitsTest, ASingleTargetBulletStrikesTheFirstMonsterYetStillSetsOffAMineAndHitsTheSaucer) {
    battle::Monster* first = monsterAt(1001, {700, 300});
    battle::Monster* second = monsterAt(1001, {710, 300});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getHp(), 60);
    // The mine lies far enough for its blast to miss the monsters.
    battle::Tool* mine = toolAt(4, {1050, 330});
    ASSERT_NE(mine, nullptr);
    ASSERT_FALSE(mine->isDead());
    battle::UFO* saucer = saucerAt({900, 280});
    ASSERT_NE(saucer, nullptr);
    int ufoHp = saucer->getHp();

    engine::Vector<engine::Ref*> hitList;
    engine::Rect blow(690, 310, 400, 30);
    mgr()->hitMonster(blow, 1, bulletRow(3), 1, hitList, true);  // the rifle's bullet: 35, crit 25
    EXPECT_EQ(first->getHp(), 60 - 35);
    EXPECT_EQ(second->getHp(), 60);
    EXPECT_EQ(hitList.size(), 1u);  // piercing: the struck monster is remembered
    EXPECT_TRUE(mine->isDead());
    EXPECT_EQ(saucer->getHp(), ufoHp - 35);
}

TEST_F(HitsTest, HeadShotsDoubleByChanceAndHitTypeZeroStrikesEveryMonsterItCovers) {
    struct Case {
        const char* name;
        const char* crit;
        bool onHead;
        std::vector<int> draws;
        int damage;
    };
    const Case cases[] = {
        {"crit 0 on the head is a body hit", "0", true, {}, 20},
        {"crit 100 on the head always doubles", "100", true, {99}, 40},
        {"crit 30, draw 29: a head shot", "30", true, {29}, 40},
        {"crit 30, draw 30: a body hit", "30", true, {30}, 20},
        {"crit 100 on the body only", "100", false, {0}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle::Monster* m = monsterAt(1001, {800, 300});
        ASSERT_NE(m, nullptr);
        TableRow* row = madeBullet({{"attack", "20"}, {"crit", c.crit}});
        engine::Vector<engine::Ref*> hitList;
        std::initializer_list<int> none = {};
        ScriptedDraws draws(none);
        draws.draws.assign(c.draws.begin(), c.draws.end());
        mgr()->hitMonster(c.onHead ? headBlow(m) : bodyBlow(m), 1, row, 1, hitList, true);
        EXPECT_EQ(m->getHp(), 60 - c.damage);
        m->beenHit(100000, battle::HIT_NORMAL);
    }

    // hit_type 0: both monsters under the blow take it; hit_type 1: only the first.
    battle::Monster* a = monsterAt(1001, {600, 300});
    battle::Monster* b = monsterAt(1001, {620, 300});
    engine::Vector<engine::Ref*> hitList;
    mgr()->hitMonster(engine::Rect(590, 310, 40, 20), 0, madeBullet({{"attack", "20"}}), 1, hitList, true);
    EXPECT_EQ(a->getHp(), 40);
    EXPECT_EQ(b->getHp(), 40);
    EXPECT_TRUE(hitList.empty());  // a bullet that does not pierce remembers nothing
}

// A row's attack formula is read at the bullet's level, once per row: a cell that changes is
// read again, and another row of another formula keeps its own.
TEST_F(HitsTest, TheAttackFollowsTheLevelAndAChangedCell) {
    battle::Monster* m = monsterAt(1001, {800, 300});
    ASSERT_NE(m, nullptr);
    TableRow* row = madeBullet({{"attack", "10|9_5"}, {"hit_type", "1"}});
    TableRow* other = madeBullet({{"id", "78"}, {"attack", "3"}, {"hit_type", "1"}});
    engine::Vector<engine::Ref*> hitList;
    struct Case {
        TableRow* row;
        const char* attack;  // the cell now, or null to leave it
        int level;
        int damage;
    } cases[] = {{row, nullptr, 1, 10}, {row, nullptr, 3, 20}, {other, nullptr, 3, 3},
                 {row, "30", 3, 30},    {row, nullptr, 1, 30}, {other, nullptr, 1, 3}};
    for (const Case& c : cases) {
        if (c.attack) c.row->Get("attack") = TableCell(c.attack);
        m->setHp(60);
        int before = m->getHp();
        mgr()->hitMonster(bodyBlow(m), 1, c.row, c.level, hitList, true);
        EXPECT_EQ(before - m->getHp(), c.damage) << c.row->Get("attack").str() << " at level " << c.level;
    }
}

TEST_F(HitsTest, ABlowWithoutItsAttackCarriesOnlyItsBuff) {
    battle::Monster* m = monsterAt(1001, {800, 300});
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->getBuff(), nullptr);
    engine::Vector<engine::Ref*> hitList;
    mgr()->hitMonster(bodyBlow(m), 1, bulletRow(5), 1, hitList, false);  // the frost shot, buff 3
    EXPECT_EQ(m->getHp(), 60);
    EXPECT_TRUE(m->getBuff()->haveBuff(3));
}

TEST_F(HitsTest, DeadMonstersAndRunnersOutOfTheirFirstVariantAreNotStruck) {
    battle::Monster* dead = monsterAt(1001, {800, 300});
    battle::Monster* runner = monsterAt(1002, {800, 300});
    battle::Monster* walker = monsterAt(1001, {800, 300});
    ASSERT_NE(runner, nullptr);
    dead->beenHit(100000, battle::HIT_NORMAL);
    runner->playAni(battle::ANI_IDLE, 1);  // not running and not attacking
    ASSERT_FALSE(runner->canBeHit());
    int runnerHp = runner->getHp();
    engine::Vector<engine::Ref*> hitList;
    mgr()->hitMonster(bodyBlow(walker), 1, madeBullet({{"attack", "20"}}), 1, hitList, true);
    EXPECT_EQ(runner->getHp(), runnerHp);
    EXPECT_EQ(walker->getHp(), 40);  // the first that could be struck
}

TEST_F(HitsTest, ABulletThatDoesNotPierceStrikesOnlyWhereItBursts) {
    battle::Monster* onTheWay = monsterAt(1001, {600, 300});
    battle::Monster* atTheEnd = monsterAt(1001, {900, 300});
    battle::Bullet* shot = flyBullet(bulletRow(1), {280, 330}, {900, 330});  // the pistol: 20
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->isExploded());
    EXPECT_EQ(onTheWay->getHp(), 60);
    EXPECT_EQ(atTheEnd->getHp(), 40);
}

TEST_F(HitsTest, APiercingBulletStrikesEachMonsterOnceOnItsWayAndOnceMoreAtItsBurst) {
    // Strikes every 120 (two ticks of 60 past "bullet_chuantou_dis" 60), each 200 wide, so
    // every monster on the way lies under two or three of them; the burst is at the border.
    TableRow* row = madeBullet({{"speed", "60"}, {"fly_to_end", "1"}, {"penetrate", "1"}, {"hit_range", "200_40"},
                                   {"attack", "10"}});
    battle::Monster* a = monsterAt(1001, {640, 300});
    battle::Monster* b = monsterAt(1001, {900, 300});
    battle::Monster* c = monsterAt(1001, {1240, 300});
    battle::Bullet* shot = flyBullet(row, {280, 330}, {900, 330});
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->isExploded());
    EXPECT_FLOAT_EQ(shot->getPosition().x, 1280.0f);
    EXPECT_EQ(a->getHp(), 50);
    EXPECT_EQ(b->getHp(), 50);
    EXPECT_EQ(c->getHp(), 40);  // struck on its way, and again by the burst
}

TEST_F(HitsTest, AStrikeOnItsWayCarriesItsAttackOnlyNearTheTargetWithEndAttack) {
    TableRow* row = madeBullet({{"speed", "60"}, {"penetrate", "1"}, {"endatk", "1"}, {"hit_range", "200_40"},
                                   {"attack", "10"}, {"buffid", "0"}});
    battle::Monster* a = monsterAt(1001, {640, 300});
    battle::Monster* b = monsterAt(1001, {1000, 300});
    battle::Bullet* shot = flyBullet(row, {280, 330}, {1000, 330});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(a->getHp(), 60);  // struck far from the target: no damage
    EXPECT_EQ(b->getHp(), 50);  // the burst
}

TEST_F(HitsTest, BulletsNumberedAboveTheFrameMaximumNeverStrikeAndOnlyIndexZeroShakes) {
    setIni("bullet_frame_max", "5");
    TableRow* row = madeBullet({{"shake", "1"}, {"shake_length", "6.5"}, {"attack", "10"}});
    battle::Monster* m = monsterAt(1001, {900, 300});
    ASSERT_NE(flyBullet(row, {280, 330}, {900, 330}, 0, 10), nullptr);
    EXPECT_EQ(m->getHp(), 60);
    ASSERT_NE(flyBullet(row, {280, 330}, {900, 330}, 0, 0), nullptr);
    EXPECT_EQ(m->getHp(), 50);
    step();
    EXPECT_EQ(seen.shakes, (std::vector<float>{6.5f}));
}

TEST_F(HitsTest, BarrelsTakeTheMonstersBlowsAndMinesThePlayersSide) {
    battle::Tool* barrel = toolAt(3, {250, 300});
    battle::Tool* mine = toolAt(4, {250, 300});
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(mine, nullptr);
    int barrelHp = barrel->getHp();
    int heroHp = hero()->getHp();
    engine::Rect blow(240, 290, 20, 20);  // over both tools and inside the boat

    // A monster's bullet: the barrel absorbs it, the mine and the hero are untouched.
    mgr()->hitBoat(blow, 25, false);
    EXPECT_EQ(barrel->getHp(), barrelHp - 25);
    EXPECT_FALSE(mine->isDead());
    EXPECT_EQ(hero()->getHp(), heroHp);

    // A monster's mine bursting at the boat ignores the barrels.
    mgr()->hitBoat(blow, 30, true);
    EXPECT_EQ(barrel->getHp(), barrelHp - 25);
    EXPECT_EQ(hero()->getHp(), heroHp - 30);

    // The player's bullets pass through barrels and set mines off.
    engine::Vector<engine::Ref*> hitList;
    mgr()->hitMonster(blow, 1, madeBullet({{"attack", "20"}}), 1, hitList, true);
    EXPECT_EQ(barrel->getHp(), barrelHp - 25);
    EXPECT_TRUE(mine->isDead());
    EXPECT_FALSE(mgr()->hitTool(blow, 5, 1, 2));

    // Outside the boat a monster's blow hurts nobody.
    mgr()->hitBoat(engine::Rect(900, 600, 10, 10), 30, true);
    EXPECT_EQ(hero()->getHp(), heroHp - 30);
}

TEST_F(HitsTest, AMonsterBulletFlownAtTheBoatHurtsTheHero) {
    int heroHp = hero()->getHp();
    TableRow* spit = bulletRow(21);  // 7 at level 1
    ASSERT_NE(flyBullet(spit, {900, 300}, {200, 300}, battle::OWNER_MONSTER), nullptr);
    EXPECT_EQ(hero()->getHp(), heroHp - 7);
    step();
    ASSERT_FALSE(seen.health.empty());
    EXPECT_EQ(seen.health.back(), static_cast<int>(static_cast<float>(heroHp - 7) / hero()->getMaxHp() * 100.0f));
}

TEST_F(HitsTest, TheSaucerTakesPlainBlowsDropsGoodsAndCannotBeHitOnItsWayHome) {
    equipOnly(3);  // a gun with limited ammunition, "ufo_dropbullet" 8_16
    for (const auto& t : ToolManager::GetSingleton()->getToolList()) ToolManager::GetSingleton()->useTool(t->id, false);
    battle::UFO* saucer = saucerAt({700, 500});
    ASSERT_NE(saucer, nullptr);
    int hp = saucer->getHp();
    engine::Rect onIt(695, 540, 10, 10);

    mgr()->hitUFO(onIt, 10);
    EXPECT_EQ(saucer->getHp(), hp - 10);  // no head shot, whatever the crit
    EXPECT_EQ(saucer->getAniIndex(), battle::ANI_DEAD);
    step();
    ASSERT_EQ(seen.drops.size(), 1u);
    EXPECT_EQ(seen.drops[0][2], ItemType::Ammo);
    EXPECT_EQ(seen.drops[0][3], 3);
    EXPECT_GE(seen.drops[0][4], 8);
    EXPECT_LE(seen.drops[0][4], 16);

    // A blow of 0 (a bullet's buff only) still plays the hit and may drop.
    mgr()->hitUFO(onIt, 0);
    step();
    EXPECT_EQ(seen.drops.size(), 2u);

    mgr()->hitUFO(engine::Rect(100, 100, 5, 5), 10);  // missed
    saucer->startMove(battle::UFO::ACTION_HOME);
    saucer->setPos({700, 500}, true);
    mgr()->hitUFO(onIt, 10);  // flying home: untouchable
    step();
    EXPECT_EQ(seen.drops.size(), 2u);
    EXPECT_EQ(saucer->getHp(), saucer->getMaxHp());
}

TEST_F(HitsTest, SaucerDropsWeighGunsAgainstToolsAndNeedTheirRows) {
    equipOnly(3);
    battle::UFO* saucer = saucerAt({700, 500});
    ASSERT_NE(saucer, nullptr);
    // Level 2: "ufo_drop_info" 50_0_0|50_1_2; the first tool is equipped by default.
    ASSERT_TRUE(ToolManager::GetSingleton()->getToolData(1)->isUse);
    {
        ScriptedDraws draws({51, 0, 1});  // tools (51 > 50), the first candidate, 1 + 1 % 2
        mgr()->showUfoDrop({640.7f, 300.2f});
    }
    {
        ScriptedDraws draws({50, 0, 4});  // ammunition (50 is the guns' share), 8 + 4 % 9
        mgr()->showUfoDrop({10, 20});
    }
    step();
    ASSERT_EQ(seen.drops.size(), 2u);
    EXPECT_EQ(seen.drops[0][0], 640);
    EXPECT_EQ(seen.drops[0][1], 300);
    EXPECT_EQ(seen.drops[0][2], ItemType::Tool);
    EXPECT_EQ(seen.drops[0][3], 1);
    EXPECT_EQ(seen.drops[0][4], 2);
    EXPECT_EQ(seen.drops[1], (std::vector<int>{10, 20, ItemType::Ammo, 3, 12}));

    // Without a level row, or with nothing equipped, nothing drops.
    TableRow* level = mgr()->getGameConfig();
    mgr()->status().setGameConfig(nullptr);
    mgr()->showUfoDrop({1, 1});
    mgr()->status().setGameConfig(level);
    weapons()->useGun(3, false);
    for (const auto& t : ToolManager::GetSingleton()->getToolList()) ToolManager::GetSingleton()->useTool(t->id, false);
    mgr()->showUfoDrop({1, 1});
    step();
    EXPECT_EQ(seen.drops.size(), 2u);
}

TEST_F(HitsTest, AToolBlastStrikesEveryMonsterItCoversWithoutCritOrRunnerRule) {
    battle::Monster* a = monsterAt(1001, {600, 300});
    battle::Monster* b = monsterAt(1002, {650, 300});
    battle::Monster* far = monsterAt(1001, {1100, 300});
    b->playAni(battle::ANI_IDLE, 1);  // a runner that bullets could not strike now
    int bHp = b->getHp();
    TableRow* bomb = config()->toolTable.FindRowById(2);  // 30, buff 2
    mgr()->toolHitMonsters(engine::Rect(550, 280, 200, 100), bomb, 1);
    EXPECT_EQ(a->getHp(), 30);
    EXPECT_EQ(b->getHp(), std::max(0, bHp - 30));
    EXPECT_EQ(far->getHp(), 60);
    EXPECT_TRUE(a->getBuff()->haveBuff(2));
    mgr()->toolHitMonsters(engine::Rect(550, 280, 200, 100), nullptr, 1);  // no row: nothing
    EXPECT_EQ(a->getHp(), 30);
}

TEST_F(HitsTest, WalkersTakeTheNearestBarrelOnTheirLeftAndThievesATakeableTool) {
    battle::Monster* walker = monsterAt(1001, {800, 300});
    battle::Tool* near = toolAt(3, {700, 300});
    battle::Tool* farther = toolAt(3, {400, 300});
    battle::Tool* behind = toolAt(3, {900, 300});
    ASSERT_NE(near, nullptr);
    EXPECT_TRUE(mgr()->findTarget(walker));
    EXPECT_EQ(walker->getTarget(), hero());
    EXPECT_EQ(walker->getTargetHinder(), near);
    near->beenHit(100000);
    ASSERT_TRUE(near->isDead());
    mgr()->findTarget(walker);
    EXPECT_EQ(walker->getTargetHinder(), farther);
    (void)behind;
    walker->setPos({300, 300}, true);
    mgr()->findTarget(walker);
    EXPECT_EQ(walker->getTargetHinder(), nullptr);  // none is on its left

    battle::Monster* thief = monsterAt(1005, {1000, 300});
    ASSERT_NE(thief, nullptr);
    ASSERT_EQ(thief->getMoveType(), battle::MOVE_THIEF);
    // Tools lying on the field cannot be carried off; tools still flying can.
    for (battle::Tool* t : mgr()->getTools()) EXPECT_FALSE(t->canBeTakeAway());
    engine::Vec2 from(300, 300), to(1200, 300);
    TableRow* bomb = config()->toolTable.FindRowById(1);
    battle::Tool* first = layer()->addTool(from, to, bomb, battle::TOOL_OWNER_PLAYER, 1);
    battle::Tool* second = layer()->addTool(from, to, bomb, battle::TOOL_OWNER_PLAYER, 1);
    step();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->canBeTakeAway());
    EXPECT_TRUE(mgr()->findTarget(thief));
    EXPECT_EQ(thief->getTarget(), nullptr);
    EXPECT_EQ(thief->getTargetHinder(), first);
    mgr()->findTarget(thief);
    EXPECT_EQ(thief->getTargetHinder(), first);  // kept while it can be taken
    first->beTakeAway();
    mgr()->findTarget(thief);
    EXPECT_EQ(thief->getTargetHinder(), second);
}

TEST_F(HitsTest, AlliesAimAtTheLeftmostMonsterThatTheirKindAllows) {
    battle::Monster* walker = monsterAt(1001, {900, 300});
    battle::Monster* bird = monsterAt(1003, {700, 500});
    battle::Monster* runner = monsterAt(1002, {600, 300});
    battle::Monster* unused = monsterAt(1001, {300, 300});
    unused->setInUse(false);
    battle::Monster* dead = monsterAt(1001, {200, 300});
    dead->beenHit(100000, battle::HIT_NORMAL);
    ASSERT_NE(bird, nullptr);
    ASSERT_EQ(bird->getMoveType(), battle::MOVE_BIRD);

    struct Case {
        int allyId;
        battle::Monster* expected;
    };
    // 2001 aims at every kind ("hp" 2), 2002 at walkers only ("hp" 0), 2003 turns monsters
    // into sheep: no runners, no bosses, none that is a sheep already.
    for (Case c : {Case{2001, runner}, Case{2002, walker}, Case{2003, bird}}) {
        SCOPED_TRACE(c.allyId);
        battle::Ally* ally = battle::Ally::create(c.allyId, 1);
        ASSERT_NE(ally, nullptr);
        EXPECT_TRUE(mgr()->findTarget(ally));
        EXPECT_EQ(ally->getTarget(), c.expected);
        ally->release();
    }

    // With nothing left to aim at, an ally has no target.
    for (battle::Monster* m : {walker, bird, runner}) m->beenHit(100000, battle::HIT_NORMAL);
    battle::Ally* ally = battle::Ally::create(2001, 1);
    ally->setTarget(walker);
    EXPECT_FALSE(mgr()->findTarget(ally));
    EXPECT_EQ(ally->getTarget(), nullptr);
    ally->release();

    EXPECT_TRUE(mgr()->findTarget(hero()));
    EXPECT_FALSE(mgr()->findTarget(nullptr));
}

TEST_F(HitsTest, AttackRangesAreMeasuredFromTheBoatATakenBarrelOrTheTargetsEdge) {
    battle::Monster* m = monsterAt(1001, {800, 300});
    float range = m->getAtkRange();
    const RectData& boat = mgr()->getBoatHitArea();
    float edge = boat.x + boat.w;
    m->setPos({edge + range, 300}, true);
    EXPECT_TRUE(mgr()->isTargetInAtkRange(m));
    m->setPos({edge + range + 1, 300}, true);
    EXPECT_FALSE(mgr()->isTargetInAtkRange(m));
    battle::Tool* barrel = toolAt(3, {edge + 200, 300});
    m->setTargetHinder(barrel);
    m->setPos({edge + 200 + range, 300}, true);
    EXPECT_TRUE(mgr()->isTargetInAtkRange(m));

    battle::Ally* ally = battle::Ally::create(2001, 1);
    ASSERT_NE(ally, nullptr);
    EXPECT_FALSE(mgr()->isTargetInAtkRange(ally));  // no target yet
    ally->setTarget(m);
    ally->setPos({static_cast<float>(m->getHitX(battle::DIR_LEFT)) - ally->getAtkRange(), 300}, true);
    EXPECT_TRUE(mgr()->isTargetInAtkRange(ally));
    ally->setPos({static_cast<float>(m->getHitX(battle::DIR_LEFT)) - ally->getAtkRange() - 1, 300}, true);
    EXPECT_FALSE(mgr()->isTargetInAtkRange(ally));
    ally->release();

    EXPECT_TRUE(mgr()->isTargetInAtkRange(hero()));
    EXPECT_FALSE(mgr()->isTargetInAtkRange(nullptr));
}

TEST_F(HitsTest, TheHerosHealthFraction) {
    int max = static_cast<int>(hero()->getMaxHp());
    EXPECT_FLOAT_EQ(mgr()->getRoleHpPercent(), 1.0f);
    hero()->beenHit(max / 2, battle::HIT_PLAIN);
    EXPECT_FLOAT_EQ(mgr()->getRoleHpPercent(), static_cast<float>(max - max / 2) / max);
    layer()->finish();
    EXPECT_FLOAT_EQ(mgr()->getRoleHpPercent(), 0.0f);  // no hero
    mgr()->hitBoat(engine::Rect(100, 200, 50, 50), 10, false);  // a blow at the boat hurts nobody
    EXPECT_TRUE(mgr()->findTarget(monsterAt(1001, {800, 300})));
}

}  // namespace battletest
