// The hero's guns: clip, reloading and firing.
#include "battle/shot_gun.h"

#include <algorithm>
#include <vector>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/bullet.h"
#include "battle/role.h"
#include "core/cell_parser.h"
#include "core/data_table.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

// Moves rounds between a weapon record's stock (amm) and its clip, and spends them on bullets
// handed to the battle layer. The counts live in the shared record, not in the gun, so init fills
// the clip from the stock and the destructor puts the rest back. The hero makes the first shot of
// a pull with fire and then sets continuing; from there onUpdate repeats fire for continuous guns
// while the touch lasts. Changes made by loading and firing are announced with AmmoChanged.
void pushAmmoChanged() {
    PUSH_EVENT(GameEvent::AmmoChanged);
}

// "nolimit" 1: the gun reloads whatever its stock holds.
bool isUnlimited(TableRow* row) {
    return row != nullptr && row->Get("nolimit").toInt() == 1;
}

// "nolimit" 0: reloading takes the rounds out of the stock.
bool takesFromStock(TableRow* row) {
    return row != nullptr && row->Get("nolimit").toInt() == 0;
}

// 1 / value, or 0 for a value that is not above 0 (a speed of 0 in the table).
double inverse(double value) {
    return value > 0.0 ? 1.0 / value : 0.0;
}

}  // namespace

ShotGun* ShotGun::create(WeaponData* record) {
    return engine::createObject<ShotGun>(record);
}

ShotGun::ShotGun() = default;

ShotGun::~ShotGun() {
    // Must run before weaponData is cleared, as returnClip does nothing without a record.
    returnClip();
    weaponData = nullptr;
    engine::log("---------------------~ShotGun");
}

bool ShotGun::init(WeaponData* record) {
    // Both rows are required here because fire uses them without checking again.
    if (record == nullptr || record->weaponRow == nullptr || record->bulletRow == nullptr) return false;
    weaponData = record;
    TableRow* row = record->weaponRow;
    // Zero makes getMaxLoadedAmm work the size out anew for this record.
    clipSize = 0;
    clipSize = getMaxLoadedAmm();

    engine::Vec2 cd;
    CellParser::readStringData(row->Get("continue_cd").str(), cd, 1.0f);
    burstPause = cd.x;
    burstInterval = cd.y;
    continuous = cd.x > 0.0001f;
    // A first number of 0 gives one shot per pull and 0.5 continuous fire. At 1 both flags are set
    // and onUpdate stays out, leaving the repeats to the hero's attack movement.
    aniLoop = cd.x > 0.9999f;

    // Needs clipSize from above; fills the clip as far as the stock allows.
    loaded(true);
    multipleBullet = row->Get("bulletnum").toInt() > 2;

    // Bullets leave from the hero's muzzle; without a hero, from where the hero would stand.
    engine::Vec2 origin = BattleLayer::GetSingleton()->getRolePos();
    if (Role* role = BattleManager::GetSingleton()->getRole()) origin = role->getPos();
    engine::Vec2 muzzle;
    CellParser::readStringData(row->Get("bulletpos").str(), muzzle, 1.0f);
    // Worked out once, so the muzzle does not follow a hero that moves later.
    firePos = origin + muzzle;

    SoundManager* sound = SoundManager::GetSingleton();
    CellParser::readStringData(row->Get("fire_sound").str(), fireSounds);
    for (int id : fireSounds) sound->preloadEffectSoundById(id);
    sound->preloadEffectSoundById(row->Get("load_sound").toInt());
    return true;
}

TableRow* ShotGun::getWeaponConfig() const {
    return weaponData != nullptr ? weaponData->weaponRow : nullptr;
}

int ShotGun::getMaxLoadedAmm() {
    // A clip formula that comes out below 1 is asked again next time.
    if (clipSize < 1 && getWeaponConfig() != nullptr) {
        // Kept once it is 1 or more, so a later change of the record's level does not resize this
        // gun's clip.
        clipSize = static_cast<int>(CellParser::calcLevelData(getWeaponConfig()->Get("clip").str(), weaponData->level));
    }
    return clipSize;
}

