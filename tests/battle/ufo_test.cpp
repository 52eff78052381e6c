// The flying saucer: the theft, freezing under the tutorial overlay, crossings, hits and the
// downed saucer, the tutorial's invulnerability, the return of the goods and the crash, and
// the player's goods read back from the save files after a theft and a return.
#include <map>

#include "battle/ufo.h"
#include "engine/anim/armature.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "tool_fixture.h"

namespace battletest {

using battle::UFO;

namespace {

constexpr int kSaucerLevel = 6;  // "isUFO" 1
constexpr int kGuideWindow = 11;
const engine::Vec2 kStealStop(700, 500);  // "UFO_getProp_pos"
const engine::Vec2 kStealExit(316, 900);
const engine::Vec2 kGiveBack(424, 353);
const engine::Vec2 kHomeExit(-150, 353);

bool samePoint(const engine::Vec2& a, const engine::Vec2& b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

}  // namespace

class UfoTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // The HUD's tick drives the battle manager every frame; before the battle starts it
        // only flies the saucer.
        scene->schedule([](float dt) { mgr()->tick(dt); }, "battleTick");
    }
    void TearDown() override {
        hud.stop();
        scene->unschedule("battleTick");
        mgr()->finishGame();
        ToolTest::TearDown();
    }

    // A saucer level set up and on the layer, the saucer made and flying in.
    UFO* saucerLevel() {
        EXPECT_EQ(prepareLevel(kSaucerLevel), 0);
        enterBattle(kSaucerLevel);
        mgr()->createUFO();
        return mgr()->getUFO();
    }
    // Frames until the saucer's flight reaches that leg.
    bool untilLeg(UFO* ufo, int leg, int maxFrames = 900) {
        return stepUntil([ufo, leg] { return ufo->getLeg() >= leg; }, maxFrames);
    }
    static std::string movement(UFO* ufo) {
        return ufo->getArmature()->getAnimation()->getCurrentMovementID();
    }
    void openOverlay() { toolUi.shown.push_back(kGuideWindow); }
    void closeOverlay() { std::erase(toolUi.shown, kGuideWindow); }

    // What the HUD does with the goods: takes them on event 33 with code 0, gives them back
    // on event 5 (the end of the battle).
    struct StashHud {
        void listen() {
            EventsDispatcher* e = EventsDispatcher::GetSingleton();
            e->RegisterEventProc(GameEvent::UfoGoods, CallBackItemMaker(this, &StashHud::onGoods));
            e->RegisterEventProc(GameEvent::BattleOver, CallBackItemMaker(this, &StashHud::onBattleOver));
        }
        void stop() { EventsDispatcher::GetSingleton()->UnregisterEventProc(this); }
        void onGoods(engine::Vec2 pos, int code) {
            (void)pos;
            if (code == UFO_TAKE) PveManager::GetSingleton()->takeAllThings();
        }
        void onBattleOver() { PveManager::GetSingleton()->returnAllThings(); }
    } hud;
};

// The theft: arriving at "UFO_getProp_pos" pushes event 33 once with code 0 (take the goods),
// the saucer plays its attack once, then leaves for (316, 900) and pushes event 34 once.
TEST_F(UfoTest, TheftTakesOnceAndLeavesOnce) {
    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    EXPECT_EQ(ufo->getType(), battle::UNIT_UFO);
    EXPECT_EQ(ufo->getActionType(), UFO::ACTION_STEAL);
    EXPECT_EQ(ufo->getHp(), 150);
    engine::Vec2 start = ufo->getPos();
    EXPECT_GE(start.x, 1300);
    EXPECT_LE(start.x, 1400);
    EXPECT_EQ(movement(ufo), "run");

    ASSERT_TRUE(untilLeg(ufo, 1));
    EXPECT_TRUE(samePoint(ufo->getPos(), kStealStop));
    EXPECT_EQ(ufo->getAniIndex(), battle::ANI_ATK);
    step();
    ASSERT_EQ(log.count(GameEvent::UfoGoods), 1);
    EXPECT_EQ(log.first(GameEvent::UfoGoods)->code, UFO_TAKE);
    EXPECT_TRUE(samePoint(log.first(GameEvent::UfoGoods)->pos, kStealStop));
    // It holds still while it takes the goods.
    step(10);
    EXPECT_TRUE(samePoint(ufo->getPos(), kStealStop));

    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoLeft) > 0; }, 900));
    EXPECT_TRUE(samePoint(ufo->getPos(), kStealExit));
    EXPECT_EQ(movement(ufo), "run");
    step(300);
    EXPECT_EQ(log.count(GameEvent::UfoGoods), 1);
    EXPECT_EQ(log.count(GameEvent::UfoLeft), 1);
    EXPECT_TRUE(log.first(GameEvent::UfoGoods)->at < log.first(GameEvent::UfoLeft)->at);
}

