#include "prog_fixture.h"

namespace {

using WeaponFile = ProgressionTest;

TEST_F(WeaponFile, FirstStartCreatesTheDefaultGuns) {
    startAll();
    const WeaponManager::WeaponList& list = weapons()->getWeaponList();
    ASSERT_EQ(list.size(), 2u);  // default_weapon 1_1|3_2
    EXPECT_EQ(list[0]->id, 1);
    EXPECT_EQ(list[0]->level, 1);
    EXPECT_TRUE(list[0]->isUse);
    EXPECT_EQ(list[1]->id, 3);
    EXPECT_EQ(list[1]->level, 2);
    EXPECT_EQ(list[1]->amm, 20);  // "first_amm"
    EXPECT_EQ(list[1]->clip, 0);
    EXPECT_TRUE(list[1]->isUse);
    EXPECT_FALSE(list[1]->isNewUnlock);
    EXPECT_FALSE(list[1]->flag);
    ASSERT_NE(list[1]->bulletRow, nullptr);
    EXPECT_EQ(readDict(weaponFile()).size(), 1u);
    EXPECT_EQ(readDict(weaponFile())["weapons"],
              "[{\"amm\":0,\"id\":1,\"isNewUnlock\":0,\"isuse\":1,\"level\":1,\"realAmm\":0},"
              "{\"amm\":20,\"id\":3,\"isNewUnlock\":0,\"isuse\":1,\"level\":2,\"realAmm\":0}]\n");
}

TEST_F(WeaponFile, StockAndClipAreSavedTogetherAndTheStashIsGivenBack) {
    writeFile(weaponFile(),
              {{"weapons",
                "[{\"id\":2,\"level\":2,\"amm\":45,\"realAmm\":0,\"isuse\":1,\"isNewUnlock\":1},"
                "{\"id\":3,\"level\":1,\"amm\":0,\"realAmm\":30,\"isuse\":1},"
                "{\"id\":4,\"level\":1,\"amm\":9},"  // its bullet row is missing
                "{\"id\":77,\"level\":1,\"amm\":9}]\n"}});
    startAll();
    ASSERT_EQ(weapons()->getWeaponList().size(), 2u);
    WeaponData* rifle = weapons()->getWeaponData(2);
    EXPECT_EQ(rifle->amm, 45);
    EXPECT_EQ(rifle->clip, 0);
    EXPECT_TRUE(rifle->isNewUnlock);
    WeaponData* shotgun = weapons()->getWeaponData(3);
    EXPECT_EQ(shotgun->amm, 30);
    EXPECT_EQ(shotgun->realAmm, 0);

    rifle->amm = 40;
    rifle->clip = 5;
    weapons()->saveData();
    WeaponManager again;
    again.Init();
    EXPECT_EQ(again.getWeaponData(2)->amm, 45);
    EXPECT_EQ(again.getWeaponData(2)->clip, 0);
    EXPECT_EQ(again.getWeaponData(4), nullptr);
}

TEST_F(WeaponFile, AnEmptyListIsNullAndLoadsWithoutDefaults) {
    writeFile(weaponFile(), {{"weapons", "null\n"}});
    startAll();
    EXPECT_TRUE(weapons()->getWeaponList().empty());
    EXPECT_FALSE(weapons()->checkWeapon());
    weapons()->saveData();
    EXPECT_EQ(readDict(weaponFile())["weapons"], "null\n");
    int id = 0, rounds = 7;
    EXPECT_EQ(weapons()->lotteryOneWeapon(id, rounds), nullptr);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(rounds, 0);
}

TEST_F(WeaponFile, AFileWithoutWeaponsGetsTheDefaults) {
    writeFile(weaponFile(), {{"other", "1"}});
    startAll();
    EXPECT_EQ(weapons()->getWeaponList().size(), 2u);
}

TEST_F(WeaponFile, ADamagedFileFallsBackToItsBackup) {
    startAll();
    weapons()->useGun(3, false);  // the backup holds the defaults, the file this change
    flushSaves();                 // (on disk before the next save replaces it)
    weapons()->useGun(1, false);
    flushSaves();
    TempDir::write(weaponFile(), engine::plist::toXml({{"weapons", "{\"id\":2}"}}));  // not a list
    WeaponManager again;
    again.Init();
    ASSERT_EQ(again.getWeaponList().size(), 2u);
    EXPECT_TRUE(again.getWeaponData(1)->isUse);
    EXPECT_FALSE(again.getWeaponData(3)->isUse);
    EXPECT_EQ(TempDir::listStartingWith(dir.path() + "data", "data_weapon_0.dat.corrupt-").size(), 1u);
    // Put back in place at once: a restart with no save in between finds the same guns.
    WeaponManager restarted;
    restarted.Init();
    ASSERT_NE(restarted.getWeaponData(3), nullptr);
    EXPECT_FALSE(restarted.getWeaponData(3)->isUse);
}

class Guns : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        startAll();
        recorder.listen();
    }
    void setCurrency(int coins, int gold) {
        player()->setProp(1, coins);
        player()->setProp(2, gold);
    }
    static TableRow* gun(int id) { return config()->weaponTable.FindRowById(id); }
};

