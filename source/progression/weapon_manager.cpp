/*
 * Keeps the list of owned guns in memory and mirrors it to a per-player save section. Init loads
 * that section through readData or, when nothing could be loaded, adds the default guns; until it
 * has run, saveData refuses to write. Grants, shop purchases and ammunition changes look a gun up
 * by id, change its entry and save at once. autosave compares a print of the saved fields with the
 * last accepted save, which catches changes made straight on an entry. Entries whose table rows
 * are missing stay outside the gun list but go back into the file.
 */
#include "weapon_manager.h"

#include <json/json.h>

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/event_ids.h"
#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "item_descriptions.h"
#include "item_grant.h"
#include "item_types.h"
#include "player_manager.h"
#include "prog_common.h"
#include "save_file.h"
#include "save_mark.h"

namespace {

constexpr const char* kWeaponsKey = "weapons";

PlayerManager* player() {
    return Singleton<PlayerManager>::GetSingleton();
}

// The weapon.txt row of gun id and the bullet.txt row of its "bulletid"; false, with both
// null, when either is missing (such a gun is neither added nor read from the file).
bool gunRows(int id, TableRow*& weaponRow, TableRow*& bulletRow) {
    CommonConfig* cfg = prog::config();
    weaponRow = cfg->weaponTable.FindRowById(id);
    bulletRow = weaponRow ? cfg->bulletTable.FindRowById(prog::cellInt(weaponRow, "bulletid")) : nullptr;
    if (bulletRow) return true;
    weaponRow = nullptr;
    return false;
}

// What every saved gun holds, as writeData writes it.
std::string savedGunsCheck(const Json::Value& list) {
    // These are the same six names that GunFields writes. A field renamed or removed there must
    // change here too, or the check looks for a key the save no longer has.
    static const prog::SavedKeys keys = {{"id"},    {"level"}, {"realAmm"}, {"isuse"},
                                         {"isNewUnlock"}, {"amm"}};
    return prog::missingInEntries(list, keys);
}

bool unlimited(const WeaponData& weapon) {
    return prog::cellInt(weapon.weaponRow, "nolimit") >= 1;
}

}  // namespace

WeaponManager::WeaponManager() {
    // Granted guns come in at level 1, marked as rewards and as newly unlocked, and the granted
    // number is not used for them. For ammunition the id is that of the gun, not of a bullet row.
    ItemGrant::keepKinds(this, {ItemType::Gun, ItemType::Ammo}, [this](int type, int id, int num) {
        if (type == ItemType::Gun) {
            addWeapon(id, 1, true, true);
        } else {
            addWeaponBullet(id, num);
        }
    });
}

WeaponManager::~WeaponManager() {
    // The registered callback captures this, so it is dropped before the object it points to goes
    // away.
    ItemGrant::dropKinds(this);
    clearData();
}

bool WeaponManager::Init() {
    setDefaultData();
    return true;
}

std::string WeaponManager::savePath(bool forReading) const {
    int playerId = player()->getPlayerId();
    return prog::savePath(playerId, 1, forReading);
}

void WeaponManager::setDefaultData() {
    // Set before loading because both the default path and a load that needs saving again go
    // through saveData, which writes nothing while this is false.
    initialized = true;
    std::string path = savePath(true);
    engine::logf(engine::LogLevel::Info,
                 "----WeaponManager::setDefaultData--------------------path--------%s", path.c_str());
    // True means readData has filled the list, so the defaults below are skipped. They would
    // otherwise be added to a player who already has progress.
    if (loadSaveSectionInto(
            path, kWeaponsKey, SectionShape::ArrayOrNull, [this](const std::string& text) { readData(text); },
            [this] { saveData(); }, savedGunsCheck)) {
        return;
    }
    std::vector<IdNum> guns;
    CellParser::readStringData(prog::iniText("default_weapon"), guns);
    // In default_weapon the second number of each pair is the starting level, not a quantity.
    // These guns are marked neither as rewards nor as new.
    for (const IdNum& gun : guns) addWeapon(gun.id, gun.num, false, false);
    // Each added gun has already saved; this call also writes the section when the default list
    // added none.
    saveData();
}