// While the tutorial overlay (window 11) is open the saucer stands still, even mid-flight,
// and goes on when it closes.
TEST_F(UfoTest, FrozenUnderTheTutorialOverlay) {
    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    step(20);
    openOverlay();
    engine::Vec2 at = ufo->getPos();
    step(200);
    EXPECT_EQ(ufo->getPos(), at);
    EXPECT_EQ(log.count(GameEvent::UfoGoods), 0);
    closeOverlay();
    step(2);
    EXPECT_NE(ufo->getPos(), at);
    EXPECT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoGoods) == 1; }, 600));
}

// The return: the saucer flies off left, comes back in at (840, 800), gives the goods back
// (event 33 with code 2) at (424, 353) exactly once, leaves for (-150, 353) and stops there;
// the crash flag is set only after that, at the next loop of its animation.
TEST_F(UfoTest, ReturnGivesBackOnceAndCrashesAfterLeaving) {
    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoLeft) == 1; }, 900));
    log.seen.clear();
    ASSERT_FALSE(mgr()->ending().isUfoCrashed());
    ufo->startMove(UFO::ACTION_HOME);
    EXPECT_EQ(ufo->getLeg(), 0);
    bool reentered = false;
    bool stoppedBeforeFlag = false;
    for (int k = 0; k < 2400 && !mgr()->ending().isUfoCrashed(); ++k) {
        step();
        if (ufo->getLeg() == 1 && !reentered) {
            reentered = true;
            EXPECT_TRUE(samePoint(ufo->getPos(), engine::Vec2(840, 800)));
        }
        if (ufo->isStopped()) stoppedBeforeFlag = true;
        if (mgr()->ending().isUfoCrashed()) {
            EXPECT_TRUE(ufo->isStopped());
        }
    }
    ASSERT_TRUE(mgr()->ending().isUfoCrashed());
    EXPECT_TRUE(reentered);
    EXPECT_TRUE(stoppedBeforeFlag);
    EXPECT_TRUE(samePoint(ufo->getPos(), kHomeExit));
    ASSERT_EQ(log.count(GameEvent::UfoGoods), 1);
    EXPECT_EQ(log.first(GameEvent::UfoGoods)->code, UFO_GIVEBACK);
    EXPECT_TRUE(samePoint(log.first(GameEvent::UfoGoods)->pos, kGiveBack));
    // Stopped for good: it moves no more, and the flag is simply set again.
    step(120);
    EXPECT_TRUE(samePoint(ufo->getPos(), kHomeExit));
    EXPECT_EQ(log.count(GameEvent::UfoGoods), 1);
    EXPECT_TRUE(mgr()->ending().isUfoCrashed());
}

// A crossing flies an arc from a left point to a right point and back to a new left point,
// where it waits; a crossing that starts while it waits puts it on a new left point at once,
// with its health re-armed.
TEST_F(UfoTest, CrossingAndItsRestart) {
    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoLeft) == 1; }, 900));
    {
        // "show_UFO_pos_left" -150_520_50_100, "show_UFO_pos_right" 1400_480_50_120.
        ScriptedDraws draws({10, 20, 30, 40, 5, 6});
        ufo->startMove(UFO::ACTION_CROSS);
        EXPECT_EQ(ufo->getPos(), engine::Vec2(-140, 540));
        EXPECT_EQ(ufo->getDestPos(), engine::Vec2(1430, 520));
        EXPECT_EQ(ufo->getMoveType(), battle::MOVE_JUMP);
        float highest = 0;
        ASSERT_TRUE(stepUntil(
            [&] {
                highest = std::max(highest, ufo->getPos().y);
                return ufo->getLeg() == 1;
            },
            900));
        EXPECT_GT(highest, 600.0f);  // an arc, not a line
        EXPECT_EQ(ufo->getDestPos(), engine::Vec2(-145, 526));
    }
    ASSERT_TRUE(stepUntil([&] { return ufo->getPos().x < -100; }, 900));
    step(60);
    engine::Vec2 waiting = ufo->getPos();
    step(60);
    EXPECT_EQ(ufo->getPos(), waiting);

    ufo->setHp(3);
    ScriptedDraws again({50, 100, 0, 0});
    ufo->startMove(UFO::ACTION_CROSS);
    EXPECT_EQ(ufo->getPos(), engine::Vec2(-100, 620));
    EXPECT_EQ(ufo->getLeg(), 0);
    EXPECT_EQ(ufo->getHp(), 150);
}

