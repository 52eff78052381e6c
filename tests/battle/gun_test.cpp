// The gun over its gun record: loading from the stock, trigger pulls, bursts and the clip
// going back to the stock when the gun is freed.
#include "hero_fixture.h"

namespace battletest {

namespace {

// Reads the gun's timing between shots.
struct GunProbe : battle::ShotGun {
    double wait() const { return fireWait; }
    int counter() const { return shotCounter; }
};

class GunTest : public HeroTest {
protected:
    // A gun record over a made-up weapon row (and the pistol's bullet row).
    WeaponData* makeRecord(const std::vector<std::pair<std::string, std::string>>& cells, int stock = 0,
                           int level = 1) {
        auto record = std::make_unique<WeaponData>();
        record->id = 90;
        record->level = level;
        record->amm = stock;
        record->weaponRow = rows.row(cells);
        record->bulletRow = bulletRow(1);
        records.push_back(std::move(record));
        return records.back().get();
    }

    // A gun that the test keeps alive until it releases it.
    template <class T = battle::ShotGun>
    T* makeGun(WeaponData* record) {
        T* gun = engine::createObject<T>(record);
        if (gun != nullptr) gun->retain();
        return gun;
    }

    MadeRows rows;
    std::vector<std::unique_ptr<WeaponData>> records;
};

// The number of the bullet fired this frame: it is one step from where it left.
int newestIndex() {
    for (battle::Bullet* b : battle::BulletFactory::GetSingleton()->getBullets()) {
        float speed = b->getConfig()->Get("speed").toFloat();
        if (b->isUsing() && !b->isExploded() && b->getPosition().distance(b->getStartPos()) <= speed + 0.01f)
            return b->getIndex();
    }
    return -1;
}

}  // namespace

TEST_F(GunTest, LoadingTakesFromTheStockUnlessTheGunIsUnlimited) {
    struct Case {
        const char* name;
        int nolimit, loadedNum, stock, clip;
        bool all;
        int needBefore, clipAfter, stockAfter;
        bool more;
    };
    const Case cases[] = {
        {"unlimited, a step of 2", 1, 2, 0, 0, false, 2, 2, 0, true},
        {"unlimited, all at once", 1, 2, 0, 0, true, 2, 5, 0, false},
        {"stock 3 with 5 missing", 0, 5, 3, 0, false, 2, 3, 0, false},
        {"loaded_num 0 loads the whole gap", 0, 0, 10, 0, false, 2, 5, 5, false},
        {"one round of a partial clip", 0, 1, 10, 1, false, 1, 2, 9, true},
        {"the last round of the stock", 0, 2, 1, 1, false, 1, 2, 0, false},
        {"a full clip loads nothing", 0, 1, 10, 5, false, 0, 5, 10, false},
        {"an empty stock loads nothing", 0, 1, 0, 0, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponData* record = makeRecord(
            {{"id", "90"}, {"clip", "5"}, {"nolimit", std::to_string(c.nolimit)},
             {"loaded_num", std::to_string(c.loadedNum)}, {"bulletnum", "1"}, {"continue_cd", "0_0"}});
        battle::ShotGun* gun = makeGun(record);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->getMaxLoadedAmm(), 5);
        record->amm = c.stock;
        record->clip = c.clip;
        EXPECT_EQ(gun->needLoaded(), c.needBefore);
        deliver();
        seen.ammo = 0;
        EXPECT_EQ(gun->loaded(c.all), c.more);
        EXPECT_EQ(record->clip, c.clipAfter);
        EXPECT_EQ(record->amm, c.stockAfter);
        deliver();
        EXPECT_EQ(seen.ammo, 1);  // every load reports the ammunition
        gun->release();
    }
}

TEST_F(GunTest, SetUpFillsTheClipFromTheStockAndAClipBelowOneIsAskedAgain) {
    WeaponData* record = makeRecord({{"clip", "6|9_1"}, {"nolimit", "0"}, {"loaded_num", "1"}}, 4);
    battle::ShotGun* gun = makeGun(record);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(record->clip, 4);  // as far as the stock allows, in one go
    EXPECT_EQ(record->amm, 0);
    EXPECT_FALSE(gun->isMultipleBullet());
    gun->release();

    WeaponData* growing = makeRecord({{"clip", "0|9_3"}, {"nolimit", "1"}});
    battle::ShotGun* second = makeGun(growing);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getMaxLoadedAmm(), 0);
    EXPECT_EQ(second->needLoaded(), 0);
    growing->level = 2;
    EXPECT_EQ(second->getMaxLoadedAmm(), 3);
    EXPECT_EQ(second->needLoaded(), 2);
    second->release();