int ShotGun::needLoaded() {
    if (weaponData == nullptr) return 0;
    if (weaponData->clip >= getMaxLoadedAmm()) return 0;
    if (!isUnlimited(getWeaponConfig()) && weaponData->amm < 1) return 0;
    return weaponData->clip == 0 ? 2 : 1;
}

// With a size of 30, a clip of 24, a loaded_num of 10 and a stock of 4, need is 6 and the stock
// cuts the amount to 4. The clip becomes 28, the stock 0, and the result is false because nothing
// is left to load.
bool ShotGun::loaded(bool all) {
    TableRow* row = getWeaponConfig();
    if (row == nullptr) return false;
    int size = getMaxLoadedAmm();
    // A clip above its size needs 0 rounds rather than a negative number, which would take rounds
    // out.
    int need = std::max(0, size - weaponData->clip);
    int amount = need;
    if (!all) {
        amount = row->Get("loaded_num").toInt();
        // A loaded_num below 1 means the whole clip in one go.
        if (amount < 1) amount = need;
        amount = std::min(amount, need);
    }
    int nolimit = row->Get("nolimit").toInt();
    if (nolimit == 0) {
        amount = std::max(0, std::min(amount, weaponData->amm));
        weaponData->amm -= amount;
    }
    weaponData->clip += amount;
    pushAmmoChanged();
    return weaponData->clip < size && (nolimit >= 1 || weaponData->amm > 0);
}

bool ShotGun::canFire() {
    return weaponData != nullptr && weaponData->clip > 0;
}

void ShotGun::fire(const engine::Vec2& point, bool first) {
    if (!canFire()) {
        continuing = false;
        return;
    }
    TableRow* row = getWeaponConfig();
    target = point;
    fireSound = CellParser::getRandValueByList(fireSounds);
    SoundManager::GetSingleton()->playEffectSoundById(fireSound, false);

    int maxFrame = row->Get("maxframe").toInt();
    // With a maxframe of 3 and one bullet per shot, shots 1 and 2 are followed by burstInterval
    // and shot 3 by burstPause; the counter then stands at 4 and goes back to 1.
    if (first || shotCounter > maxFrame) shotCounter = 1;
    if (continuous) {
        double gap = shotCounter < maxFrame ? burstInterval : burstPause;
        // An atk_speed of 2 halves the gap; 0 leaves none, so the next tick may fire again.
        fireWait = gap * inverse(row->Get("atk_speed").toDouble());
    }

    // One pull takes one round, however many bullets it fires.
    weaponData->clip -= 1;
    int bullets = std::min(row->Get("bulletnum").toInt(), kMaxBulletsPerShot);
    BattleLayer* layer = BattleLayer::GetSingleton();
    for (int i = 0; i < bullets; ++i) {
        engine::Vec2 from = firePos;
        engine::Vec2 to = target;
        layer->addBullet(from, to, OWNER_ROLE, weaponData->bulletRow, weaponData->level, shotCounter);
        // Counts bullets, not pulls: five bullets from a fresh pull are numbered 1 to 5.
        ++shotCounter;
    }
    pushAmmoChanged();
}

void ShotGun::onUpdate(float dt) {
    if (!continuous) return;
    BattleLayer* layer = BattleLayer::GetSingleton();
    if (!layer->isTouching() || !inUse || aniLoop) return;
    if (!continuing) {
        shotCounter = 1;  // a new pull starts a new burst
        return;
    }
    fireWait -= dt;
    // At most one shot per tick, aimed at where the finger is now; fire sets a new wait, so time
    // overrun is not carried over.
    if (fireWait < 0) fire(layer->getTouchPos(), false);
}

bool ShotGun::setContinuing(bool on) {
    bool was = continuing;
    continuing = on;
    return was;
}

void ShotGun::returnClip() {
    if (weaponData == nullptr) return;
    // A gun that loads without taking from its stock gives nothing back to it either.
    if (takesFromStock(getWeaponConfig()) && weaponData->clip > 0) weaponData->amm += weaponData->clip;
    // Emptied after the refund, so a second call cannot add the same rounds to the stock again.
    weaponData->clip = 0;
}

}  // namespace battle