// A bullet's hit on a crossing saucer takes health and plays "dead"; a saucer that still has
// health flies on when that ends, one that the hit downed is put off the right edge
// ("show_UFO_pos" x + 1000) and waits there until the next crossing gives it its health again.
TEST_F(UfoTest, HitsAndTheDownedSaucer) {
    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoLeft) == 1; }, 900));
    ufo->startMove(UFO::ACTION_CROSS);
    step(60);
    engine::Rect everywhere(-2000, -2000, 6000, 6000);
    mgr()->hitUFO(everywhere, 40);
    EXPECT_EQ(ufo->getHp(), 110);
    EXPECT_EQ(movement(ufo), "dead");
    float x = ufo->getPos().x;
    ASSERT_TRUE(stepUntil([&] { return movement(ufo) == "run"; }, 120));
    EXPECT_GT(ufo->getPos().x, x);
    EXPECT_LT(ufo->getPos().x, 1280.0f);

    mgr()->hitUFO(everywhere, 1000);
    EXPECT_TRUE(ufo->isDead());
    ASSERT_TRUE(stepUntil([&] { return samePoint(ufo->getPos(), engine::Vec2(2300, 550)); }, 120));
    step(120);
    EXPECT_TRUE(samePoint(ufo->getPos(), engine::Vec2(2300, 550)));
    mgr()->hitUFO(everywhere, 10);  // a downed saucer takes no more
    EXPECT_EQ(ufo->getHp(), 0);
    ufo->startMove(UFO::ACTION_CROSS);
    EXPECT_FALSE(ufo->isDead());
    EXPECT_EQ(ufo->getHp(), 150);
    step(10);
    EXPECT_LT(ufo->getPos().x, 0.0f);
}

// In the tutorial, while the step waiting for the saucer (its "cond" 5) runs, bullets do not
// hurt it until it has entered "guide_ufo_out_area"; entering it brings the step's overlay
// once, and from then on it can be hurt.
TEST_F(UfoTest, TutorialInvulnerabilityUntilItsArea) {
    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoLeft) == 1; }, 900));
    GuideManager* guide = GuideManager::GetSingleton();
    player()->setGuide(13, false);
    player()->setGuideNext(0);
    guide->Init();
    guide->dealGuideDone();
    ASSERT_NE(guide->getCurGuideConfig(), nullptr);
    ASSERT_EQ(guide->getCurGuideConfig()->Get("cond").toInt(), 5);

    ScriptedDraws draws({0, 0, 0, 0});
    ufo->startMove(UFO::ACTION_CROSS);  // from (-150, 520)
    EXPECT_EQ(ufo->beenHit(50, battle::HIT_PLAIN), 0);
    EXPECT_EQ(ufo->getHp(), 150);
    ASSERT_TRUE(stepUntil([&] { return ufo->isGuideAreaReached(); }, 600));
    EXPECT_GE(ufo->getPos().x, 400.0f);
    EXPECT_LE(ufo->getPos().x, 900.0f);
    EXPECT_EQ(toolUi.count("guide 14"), 1);
    EXPECT_EQ(ufo->beenHit(50, battle::HIT_PLAIN), 50);
    EXPECT_EQ(ufo->getHp(), 100);
    step(120);
    EXPECT_EQ(toolUi.count("guide 14"), 1);
}

// Without a tutorial step the saucer is hurt from the first hit, and a theft flight never
// looks for the tutorial's area.
TEST_F(UfoTest, NoTutorialNoShield) {
    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    GuideManager* guide = GuideManager::GetSingleton();
    player()->setGuideNext(0);
    for (int k = 0; k < 30 && guide->getCurGuideConfig(); ++k) guide->dealGuideDone();
    ASSERT_EQ(guide->getCurGuideConfig(), nullptr);
    EXPECT_EQ(ufo->beenHit(20, battle::HIT_PLAIN), 20);
    EXPECT_EQ(ufo->getHp(), 130);
}

