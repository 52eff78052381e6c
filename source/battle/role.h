#pragma once

#include "battle/moveable.h"
#include "engine/base/vector.h"

struct WeaponData;

namespace battle {

class ShotGun;
class ShotWait;

// The hero on the boat: its guns, firing where the player touches, reloading, its health.
class Role : public Moveable {
public:
    // A new hero for the role id with the caller's one reference (not autoreleased), or null.
    static Role* create(int roleId);

    Role();
    ~Role() override;

    using Moveable::init;
    bool init(int roleId);
    // Hit points from the level.
    void setProps();
    // One gun per usable gun record; guns built before stay as they are.
    void setWeapons();
    void setWeapon(ShotGun* gun);
    void setWeapon(WeaponData* record);
    ShotGun* getWeapon() const { return curGun; }
    const engine::Vector<ShotGun*>& getWeapons() const { return guns; }
    // Starts a shot at the touched point.
    void fireWeapon(const engine::Vec2& point);
    void stopWeapon();
    void doWaitAction(int index);
    void onWaitActionEnd();
    // Starts reloading when the clip needs it.
    void checkLoaded(float dt);
    // Full hit points again after a revive.
    void reborn();

    int beenHit(int damage, int hitType) override;
    void Tick(float dt) override;
    void onAnimationEvent(engine::anim::Armature* armature, engine::anim::MovementEventType kind,
                          const std::string& movementName) override;
    void destroy() override;

    TableRow* getRoleConfig() const { return roleConfig; }

protected:
    TableRow* roleConfig = nullptr;  // role.txt row
    engine::Vector<ShotGun*> guns;
    ShotGun* curGun = nullptr;
    engine::Vec2 firePos;
    double reloadWait = -10.0;
    ShotWait* shotWait = nullptr;  // the wait before a shot, run again for every pull
};

}  // namespace battle