    // Without its rows a record makes no gun.
    WeaponData* broken = makeRecord({{"clip", "5"}});
    broken->bulletRow = nullptr;
    EXPECT_EQ(battle::ShotGun::create(broken), nullptr);
    EXPECT_EQ(battle::ShotGun::create(nullptr), nullptr);
}

TEST_F(GunTest, BurstGapsFollowTheFrameCountAndTheAttackSpeed) {
    struct Case {
        const char* maxframe;
        const char* atkSpeed;
        std::vector<double> gaps;  // the wait after each of seven pulls
    };
    const Case cases[] = {
        {"5", "1", {0.1, 0.1, 0.1, 0.1, 0.5, 0.1, 0.1}},
        {"3", "2", {0.05, 0.05, 0.25, 0.05, 0.05, 0.25, 0.05}},
        {"1", "1", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"0", "1", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"5", "0", {0, 0, 0, 0, 0, 0, 0}},  // an attack speed of 0 leaves no gap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("maxframe ") + c.maxframe + ", atk_speed " + c.atkSpeed);
        WeaponData* record = makeRecord({{"clip", "30"}, {"nolimit", "1"}, {"continue_cd", "0.5_0.1"},
                                         {"bulletnum", "1"}, {"maxframe", c.maxframe}, {"atk_speed", c.atkSpeed}});
        GunProbe* gun = makeGun<GunProbe>(record);
        ASSERT_NE(gun, nullptr);
        EXPECT_FALSE(gun->isAniLoop());
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            gun->fire({900, 400}, i == 0);
            EXPECT_NEAR(gun->wait(), c.gaps[i], 1e-6) << "after pull " << i + 1;
        }
        EXPECT_EQ(record->clip, 30 - 7);
        gun->release();
    }
}

TEST_F(GunTest, AMultiBulletPullTakesOneRoundAndNumbersItsBullets) {
    WeaponData* record = makeRecord({{"clip", "6"}, {"nolimit", "0"}, {"bulletnum", "3"}, {"maxframe", "1"},
                                     {"continue_cd", "0_0"}, {"fire_sound", "2002"}},
                                    20);
    record->bulletRow = bulletRow(2);  // the pellet, a frame bullet
    GunProbe* gun = makeGun<GunProbe>(record);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->isMultipleBullet());
    EXPECT_EQ(record->clip, 6);
    gun->fire({900, 400}, true);
    EXPECT_EQ(record->clip, 5);
    ASSERT_EQ(bullets().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bullets().at(i)->getIndex(), i + 1);
        EXPECT_EQ(bullets().at(i)->getOwner(), battle::OWNER_ROLE);
    }
    EXPECT_EQ(gun->counter(), 4);
    // The next pull starts its numbers again (the counter passed "maxframe").
    gun->fire({900, 400}, false);
    EXPECT_EQ(record->clip, 4);
    EXPECT_EQ(gun->counter(), 4);
    gun->release();
}