// The HUD takes the goods on event 33 with code 0 and gives them back on event 5 (the
// battle's end). A second theft and a second return change nothing more, a save written
// mid-theft loads with the goods back, and after the return the guns and tools read back
// from the save files are what they were.
TEST_F(UfoTest, GoodsAfterTheftAndReturnReadBackFromTheSaves) {
    hud.listen();
    WeaponManager* guns = WeaponManager::GetSingleton();
    ToolManager* tools = ToolManager::GetSingleton();
    guns->addWeapon(2, 1, false, false);
    guns->useGun(2, true);
    std::vector<WeaponData*> used;
    guns->getUseGunList(used);
    ASSERT_FALSE(used.empty());
    for (WeaponData* w : used) guns->addWeaponBullet(w->id, 25);
    std::vector<ToolData*> usedTools;
    tools->getUseToolList(usedTools);
    ASSERT_FALSE(usedTools.empty());
    for (ToolData* t : usedTools) t->num += 4;
    tools->saveData();
    std::map<int, int> ammo, pieces;
    for (const auto& w : guns->getWeaponList()) ammo[w->id] = w->amm + w->clip;
    for (const auto& t : tools->getToolList()) pieces[t->id] = t->num;

    UFO* ufo = saucerLevel();
    ASSERT_NE(ufo, nullptr);
    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoGoods) == 1; }, 900));
    step();
    ASSERT_TRUE(PveManager::GetSingleton()->isGoodsTaken());
    for (WeaponData* w : used) EXPECT_EQ(w->id == 1 ? ammo[w->id] : 0, w->amm + w->clip) << "gun " << w->id;
    for (ToolData* t : usedTools) EXPECT_EQ(t->num, 0) << "tool " << t->id;
    {
        // Quitting now: the files as they stand load with the goods given back.
        WeaponManager gunsOnDisk;
        gunsOnDisk.Init();
        ToolManager toolsOnDisk;
        toolsOnDisk.Init();
        for (WeaponData* w : used) EXPECT_EQ(gunsOnDisk.getWeaponData(w->id)->amm, ammo[w->id]) << w->id;
        EXPECT_EQ(gunsOnDisk.getWeaponData(2)->amm, ammo[2]);
        for (ToolData* t : usedTools) EXPECT_EQ(toolsOnDisk.getToolData(t->id)->num, pieces[t->id]) << t->id;
    }

    // A second visit takes again: nothing is lost.
    ufo->startMove(UFO::ACTION_STEAL);
    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoGoods) == 2; }, 900));
    ufo->startMove(UFO::ACTION_HOME);
    ASSERT_TRUE(stepUntil([&] { return log.count(GameEvent::UfoGoods) == 3; }, 1800));
    step();
    EXPECT_TRUE(PveManager::GetSingleton()->isGoodsTaken());  // code 2 only flies icons

    for (int k = 0; k < 2; ++k) events()->PushEvent(GameEvent::BattleOver);
    step(2);
    EXPECT_FALSE(PveManager::GetSingleton()->isGoodsTaken());
    WeaponManager gunsOnDisk;
    gunsOnDisk.Init();
    ToolManager toolsOnDisk;
    toolsOnDisk.Init();
    for (const auto& [id, n] : ammo) {
        if (id == 1) continue;  // unlimited: never taken, and its clip is not saved
        WeaponData* w = gunsOnDisk.getWeaponData(id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->amm, n) << "gun " << id;
        EXPECT_EQ(w->realAmm, 0) << "gun " << id;
    }
    for (const auto& [id, n] : pieces) {
        ToolData* t = toolsOnDisk.getToolData(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->num, n) << "tool " << id;
        EXPECT_EQ(t->realNum, 0) << "tool " << id;
    }
}

// The saucer's destructor leaves no handler and logs its banner.
TEST_F(UfoTest, ReleasedSaucerLeavesNoHandler) {
    UFO* ufo = UFO::create(4000, 1);
    ASSERT_NE(ufo, nullptr);
    ufo->release();
    EXPECT_EQ(logCount("---------------------~UFO"), 1);
    EXPECT_EQ(UFO::create(987654, 1), nullptr);
}

}  // namespace battletest