struct GunOp {
    const char* name;
    int coins, gold, result, coinsAfter, goldAfter;
};

TEST_F(Guns, UpgradeResultCodes) {
    // shotgun 3: upgrade_cost 100 in gold, max_level 5; owned at level 2.
    // rifle 2: upgrade_cost 200|2_25.45 in coins (250.9 at level 3, paid as 250), max_level 3.
    weapons()->addWeapon(2, 3, false, false);
    weapons()->getWeaponData(2)->level = 2;
    const struct {
        GunOp op;
        int id, levelAfter;
    } cases[] = {
        {{"not_owned", 5000, 500, -1, 5000, 500}, 5, 0}, {{"short_of_gold", 5000, 99, -2, 5000, 99}, 3, 2},
        {{"done_in_gold", 0, 100, 0, 0, 0}, 3, 3},       {{"rifle_level_2", 225, 0, 0, 0, 0}, 2, 3},
        {{"rifle_at_max", 250, 0, 1, 250, 0}, 2, 3},     {{"rifle_at_max_short", 249, 0, -2, 249, 0}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        setCurrency(c.op.coins, c.op.gold);
        EXPECT_EQ(weapons()->upgradeGun(c.id), c.op.result);
        EXPECT_EQ(player()->getProp(1), c.op.coinsAfter);
        EXPECT_EQ(player()->getProp(2), c.op.goldAfter);
        if (WeaponData* w = weapons()->getWeaponData(c.id)) {
            EXPECT_EQ(w->level, c.levelAfter);
        }
    }
    // A pistol whose upgrade costs nothing at its level is invalid, not free.
    weapons()->addWeapon(5, 1, false, false);
    setCurrency(100, 100);
    EXPECT_EQ(weapons()->upgradeGun(5), -1);
    // Above the max level (a table changed after saving): set back, nothing paid.
    weapons()->getWeaponData(3)->level = 9;
    EXPECT_EQ(weapons()->upgradeGun(3), 1);
    EXPECT_EQ(weapons()->getWeaponData(3)->level, 5);
    EXPECT_EQ(player()->getProp(2), 100);
}

TEST_F(Guns, UnlockResultCodes) {
    const struct {
        GunOp op;
        int id;
        bool ownedAfter;
    } cases[] = {
        {{"no_row", 5000, 500, -1, 5000, 500}, 0, false},
        {{"already_owned", 5000, 500, -1, 5000, 500}, 3, true},
        {{"bullet_row_missing", 5000, 500, -1, 5000, 500}, 4, false},
        {{"free_is_invalid", 5000, 500, -1, 5000, 500}, 5, false},
        {{"short_of_coins", 999, 500, -2, 999, 500}, 2, false},
        {{"done", 1000, 500, 0, 0, 500}, 2, true},
        {{"done_again_is_refused", 5000, 500, -1, 5000, 500}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        setCurrency(c.op.coins, c.op.gold);
        EXPECT_EQ(weapons()->unlockGun(c.id ? gun(c.id) : nullptr), c.op.result);
        EXPECT_EQ(player()->getProp(1), c.op.coinsAfter);
        EXPECT_EQ(player()->getProp(2), c.op.goldAfter);
        if (c.id) {
            EXPECT_EQ(weapons()->getWeaponData(c.id) != nullptr, c.ownedAfter);
        }
    }
    WeaponData* rifle = weapons()->getWeaponData(2);
    EXPECT_EQ(rifle->level, 1);
    EXPECT_EQ(rifle->amm, 60);
    EXPECT_FALSE(rifle->isUse);
    EXPECT_FALSE(rifle->isNewUnlock);
    WeaponManager again;
    again.Init();
    EXPECT_NE(again.getWeaponData(2), nullptr);
}

TEST_F(Guns, BuyBulletResultCodes) {
    // shotgun 3: buy_bullet 5_10 in gold, amm_max 50, stock 20. Pistol 1: no pack.
    const struct {
        GunOp op;
        int id, stock, clip, stockAfter;
    } cases[] = {
        {{"not_owned", 0, 100, -1, 0, 100}, 2, 0, 0, 0},
        {{"no_pack", 0, 100, -1, 0, 100}, 1, 0, 0, 0},
        {{"short_of_gold", 0, 4, -2, 0, 4}, 3, 20, 0, 20},
        {{"done", 0, 5, 0, 0, 0}, 3, 20, 0, 30},
        {{"rounds_above_the_cap_are_lost", 0, 5, 0, 0, 0}, 3, 40, 5, 45},
        {{"full_is_refused", 0, 5, -1, 0, 5}, 3, 45, 5, 45},
        {{"over_full_is_refused", 0, 5, -1, 0, 5}, 3, 60, 0, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.name);
        setCurrency(c.op.coins, c.op.gold);
        WeaponData* w = weapons()->getWeaponData(c.id);
        if (w) {
            w->amm = c.stock;
            w->clip = c.clip;
        }
        recorder.take();
        EXPECT_EQ(weapons()->buyBullet(c.id), c.op.result);
        EXPECT_EQ(player()->getProp(2), c.op.goldAfter);
        if (w) {
            EXPECT_EQ(w->amm, c.stockAfter);
        }
        bool delivered = c.op.result == 0;
        int events = 0;
        for (const auto& s : recorder.take()) events += s.id == 28 ? 1 : 0;
        EXPECT_EQ(events, delivered ? 1 : 0);
    }
}

TEST_F(Guns, AmmunitionRewardsAndRefills) {
    weapons()->addWeapon(2, 1, true, true);  // amm_max 100 at level 1
    WeaponData* rifle = weapons()->getWeaponData(2);
    rifle->amm = 90;
    rifle->clip = 8;
    weapons()->addWeaponBullet(2, 10);
    EXPECT_EQ(rifle->amm, 92);
    weapons()->fillWeaponBullet(rifle);
    EXPECT_EQ(rifle->amm, 100);
    EXPECT_EQ(rifle->clip, 8);
    weapons()->fillWeaponBullet(nullptr);
    weapons()->addWeaponBullet(99, 10);  // not owned: nothing
    rifle->level = 3;                    // amm_max 140
    weapons()->addWeaponBullet(2, 5);
    EXPECT_EQ(rifle->amm, 105);
    EXPECT_EQ(section(weaponFile(), "weapons")[2]["amm"].asInt(), 113);
}

// A clip larger than the maximum (a gun whose "amm_max" was lowered, a clip column above it)
// or rounds taken away leave an empty stock, never a negative one.
TEST_F(Guns, AmmunitionNeverGoesBelowZero) {
    WeaponData* shotgun = weapons()->getWeaponData(3);  // amm_max 50
    ASSERT_NE(shotgun, nullptr);
    const struct {
        int amm, clip, rounds, ammAfter;
    } cases[] = {
        {10, 60, 5, 0},     // clip above the maximum
        {0, 50, 1, 0},      // clip at the maximum
        {10, 49, 5, 1},     // room for one
        {10, 0, -1000, 0},  // rounds taken away
        {10, 0, -4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.amm) + "+" + std::to_string(c.rounds) + " clip " +
                     std::to_string(c.clip));
        shotgun->amm = c.amm;
        shotgun->clip = c.clip;
        weapons()->addWeaponBullet(3, c.rounds);
        EXPECT_EQ(shotgun->amm, c.ammAfter);
        EXPECT_EQ(shotgun->clip, c.clip);
    }
    shotgun->clip = 0;
    weapons()->saveData();
    EXPECT_EQ(section(weaponFile(), "weapons")[1]["amm"].asInt(), 6);
}

TEST_F(Guns, EquippingListsAndNewFlags) {
    weapons()->addWeapon(2, 1, true, true);
    EXPECT_TRUE(weapons()->haveWeaponIsNew());
    weapons()->haveShowWeapons();
    EXPECT_FALSE(weapons()->haveWeaponIsNew());
    EXPECT_TRUE(section(weaponFile(), "weapons")[2]["isNewUnlock"].asInt() == 1);  // waits for the next save

    weapons()->useGun(2, true);
    WeaponData other;
    std::vector<WeaponData*> list = {&other};
    weapons()->getUseGunList(list);  // appends; the pistol has no limit and is left out
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &other);
    EXPECT_EQ(list[1]->id, 3);
    EXPECT_EQ(list[2]->id, 2);
    weapons()->useGun(1, false);
    weapons()->useGun(3, false);
    weapons()->useGun(2, false);
    EXPECT_FALSE(weapons()->checkWeapon());
    EXPECT_EQ(section(weaponFile(), "weapons")[0]["isuse"].asInt(), 0);
}