void WeaponManager::readData(const std::string& text) {
    clearData();
    // Named in the warning of a count held in range.
    const std::string file = savePath(true);
    // Entries without table rows go to keptGuns with their index, so writeData can put them back
    // among the guns. The others become live entries pointing at the table rows.
    prog::readListSection(text, [this, &file](const Json::Value& e, unsigned index) {
        int id = engine::json::getInt(e, "id");
        TableRow* weaponRow = nullptr;
        TableRow* bulletRow = nullptr;
        if (!gunRows(id, weaponRow, bulletRow)) {
            prog::keepEntry(keptGuns, index, e, "gun", file);
            return;
        }
        auto weapon = std::make_unique<WeaponData>();
        weapon->id = id;
        weapon->level = prog::savedCount(e, "level", file);
        weapon->realAmm = prog::savedCount(e, "realAmm", file);
        weapon->amm = prog::savedCount(e, "amm", file);
        // Example: a file with amm 0 and realAmm 45 loads as amm 45 and realAmm 0, so the stashed
        // rounds are not lost when play ended before addAllBullet.
        if (weapon->realAmm > 0) {
            // Written while the saucer held the goods: the stash is the stock.
            weapon->amm = weapon->realAmm;
            weapon->realAmm = 0;
        }
        // The saved amm already includes the rounds that were in the clip; restoring a clip as
        // well would count them twice.
        weapon->clip = 0;
        weapon->isUse = engine::json::getInt(e, "isuse") >= 1;
        weapon->flag = false;
        weapon->isNewUnlock = engine::json::getInt(e, "isNewUnlock") >= 1;
        weapon->weaponRow = weaponRow;
        weapon->bulletRow = bulletRow;
        weaponList.push_back(std::move(weapon));
    });
}

namespace {

// What the file holds of each entry: one field list for the save and for its print.
struct GunFields {
    // Both writeData and savedPrint run this list, so a field added here is saved and also noticed
    // by autosave.
    template <class Out>
    void operator()(Out& out, const WeaponData& entry) const {
        out("id", entry.id);
        out("level", entry.level);
        out("realAmm", entry.realAmm);
        out("isuse", entry.isUse ? 1 : 0);
        out("isNewUnlock", entry.isNewUnlock ? 1 : 0);
        // Stock 40 with 12 in the clip is saved as 52. Moving rounds between the two leaves the
        // sum, and so the print, unchanged.
        out("amm", prog::addClamped(entry.amm, entry.clip));
    }
};

}  // namespace

std::string WeaponManager::writeData() const {
    return prog::writeFieldList(weaponList, GunFields{}, keptGuns);
}

SaveMark::Print WeaponManager::savedPrint() const {
    SaveMark::Print print;
    // The file path depends on the player id, so a change of player must make the print differ
    // even if the guns are the same.
    print.add(player()->getPlayerId());
    print.list(weaponList, keptGuns.size(), GunFields{});
    return print;
}

void WeaponManager::autosave() {
    // Before Init this falls through to saveData, which logs and leaves the file alone.
    if (initialized && mark.unchanged(savedPrint())) return;
    saveData();
}

void WeaponManager::saveData() {
    if (!initialized) {
        // Before Init nothing has been read: writing now would empty the player's file.
        engine::log("WeaponManager::saveData: not started yet, the gun file is left as it is");
        return;
    }
    const std::string path = savePath(false);
    // The mark moves only when the write was accepted; after a refused one the next autosave still
    // sees a difference and tries again.
    if (writeSaveSection(path, kWeaponsKey, writeData())) mark.saved(savedPrint(), path);
}

void WeaponManager::clearData() {
    weaponList.clear();
    keptGuns.clear();
}

// The list keeps ownership. Since it holds unique_ptrs, adding a gun does not move the others, but
// clearData and readData destroy every entry and leave earlier pointers dangling.
WeaponData* WeaponManager::getWeaponData(int id) const {
    for (const auto& weapon : weaponList) {
        if (weapon->id == id) return weapon.get();
    }
    return nullptr;
}

int WeaponManager::maxAmmunition(const WeaponData& weapon) {
    return prog::levelValue(weapon.weaponRow, "amm_max", weapon.level);
}

