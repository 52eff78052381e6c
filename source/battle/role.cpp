// The hero: guns, firing, reloading and health.
#include "battle/role.h"

#include "battle/shotgun.h"

namespace _battle {

Role* Role::create(int roleId) {
    Role* role = new Role();
    if (role->init(roleId)) return role;
    delete role;
    return nullptr;
}

Role::Role() = default;

Role::~Role() = default;

bool Role::init(int roleId) {
    (void)roleId;
    return false;
}

void Role::setProps() {}

void Role::setWeapons() {}

void Role::setWeapon(ShotGun* gun) {
    curGun = gun;
}

void Role::setWeapon(WeaponData* record) {
    (void)record;
}

void Role::fireWeapon(const engine::Vec2& point) {
    firePos = point;
}

void Role::stopWeapon() {}

void Role::doWaitAction(int index) {
    (void)index;
}

void Role::onWaitActionEnd() {}

void Role::checkLoaded(float dt) {
    (void)dt;
}

void Role::reborn() {}

int Role::beenHit(int damage, int hitType) {
    return Moveable::beenHit(damage, hitType);
}

void Role::Tick(float dt) {
    (void)dt;
}

void Role::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                            const std::string& movementName) {
    (void)arm, (void)kind, (void)movementName;
}

void Role::destroy() {
    Moveable::destroy();
}

}  // namespace _battle