TEST_F(Guns, TheSaucerStash) {
    weapons()->addWeapon(2, 1, false, false);  // not equipped
    WeaponData* pistol = weapons()->getWeaponData(1);
    WeaponData* shotgun = weapons()->getWeaponData(3);
    WeaponData* rifle = weapons()->getWeaponData(2);
    pistol->amm = 4;
    shotgun->amm = 12;
    shotgun->clip = 3;
    weapons()->removeAllBullet();
    EXPECT_EQ(pistol->amm, 4);
    EXPECT_EQ(shotgun->amm, 0);
    EXPECT_EQ(shotgun->clip, 0);
    EXPECT_EQ(shotgun->realAmm, 15);
    EXPECT_EQ(rifle->amm, 60);
    EXPECT_EQ(rifle->realAmm, 0);
    // A file written now gives the stash back on the next start.
    WeaponManager again;
    again.Init();
    EXPECT_EQ(again.getWeaponData(3)->amm, 15);
    EXPECT_EQ(again.getWeaponData(3)->realAmm, 0);

    shotgun->amm = 2;  // picked up during the battle: replaced by the stash
    weapons()->addAllBullet();
    EXPECT_EQ(shotgun->amm, 15);
    EXPECT_EQ(shotgun->realAmm, 0);
    EXPECT_EQ(rifle->amm, 60);
}

