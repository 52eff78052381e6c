#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

class TableRow;
struct WeaponData;

namespace battle {

// One of the hero's guns, over its owned gun record: the clip, reloading, trigger pulls,
// bursts and continuous fire.
class ShotGun : public engine::Ref {
public:
    // The most bullets one pull fires, whatever the row's "bulletnum" says: a shot of a
    // million bullets would stall the frame it is fired in.
    static constexpr int kMaxBulletsPerShot = 100;

    // Autoreleased; null on failure.
    static ShotGun* create(WeaponData* record);

    ShotGun();
    ~ShotGun() override;

    bool init(WeaponData* record);
    WeaponData* getWeaponData() const { return weaponData; }
    // The record's weapon.txt row, or null.
    TableRow* getWeaponConfig() const;
    int getMaxLoadedAmm();
    // 0 nothing to load, 1 clip partly empty with ammunition left, 2 clip empty with ammunition left.
    int needLoaded();
    // Moves ammunition from the stock into the clip; true while more could still be loaded.
    bool loaded(bool all);
    bool canFire();
    // One trigger pull.
    void fire(const engine::Vec2& target, bool first);
    // Continuous fire; the hero ticks its current gun only.
    void onUpdate(float dt);
    // Returns the previous value.
    bool setContinuing(bool on);
    void setUse(bool on) { inUse = on; }
    bool isUse() const { return inUse; }
    bool isAniLoop() const { return aniLoop; }
    bool isMultipleBullet() const { return multipleBullet; }
    // Puts the clip back into the stock (a gun that is freed).
    void returnClip();

protected:
    WeaponData* weaponData = nullptr;  // not owned
    engine::Vec2 firePos;
    engine::Vec2 target;
    int clipSize = 0;
    bool inUse = false;
    double fireWait = 0.0;
    bool continuous = false;
    bool continuing = false;
    double burstPause = 0.0;
    double burstInterval = 0.0;
    int fireSound = 0;
    bool aniLoop = false;
    bool multipleBullet = false;
    int shotCounter = 1;
    std::vector<int> fireSounds;  // "fire_sound", parsed once
};

}  // namespace battle