void WeaponManager::addWeapon(int id, int level, bool flag, bool isNewUnlock) {
    // A gun already owned is left untouched: a second grant changes neither its level, ammunition
    // nor flags.
    if (getWeaponData(id)) return;
    TableRow* weaponRow = nullptr;
    TableRow* bulletRow = nullptr;
    if (!gunRows(id, weaponRow, bulletRow)) return;
    auto weapon = std::make_unique<WeaponData>();
    weapon->id = id;
    weapon->level = level < 1 ? 1 : level;
    weapon->amm = prog::cellInt(weaponRow, "first_amm");
    weapon->clip = 0;
    weapon->realAmm = 0;
    weapon->isUse = prog::cellInt(weaponRow, "is_puton_self") >= 1;
    weapon->flag = flag;
    weapon->isNewUnlock = isNewUnlock;
    weapon->weaponRow = weaponRow;
    weapon->bulletRow = bulletRow;
    weaponList.push_back(std::move(weapon));
    saveData();
}

ShopResult WeaponManager::upgradeGun(int id) {
    WeaponData* weapon = getWeaponData(id);
    if (!weapon || !weapon->weaponRow) return SHOP_INVALID;
    TableRow* row = weapon->weaponRow;
    int cost = 0;
    ShopResult result = player()->payLevelUp(row, "cost_type", weapon->level, cost);
    // Any result other than SHOP_DONE ends here, with no save and no purchase report. On success,
    // cost holds the amount to report.
    if (result != SHOP_DONE) return result;
    saveData();
    prog::reportBuy(ItemType::Gun, 0, 1, cost);
    return SHOP_DONE;
}

ShopResult WeaponManager::unlockGun(TableRow* row) {
    if (!row) return SHOP_INVALID;
    int id = prog::cellInt(row, "id");
    // Refused before anything is paid: a gun already owned, or one that could not be added
    // (no such row in weapon.txt, or its bullet row is missing).
    TableRow* weaponRow = nullptr;
    TableRow* bulletRow = nullptr;
    if (getWeaponData(id) || !gunRows(id, weaponRow, bulletRow)) return SHOP_INVALID;
    int cost = prog::cellInt(row, "unlock_cost");
    if (cost < 1) return SHOP_INVALID;
    int costType = prog::cellInt(row, "unlock_cost_type");
    if (!player()->checkProp(costType, cost)) return SHOP_NO_CURRENCY;
    // Payment comes after every check that could make addWeapon turn the gun down, so currency is
    // not taken for nothing.
    player()->subProp(costType, cost);
    addWeapon(id, 1, false, false);
    prog::reportBuy(ItemType::Gun, id, 1, cost);
    return SHOP_DONE;
}

ShopResult WeaponManager::buyBullet(int id) {
    WeaponData* weapon = getWeaponData(id);
    if (!weapon || !weapon->weaponRow) return SHOP_INVALID;
    TableRow* row = weapon->weaponRow;
    CostNum pack;
    CellParser::readStringData(prog::cellText(row, "buy_bullet"), pack);
    if (pack.cost <= 0) return SHOP_INVALID;
    // A gun already holding its most ammunition would get nothing for the price.
    if ((int64_t)weapon->amm + weapon->clip >= maxAmmunition(*weapon)) return SHOP_INVALID;
    int costType = prog::cellInt(row, "cost_type");
    if (!player()->checkProp(costType, pack.cost)) return SHOP_NO_CURRENCY;
    player()->subProp(costType, pack.cost);
    // The pack goes through the same cap as other ammunition: with a maximum of 100, a gun holding
    // 95 that buys 20 ends at 100.
    addWeaponBullet(id, pack.num);
    // The report takes a price per round: a pack of 20 for 50 gives 2.5. The test on num avoids
    // dividing by zero.
    prog::reportBuy(ItemType::Ammo, id, pack.num,
                    pack.num != 0 ? (double)pack.cost / pack.num : (double)pack.cost);
    return SHOP_DONE;
}

void WeaponManager::fillWeaponBullet(WeaponData* weapon) {
    if (!weapon) return;
    weapon->amm = maxAmmunition(*weapon);
    saveData();
}

void WeaponManager::addWeaponBullet(int id, int rounds) {
    WeaponData* weapon = getWeaponData(id);
    if (!weapon) return;
    weapon->amm = prog::addClamped(weapon->amm, rounds);
    // The maximum covers stock plus clip, and only the stock is cut. With maximum 100, clip 30 and
    // stock 60, adding 20 makes 80 + 30 = 110, so the stock becomes 70. The sums are 64-bit so
    // that two large counts cannot overflow.
    int max = maxAmmunition(*weapon);
    if ((int64_t)weapon->amm + weapon->clip > max)
        weapon->amm = prog::addClamped(max, -(int64_t)weapon->clip);
    // A clip larger than the maximum (or rounds taken away) never leaves a negative stock.
    if (weapon->amm < 0) weapon->amm = 0;
    PUSH_EVENT(GameEvent::AmmoChanged);
    saveData();
}