TEST_F(Guns, RandomPicksWithAScriptedSource) {
    weapons()->addWeapon(2, 1, false, false);  // owned, not equipped
    // Drops: the equipped guns with limited ammunition, [3]. Boxes: every such gun, [3, 2].
    struct Case {
        int draw;  // what the random source gives
        int drop, box;
    };
    for (const Case& c : {Case{0, 3, 3}, Case{1, 3, 2}, Case{2, 3, 2}, Case{3, 3, 3}, Case{5, 3, 2}}) {
        SCOPED_TRACE(c.draw);
        scriptRandom({c.draw});
        EXPECT_EQ(weapons()->getDropGunRandomId(), c.drop);
        EXPECT_EQ(weapons()->getBoxGunRandomId(), c.box);
    }
    // Random(0, 2) over the box candidates: a draw of 2 counts as 1, so the last comes twice as often.
    int counts[2] = {0, 0};
    for (int draw = 0; draw < 3; ++draw) {
        scriptRandom({draw});
        counts[weapons()->getBoxGunRandomId() == 3 ? 0 : 1]++;
    }
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);

    // The slot-machine pick: the draw modulo the number of guns, then the stock range.
    scriptRandom({4, 7});  // index 4 % 3 = 1: the shotgun; Random(5, 5) = 5
    int id = 0, rounds = 0;
    EXPECT_EQ(weapons()->lotteryOneWeapon(id, rounds), weapons()->getWeaponData(3));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(rounds, 5);
    scriptRandom({2, 7});  // the rifle; Random(10, 20) = 10 + 7 % 11
    weapons()->lotteryOneWeapon(id, rounds);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(rounds, 17);

    // No candidates: nothing.
    weapons()->useGun(3, false);
    EXPECT_EQ(weapons()->getDropGunRandomId(), -1);
}

}  // namespace
