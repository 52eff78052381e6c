#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "engine/base/ref.h"
#include "save_mark.h"
#include "shop_result.h"

class TableRow;

// One owned gun: a weapon.txt row. `amm` is the stock the gun can still load, `clip` the
// rounds loaded in it; `realAmm` holds the stock while the flying saucer has the goods.
struct WeaponData {
    int32_t id = 0;
    int32_t level = 0;
    int32_t amm = 0;
    int32_t clip = 0;
    int32_t realAmm = 0;
    bool isUse = false;
    bool flag = false;  // granted by a reward during this run; cleared by the battle-over banner
    bool isNewUnlock = false;
    TableRow* weaponRow = nullptr;  // not owned
    TableRow* bulletRow = nullptr;  // the bullet.txt row of the gun's "bulletid"; not owned
};

// The guns the player owns, kept in the gun file ("data/data_weapon_0.dat").
// Result codes (ShopResult): 0 done, -1 invalid, -2 not enough currency, 1 already at the highest
// level.
class WeaponManager : public Singleton<WeaponManager>, public engine::Ref {
public:
    using WeaponList = std::vector<std::unique_ptr<WeaponData>>;

    WeaponManager();
    virtual ~WeaponManager();

    bool Init();
    void setDefaultData();
    void readData(const std::string& text);
    std::string writeData() const;
    void saveData();
    // The ten-second autosave: saves only when something saved changed since the last save
    // (or the file no longer holds it).
    void autosave();
    void clearData();
    std::string savePath(bool forReading) const;

    WeaponData* getWeaponData(int id) const;
    const WeaponList& getWeaponList() const { return weaponList; }
    void addWeapon(int id, int level, bool flag, bool isNewUnlock);
    ShopResult upgradeGun(int id);
    ShopResult unlockGun(TableRow* row);
    ShopResult buyBullet(int id);
    void fillWeaponBullet(WeaponData* weapon);
    void addWeaponBullet(int id, int rounds);
    void useGun(int id, bool on);
    bool checkWeapon() const;
    // Appends (without clearing) every equipped gun with limited ammunition.
    void getUseGunList(std::vector<WeaponData*>& list) const;
    bool haveWeaponIsNew() const;
    void haveShowWeapons();

    // The flying saucer's stash.
    void removeAllBullet();
    void addAllBullet();

    // A random owned gun and a random stock for it (its "lottery_bullet" range); null, with
    // id -1 and rounds 0, when no gun is owned.
    WeaponData* lotteryOneWeapon(int& id, int& rounds);
    // A random equipped (drops) or owned (boxes) gun with limited ammunition; -1 when none.
    int getDropGunRandomId() const;
    int getBoxGunRandomId() const;

    // The most ammunition (stock plus clip) the gun holds at its level.
    // Description texts (item_descriptions.cpp): what the gun does at its level (also for a gun not
    // owned, at level 1); what its latest level added ("" when not owned).
    std::string getWeaponAtkDes(int id);
    std::string getWeaponUpgradeDes(int id);

    static int maxAmmunition(const WeaponData& weapon);

private:
    // The print of everything the file holds (SaveMark).
    SaveMark::Print savedPrint() const;

    WeaponList weaponList;
    // Saved entries whose table row is missing (a replaced table that lacks it): kept in the
    // file as they were (their place in the list, compact JSON), not offered in play, back in
    // play when the row is.
    std::vector<std::pair<unsigned, std::string>> keptGuns;
    bool initialized = false;  // Init has run: saves may write the file
    SaveMark mark;             // the last save handed over
};
