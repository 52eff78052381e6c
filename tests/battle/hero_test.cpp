// The hero on the headless runner: touches fire the current gun after its attack wait,
// holding refires, empty and partial clips reload, guns change, health is reported.
#include "hero_fixture.h"

#include "progression/player_manager.h"
#include "progression/pve_manager.h"

namespace battletest {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::Vec2 muzzleOf(TableRow* gunRow, const engine::Vec2& heroPos) {
    engine::Vec2 offset;
    CellParser::readStringData(gunRow->Get("bulletpos").str(), offset, 1.0f);
    return heroPos + offset;
}

}  // namespace

TEST_F(HeroTest, TheFirstShotLeavesTheMuzzleAfterTheAttackWait) {
    startBattle();
    ASSERT_NE(hero(), nullptr);
    ASSERT_NE(gun(), nullptr);
    EXPECT_EQ(record()->id, 1);  // the default pistol: 8 rounds at level 1, "atk_wait" 0.1
    EXPECT_EQ(record()->clip, 8);
    EXPECT_EQ(hero()->getPos(), layer()->getRolePos());
    seen.ammo = 0;

    ASSERT_TRUE(runner->touchDown({900, 400}));
    EXPECT_TRUE(hero()->isAttacking());
    int frames = framesUntil([] { return !bullets().empty(); });
    ASSERT_GE(frames, 0);
    // 0.1 s of attack wait: the shot is due on the sixth frame after the touch's own.
    EXPECT_GE((frames + 1) * kFrame, 0.1f - 1e-4f);
    EXPECT_LE(frames * kFrame, 0.1f + kFrame);
    EXPECT_EQ(record()->clip, 7);
    EXPECT_GE(seen.ammo, 1);
    battle::Bullet* shot = bullets().front();
    EXPECT_EQ(shot->getOwner(), battle::OWNER_ROLE);
    EXPECT_EQ(shot->getStartPos(), muzzleOf(weaponRow(1), hero()->getPos()));
    EXPECT_EQ(shot->getTargetPos(), engine::Vec2(900, 400));  // no spread for the pistol
    EXPECT_EQ(shot->getAttack(), 20);                          // "attack" 20|9_4 at level 1
    runner->touchUp({900, 400});
}

TEST_F(HeroTest, AnAttackSpeedOfZeroLeavesNoAttackWaitInsteadOfDividingByIt) {
    weaponRow(1)->Get("atk_speed") = TableCell("0");
    startBattle();
    ASSERT_TRUE(runner->touchDown({900, 400}));  // the wait of 0 ends in the touch's own frame
    EXPECT_EQ(record()->clip, 7);
    runner->touchUp({900, 400});
}

TEST_F(HeroTest, TouchesAtTheHeroOrUpToTwentyInFrontOfItNeverFire) {
    startBattle();
    float x = hero()->getPos().x;
    struct Case {
        float dx;
        bool fires;
    };
    for (Case c : {Case{-100, false}, Case{0, false}, Case{20, false}, Case{21, true}}) {
        SCOPED_TRACE(c.dx);
        hero()->stopWeapon();
        int clip = record()->clip;
        ASSERT_TRUE(runner->touchDown({x + c.dx, 400}));
        runner->touchUp({x + c.dx, 400});
        step(30);
        EXPECT_EQ(record()->clip, c.fires ? clip - 1 : clip);
        step(40);  // the attack animation ends
    }
}

TEST_F(HeroTest, HoldingRefiresEachTimeTheAttackCompletesAndATouchDuringTheWaitIsIgnored) {
    startBattle();
    // A second touch during the attack wait does not start a second shot.
    ASSERT_TRUE(runner->touchDown({900, 400}));
    runner->touchUp({900, 400});
    ASSERT_TRUE(runner->touchDown({900, 380}));
    step(8);
    EXPECT_EQ(record()->clip, 7);
    // Held down: "atk1" lasts 0.5 s, each completion fires again 0.1 s later, always at the
    // latest touch position.
    runner->touchMove({950, 300});
    int frames = framesUntil([] { return record()->clip == 6; }, 60);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(bullets().back()->getTargetPos(), engine::Vec2(950, 300));
    frames = framesUntil([] { return record()->clip == 5; }, 60);
    ASSERT_GE(frames, 0);
    EXPECT_NEAR((frames + 1) * kFrame, 0.5f, 2 * kFrame);  // one attack animation
    // Lifted: the attack in progress ends and nothing follows.
    runner->touchUp({950, 300});
    step(90);
    EXPECT_EQ(record()->clip, 5);
    EXPECT_FALSE(hero()->isAttacking());
}