// A row of a million bullets a shot fires the most a shot may have, in the same frame.
TEST_F(GunTest, AShotFiresAtMostItsBound) {
    WeaponData* record = makeRecord({{"clip", "6"}, {"nolimit", "0"}, {"bulletnum", "1000000"}, {"maxframe", "1"},
                                     {"continue_cd", "0_0"}},
                                    20);
    record->bulletRow = bulletRow(2);
    GunProbe* gun = makeGun<GunProbe>(record);
    ASSERT_NE(gun, nullptr);
    gun->fire({900, 400}, true);
    EXPECT_EQ(bullets().size(), static_cast<size_t>(battle::ShotGun::kMaxBulletsPerShot));
    EXPECT_EQ(record->clip, 5);
    gun->release();
}

TEST_F(GunTest, AnEmptyClipFiresNothingAndEndsTheTriggerPull) {
    WeaponData* record = makeRecord({{"clip", "3"}, {"nolimit", "0"}, {"bulletnum", "1"}}, 0);
    battle::ShotGun* gun = makeGun(record);
    ASSERT_NE(gun, nullptr);
    EXPECT_FALSE(gun->canFire());
    gun->setContinuing(true);
    gun->fire({900, 400}, true);
    EXPECT_FALSE(gun->setContinuing(false));
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(record->clip, 0);
    gun->release();
}

TEST_F(GunTest, AFreedGunPutsItsClipBackIntoTheStock) {
    WeaponData* limited = makeRecord({{"clip", "8"}, {"nolimit", "0"}}, 10);
    WeaponData* unlimited = makeRecord({{"clip", "8"}, {"nolimit", "1"}}, 0);
    battle::ShotGun* a = makeGun(limited);
    battle::ShotGun* b = makeGun(unlimited);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    limited->clip = 4;
    limited->amm = 6;
    EXPECT_EQ(unlimited->clip, 8);
    step();  // the creation's autorelease is drained: the test holds the last reference
    a->release();
    b->release();
    EXPECT_EQ(limited->amm, 10);
    EXPECT_EQ(limited->clip, 0);
    // An unlimited gun never took its rounds from the stock, so it gives none back.
    EXPECT_EQ(unlimited->amm, 0);
    EXPECT_EQ(unlimited->clip, 0);
    EXPECT_EQ(logCount("---------------------~ShotGun"), 2);
}

TEST_F(HeroTest, ContinuousFireShootsBurstsWhileTheFingerStaysDown) {
    equipOnly(6);  // the machine gun: "continue_cd" 0.5_0.1, "maxframe" 5, "atk_wait" 0.08
    startBattle();
    ASSERT_EQ(record()->id, 6);
    int clip = record()->clip;
    std::vector<int> shotFrames, shotIndexes;
    ASSERT_TRUE(runner->touchDown({900, 400}));
    for (int frame = 1; frame <= 75; ++frame) {
        step();
        if (record()->clip < clip) {
            shotFrames.push_back(frame);
            if (shotIndexes.size() < 6) shotIndexes.push_back(newestIndex());
            clip = record()->clip;
        }
    }
    // 0.08 s, then four gaps of 0.1 s, a pause of 0.5 s, and the next burst.
    ASSERT_GE(shotFrames.size(), 6u);
    const double expected[] = {0.08, 0.18, 0.28, 0.38, 0.48, 0.98};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(shotFrames[i] / 60.0, expected[i], 2.5 / 60.0) << "shot " << i + 1;
    EXPECT_TRUE(hero()->isAttacking());  // the attack loops while the finger is down
    EXPECT_EQ(shotIndexes, (std::vector<int>{1, 2, 3, 4, 5, 1}));

    // Lifted, then touched again: the burst starts over at shot 1.
    runner->touchUp({900, 400});
    ASSERT_GE(framesUntil([] { return !hero()->isAttacking(); }, 60), 0);
    ASSERT_TRUE(runner->touchDown({900, 400}));
    clip = record()->clip;
    ASSERT_GE(framesUntil([&] { return record()->clip < clip; }, 30), 0);
    EXPECT_EQ(newestIndex(), 1);
    runner->touchUp({900, 400});
}

}  // namespace battletest
