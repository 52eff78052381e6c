// The hero's guns: clip, reloading and firing.
#include "battle/shotgun.h"

#include "engine/base/log.h"

namespace _battle {

// Holds a weapon record, a target point and a continuing flag, without loading or spending rounds:
// needLoaded reports 0, and loaded and canFire report false.
ShotGun* ShotGun::create(WeaponData* record) {
    return engine::createObject<ShotGun>(record);
}

ShotGun::ShotGun() = default;

ShotGun::~ShotGun() {
    engine::log("---------------------~ShotGun");
}

bool ShotGun::init(WeaponData* record) {
    weaponData = record;
    // A null record is stored too, but makes init fail.
    return record != nullptr;
}

RecoderItem* ShotGun::getWeaponConfig() const {
    return nullptr;
}

int ShotGun::getMaxLoadedAmm() {
    return clipSize;
}

int ShotGun::needLoaded() {
    return 0;
}

bool ShotGun::loaded(bool all) {
    (void)all;
    return false;
}

bool ShotGun::canFire() {
    return false;
}

void ShotGun::fire(const engine::Vec2& point, bool first) {
    (void)first;
    // Stores the point and leaves clip and stock alone.
    target = point;
}

void ShotGun::onUpdate(float dt) {
    (void)dt;
}

bool ShotGun::setContinueing(bool on) {
    // Read before the overwrite, so the caller gets the previous state.
    bool was = continueing;
    continueing = on;
    return was;
}

void ShotGun::returnClip() {}

}  // namespace _battle