TEST_F(HeroTest, AnEmptyClipPlaysTheEmptySoundOnceAndReloadsOnTheNextIdleTick) {
    startBattle();
    record()->clip = 0;
    int empty = effectPlays("sounds/empty_clip.wav");
    ASSERT_TRUE(runner->touchDown({900, 400}));
    runner->touchUp({900, 400});
    EXPECT_EQ(effectPlays("sounds/empty_clip.wav"), empty + 1);
    EXPECT_FALSE(hero()->isAttacking());
    EXPECT_TRUE(hero()->isLoading());  // the idle tick of the touch's own frame
    EXPECT_EQ(hero()->getArmature()->getAnimation()->getCurrentMovementID(), "load1");
    // One reload cycle ("load1", 0.75 s) fills the pistol's whole clip ("loaded_num" 0).
    int frames = framesUntil([] { return !hero()->isLoading(); }, 120);
    ASSERT_GE(frames, 0);
    EXPECT_NEAR(frames * kFrame, 0.75f, 3 * kFrame);
    EXPECT_EQ(record()->clip, 8);
    EXPECT_EQ(record()->amm, 0);  // unlimited: the stock is never touched
    EXPECT_EQ(hero()->getAniIndex(), battle::ANI_IDLE);
    EXPECT_EQ(effectPlays("sounds/empty_clip.wav"), empty + 1);
}

TEST_F(HeroTest, APartialClipReloadsLoadWaitSecondsAfterTheLastAttackEnded) {
    equipOnly(3);  // the rifle: clip 5, "load_wait" 1, "load_wait_continue" 0.5, stock 40
    startBattle();
    ASSERT_EQ(record()->id, 3);
    EXPECT_EQ(record()->clip, 5);
    EXPECT_EQ(record()->amm, 35);
    ASSERT_TRUE(runner->touchDown({900, 400}));
    runner->touchUp({900, 400});
    int atkEnd = framesUntil([] { return !hero()->isAttacking(); }, 60);
    ASSERT_GE(atkEnd, 0);
    EXPECT_EQ(record()->clip, 4);
    int frames = framesUntil([] { return hero()->isLoading(); }, 120);
    ASSERT_GE(frames, 0);
    EXPECT_NEAR(frames * kFrame, 1.0f, 2 * kFrame);
    // The rifle's reload starts at its "load_index" frame 4.
    EXPECT_GE(hero()->getArmature()->getAnimation()->getCurrentFrameIndex(), 4);
    // One cycle loads the missing round from the stock and stops.
    ASSERT_GE(framesUntil([] { return !hero()->isLoading(); }, 120), 0);
    EXPECT_EQ(record()->clip, 5);
    EXPECT_EQ(record()->amm, 34);
}

TEST_F(HeroTest, ATouchDuringAReloadStopsItAndFires) {
    equipOnly(2);  // the shotgun loads one round per cycle
    startBattle();
    record()->clip = 1;
    hero()->setWeapon(gun());  // same gun: nothing changes
    step();                    // the partial clip reloads at once (reload wait -10 after a gun change)
    ASSERT_TRUE(hero()->isLoading());
    int stock = record()->amm;
    ASSERT_TRUE(runner->touchDown({900, 400}));
    EXPECT_TRUE(hero()->isAttacking());
    runner->touchUp({900, 400});
    step(12);
    EXPECT_EQ(record()->clip, 0);  // the round in the clip left, the reload did not finish
    EXPECT_EQ(record()->amm, stock);
    EXPECT_EQ(bulletsOf(2), 3);  // one pull, three pellets
}

TEST_F(HeroTest, AReloadCycleDoneWithATouchDownFiresAtTheTouch) {
    equipOnly(2);
    startBattle();
    record()->clip = 0;
    step();
    ASSERT_TRUE(hero()->isLoading());
    // The finger goes down on an empty clip: only the empty sound; the reload goes on.
    ASSERT_TRUE(runner->touchDown({900, 400}));
    EXPECT_TRUE(hero()->isLoading());
    ASSERT_GE(framesUntil([] { return hero()->isAttacking(); }, 120), 0);
    EXPECT_EQ(record()->clip, 1);  // one cycle loaded one round, then the touch fired
    step(10);
    EXPECT_EQ(record()->clip, 0);
    runner->touchUp({900, 400});
}