void WeaponManager::useGun(int id, bool on) {
    WeaponData* weapon = getWeaponData(id);
    if (!weapon) return;
    weapon->isUse = on;
    saveData();
}

bool WeaponManager::checkWeapon() const {
    for (const auto& weapon : weaponList) {
        if (weapon->isUse) return true;
    }
    return false;
}

void WeaponManager::getUseGunList(std::vector<WeaponData*>& list) const {
    for (const auto& weapon : weaponList) {
        if (weapon->isUse && !unlimited(*weapon)) list.push_back(weapon.get());
    }
}

bool WeaponManager::haveWeaponIsNew() const {
    for (const auto& weapon : weaponList) {
        if (weapon->isNewUnlock) return true;
    }
    return false;
}

void WeaponManager::haveShowWeapons() {
    // Does not save by itself; isNewUnlock is part of the print, so the next autosave sees the
    // change.
    for (const auto& weapon : weaponList) weapon->isNewUnlock = false;
}

void WeaponManager::removeAllBullet() {
    for (const auto& weapon : weaponList) {
        // Guns not equipped, and the gun with id 1, keep their rounds. addAllBullet uses the same
        // test.
        if (!weapon->isUse || weapon->id == 1) continue;
        // Stock 40 and clip 8 become a stash of 48. The stash must be filled before the two lines
        // below clear its sources.
        weapon->realAmm = prog::addClamped(weapon->amm, weapon->clip);
        weapon->amm = 0;
        weapon->clip = 0;
    }
    saveData();
}

void WeaponManager::addAllBullet() {
    for (const auto& weapon : weaponList) {
        if (!weapon->isUse || weapon->id == 1) continue;
        // The whole stash returns as stock, including rounds that had been in the clip, so the gun
        // has to load again.
        weapon->amm = weapon->realAmm;
        weapon->realAmm = 0;
    }
    saveData();
}

WeaponData* WeaponManager::lotteryOneWeapon(int& id, int& rounds) {
    int index = prog::pickIndex((int)weaponList.size());
    if (index < 0) {
        id = -1;
        rounds = 0;
        return nullptr;
    }
    WeaponData* weapon = weaponList[(size_t)index].get();
    id = weapon->id;
    IdNum range;
    // IdNum serves here as a plain pair: id is the low end of the range and num the high end.
    CellParser::readStringData(prog::cellText(weapon->weaponRow, "lottery_bullet"), range);
    rounds = BaseFunction::Random(range.id, range.num);
    return weapon;
}

int WeaponManager::getDropGunRandomId() const {
    std::vector<int> candidates;
    for (const auto& weapon : weaponList) {
        if (weapon->isUse && !unlimited(*weapon)) candidates.push_back(weapon->id);
    }
    int pick = prog::pickCandidate((int)candidates.size());
    return pick < 0 ? -1 : candidates[(size_t)pick];
}

int WeaponManager::getBoxGunRandomId() const {
    std::vector<int> candidates;
    for (const auto& weapon : weaponList) {
        // Unlike the drop choice, guns that are not equipped count here too.
        if (!unlimited(*weapon)) candidates.push_back(weapon->id);
    }
    int pick = prog::pickCandidate((int)candidates.size());
    return pick < 0 ? -1 : candidates[(size_t)pick];
}

// ---- descriptions, composed by ItemDescriptions ----

std::string WeaponManager::getWeaponAtkDes(int id) {
    if (WeaponData* gun = getWeaponData(id))
        return ItemDescriptions::weaponAtkDes(gun->weaponRow, gun->bulletRow, gun->level);
    CommonConfig* config = prog::config();
    TableRow* row = config->weaponTable.FindRowById(id);
    if (!row) return std::string();
    // The bullet row may be null here, since this path does not go through gunRows; weaponAtkDes
    // receives it as it is.
    TableRow* bullet = config->bulletTable.FindRowById(prog::cellInt(row, "bulletid"));
    return ItemDescriptions::weaponAtkDes(row, bullet, 1);
}

std::string WeaponManager::getWeaponUpgradeDes(int id) {
    WeaponData* gun = getWeaponData(id);
    if (!gun) return std::string();
    return ItemDescriptions::weaponUpgradeDes(gun->weaponRow, gun->bulletRow, gun->level);
}