TEST_F(HeroTest, GunsAreBuiltOncePerRecordAndAGunChangeReloadsAtTheFirstIdleTick) {
    weapons()->addWeapon(3, 1, false, false);
    weapons()->useGun(3, true);
    startBattle();
    ASSERT_EQ(hero()->getWeapons().size(), 2u);
    hero()->setWeapons();
    hero()->setWeapons();
    EXPECT_EQ(hero()->getWeapons().size(), 2u);
    EXPECT_EQ(record()->id, 1);
    EXPECT_TRUE(gun()->isUse());

    WeaponData* rifle = weapons()->getWeaponData(3);
    rifle->clip = 2;
    hero()->setWeapon(rifle);
    EXPECT_EQ(record(), rifle);
    EXPECT_FALSE(hero()->getWeapons().at(0)->isUse());
    EXPECT_TRUE(gun()->isUse());
    EXPECT_EQ(hero()->getArmature()->getAnimation()->getCurrentMovementID(), "idle3");
    step();
    EXPECT_TRUE(hero()->isLoading());
    EXPECT_EQ(hero()->getArmature()->getAnimation()->getCurrentMovementID(), "load3");
}

TEST_F(HeroTest, ASlotMachineBattleUsesEveryLentGunWhateverItsFlag) {
    auto lent = std::make_unique<WeaponData>();
    lent->id = 5;
    lent->level = 1;
    lent->amm = 30;
    lent->isUse = false;
    lent->weaponRow = weaponRow(5);
    lent->bulletRow = bulletRow(5);
    WeaponData* lentGun = lent.get();
    PveManager::GetSingleton()->getLotteryWeapons().push_back(std::move(lent));
    startBattle(31);  // a level of "isboss" -1
    ASSERT_TRUE(mgr()->isRandBattle());
    ASSERT_EQ(hero()->getWeapons().size(), 1u);
    EXPECT_EQ(record(), lentGun);
    EXPECT_EQ(lentGun->clip, 10);
    EXPECT_EQ(lentGun->amm, 20);
}

TEST_F(HeroTest, HealthIsReportedAfterEveryHitAndARevive) {
    startBattle();
    int max = static_cast<int>(hero()->getMaxHp());
    ASSERT_GT(max, 0);
    EXPECT_EQ(max, 315 + static_cast<int>(player()->getRoleProp(1)));
    seen.health.clear();
    EXPECT_EQ(hero()->beenHit(max / 4, battle::HIT_PLAIN), max / 4);
    EXPECT_EQ(hero()->beenHit(-max, battle::HIT_PLAIN), -max);  // heals, up to the maximum
    EXPECT_EQ(hero()->getHp(), max);
    EXPECT_EQ(hero()->beenHit(max * 2, battle::HIT_PLAIN), max);
    EXPECT_TRUE(hero()->isDead());
    EXPECT_EQ(hero()->beenHit(10, battle::HIT_PLAIN), 0);
    hero()->reborn();
    EXPECT_EQ(hero()->getHp(), max);
    step();
    int quarter = static_cast<int>(static_cast<float>(max - max / 4) / max * 100.0f);
    EXPECT_EQ(seen.health, (std::vector<int>{quarter, 100, 0, 0, 100}));
}

TEST_F(HeroTest, ADeadHeroNeitherFiresNorReloads) {
    startBattle();
    hero()->beenHit(100000, battle::HIT_PLAIN);
    record()->clip = 3;
    ASSERT_TRUE(runner->touchDown({900, 400}));
    runner->touchUp({900, 400});
    step(30);
    EXPECT_EQ(record()->clip, 3);
    EXPECT_FALSE(hero()->isLoading());
}

TEST_F(HeroTest, WithoutAHeroTheLayerFiresNothingAndTheGunStillKnowsItsMuzzle) {
    startBattle();
    // The gun's set-up asks for the hero; a battle without one uses the hero's place.
    WeaponData* pistol = weapons()->getWeaponData(1);
    layer()->finish();
    ASSERT_EQ(mgr()->getRole(), nullptr);
    pistol->clip = 0;
    battle::ShotGun* spare = battle::ShotGun::create(pistol);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(pistol->clip, 8);
    spare->fire({900, 400}, true);
    ASSERT_FALSE(bullets().empty());
    EXPECT_EQ(bullets().back()->getStartPos(), muzzleOf(weaponRow(1), layer()->getRolePos()));
}

}  // namespace battletest
