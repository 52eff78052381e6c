// The hero: guns, firing, reloading and health.
#include "battle/role.h"

#include <memory>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/shot_gun.h"
#include "battle/shot_wait.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/events_dispatcher.h"
#include "engine/anim/armature.h"
#include "engine/base/log.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/weapon_manager.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

// Turns touches and animation events into shots and reloads for the hero. A pull runs from
// fireWeapon through doWaitAction, which starts the attack movement and a ShotWait, to
// onWaitActionEnd, where the current gun fires; after that the gun's own onUpdate, driven by Tick,
// adds the shots of continuous fire. Reloading starts in checkLoaded on idle ticks, and
// onAnimationEvent moves the rounds as the load movement loops. Both paths share aniIndex,
// reloadWait and curGun, and stopWeapon brings them back to idle.
constexpr int kEmptyClipSound = 1007;
// Touches at the hero or less than this far in front of it never fire.
constexpr float kFireMinDistance = 20.0f;
// A gun change shows the idle movement from this frame on.
constexpr int kGunChangeFrame = 5;
// Guns whose attack starts at frame 1.
constexpr int kAtkFromFrameOneGuns[] = {2, 6};
// Below 0, so the countdown in checkLoaded has already run out: after a gun change a partly empty
// clip starts loading on the next idle tick.
constexpr double kReloadWaitReset = -10.0;

BattleManager* mgr() {
    return BattleManager::GetSingleton();
}

BattleLayer* battleLayer() {
    return BattleLayer::GetSingleton();
}

void logRoleNum() {
    engine::log("-------------RoleNum--%d------", mgr()->getRoleNum());
}

// The level's hit points plus the player's bonus; false when the running level has no row.
bool levelHp(int& hp) {
    TableRow* level = CommonConfig::GetSingleton()->gameTable.FindRowById(mgr()->getGameId());
    if (level == nullptr) return false;
    // The bonus is cut to a whole number before it is added: 12.9 on a level of 100 gives 112.
    hp = static_cast<int>(PlayerManager::GetSingleton()->getRoleProp(1)) + level->Get("hp").toInt();
    return true;
}

void jumpToFrame(engine::anim::Armature* armature, int frame) {
    if (armature != nullptr && armature->getAnimation() != nullptr) armature->getAnimation()->gotoAndPlay(frame);
}

}  // namespace

Role* Role::create(int roleId) {
    Role* role = new Role();
    if (role->init(roleId)) return role;
    // The destructor takes back the count the constructor added, so a failed init leaves the
    // manager's number unchanged.
    delete role;
    return nullptr;
}

Role::Role() {
    mgr()->addRoleNum(1);
    logRoleNum();
}

Role::~Role() {
    mgr()->addRoleNum(-1);
    logRoleNum();
    destroy();
    engine::safeRelease(shotWait);
}

bool Role::init(int roleId) {
    id = roleId;
    type = UNIT_ROLE;
    roleConfig = CommonConfig::GetSingleton()->roleTable.FindRowById(roleId);
    if (roleConfig == nullptr) return false;
    bodyScale = roleConfig->Get("bodysize").toFloat();
    speed = calcPropSpeed(500);
    avatar = roleConfig->Get("avatar").toInt();
    if (!initBase()) return false;
    curGun = nullptr;
    setProps();
    return true;
}

void Role::setProps() {
    int value = 0;
    if (levelHp(value)) setHp(value);
}

// Guns are matched to records by pointer, so a repeated call adds guns just for records that have
// none yet. The first gun built becomes the current one if the hero holds none.
void Role::setWeapons() {
    bool lent = mgr()->isRandBattle();
    const WeaponManager::WeaponList& records =
        lent ? PveManager::GetSingleton()->getLotteryWeapons() : WeaponManager::GetSingleton()->getWeaponList();
    for (const std::unique_ptr<WeaponData>& owned : records) {
        WeaponData* record = owned.get();
        // Lent lottery weapons count whatever their isUse says; owned ones must be marked as in
        // use.
        if (record == nullptr || (!lent && !record->isUse)) continue;
        bool built = false;
        for (ShotGun* gun : guns) built = built || gun->getWeaponData() == record;
        if (built) continue;
        ShotGun* gun = ShotGun::create(record);
        if (gun == nullptr) continue;
        guns.pushBack(gun);
        if (curGun == nullptr) setWeapon(gun);
    }
}

void Role::setWeapon(ShotGun* gun) {
    // Choosing the gun already held changes nothing, so a running attack or reload goes on.
    if (gun == nullptr || gun == curGun) return;
    // A gun out of use ignores touches in its onUpdate.
    if (curGun != nullptr) curGun->setUse(false);
    reloadWait = kReloadWaitReset;
    curGun = gun;
    curGun->setUse(true);
    if (TableRow* row = curGun->getWeaponConfig()) {
        setWeaponId(row->Get("id").toInt());
        setAtkSpeedRatio(row->Get("atk_speed").toFloat());
        setLoadSpeedRatio(row->Get("load_speed").toFloat());
    }
    playAni(ANI_IDLE, 1);
    jumpToFrame(armature, kGunChangeFrame);
}

void Role::setWeapon(WeaponData* record) {
    if (curGun != nullptr && curGun->getWeaponData() == record) return;
    // Walks a copy, so the loop does not depend on the list staying unchanged while setWeapon
    // runs.
    engine::Vector<ShotGun*> copy = guns;
    for (ShotGun* gun : copy) {
        if (gun->getWeaponData() == record) setWeapon(gun);
    }
}

void Role::fireWeapon(const engine::Vec2& point) {
    if (isDead() || isAttacking() || curGun == nullptr) return;
    // With the hero at x 100 a touch at 120 is refused and one at 121 fires.
    if (point.x <= pos.x + kFireMinDistance) return;
    if (!curGun->canFire()) {
        SoundManager::GetSingleton()->playEffectSoundById(kEmptyClipSound, false);
        return;
    }
    // A shot breaks off a reload. Rounds go into the clip at the end of a load loop, so those from
    // finished loops are kept.
    if (isLoading()) stopWeapon();
    // Set before the action starts, because doWaitAction calls onWaitActionEnd directly when there
    // is no armature.
    firePos = point;
    doWaitAction(ANI_ATK);
}

void Role::stopWeapon() {
    if (curGun == nullptr || aniIndex == ANI_IDLE) return;
    curGun->setContinuing(false);
    // Also drops a ShotWait still running on the body, so a shot that has not landed yet is
    // cancelled.
    if (armature != nullptr) armature->stopAllActions();
    stopAni();
    playAni(ANI_IDLE, 1);
}

void Role::doWaitAction(int index) {
    waitAction = WAIT_NONE;
    if (armature != nullptr) armature->stopAllActions();
    TableRow* row = curGun != nullptr ? curGun->getWeaponConfig() : nullptr;
    bool loopAtk = false;
    if (row != nullptr && index == ANI_ATK) {
        // A looping attack stays up while the gun fires by itself. A continue_cd of 0.3 loops; 0
        // plays once, and so does 1, which makes isAniLoop true, and the COMPLETE event then
        // starts the next pull.
        loopAtk = row->Get("continue_cd").toFloat() > 0.0f && !curGun->isAniLoop();
    }
    playAni(index, loopAtk ? 1 : 0);
    if (index == ANI_ATK && row != nullptr) {
        int gunId = row->Get("id").toInt();
        for (int fromOne : kAtkFromFrameOneGuns) {
            if (gunId == fromOne) jumpToFrame(armature, 1);
        }
    }

    double wait = -1.0;
    if (isAttacking()) {
        waitAction = WAIT_ATK;
        // An atk_wait of 0.5 at a speed ratio of 2 waits 0.25 seconds.
        double atkWait = row != nullptr ? row->Get("atk_wait").toDouble() : 0.0;
        // An attack speed of 0 in the table leaves no wait rather than dividing by it.
        wait = atkSpeedRatio > 0.0f ? atkWait * (1.0 / atkSpeedRatio) : 0.0;
    }
    // Written as a negated test so that a NaN wait also ends here instead of reaching the action.
    if (!(wait >= 0.0) || armature == nullptr) {
        onWaitActionEnd();
        return;
    }
    // Made once and reused for later shots; the hero holds this reference until its destructor
    // releases it.
    if (shotWait == nullptr) shotWait = new ShotWait([this] { onWaitActionEnd(); });
    // Still running on a body the hero no longer wears: it stops there first.
    if (shotWait->getTarget() != nullptr) shotWait->getOriginalTarget()->stopAction(shotWait);
    shotWait->set(static_cast<float>(wait), 0.0f, 1);
    armature->runAction(shotWait);
}

void Role::onWaitActionEnd() {
    if (curGun == nullptr || waitAction != WAIT_ATK) return;
    // Passing true restarts the gun's burst count at 1. Once continuing is set, onUpdate may fire
    // further rounds without a new pull.
    curGun->fire(firePos, true);
    curGun->setContinuing(true);
}

// An empty clip loads at once, while a partly empty one first waits for reloadWait to drop below
// 0. With a load_wait of 2 and ticks of 0.5 the fourth tick reaches exactly 0 and still waits; the
// fifth starts loading.
void Role::checkLoaded(float dt) {
    if (curGun == nullptr) return;
    TableRow* row = curGun->getWeaponConfig();
    int state = curGun->needLoaded();
    int loadIndex = row != nullptr ? row->Get("load_index").toInt() : 0;
    if (state == 2) {
        playAni(ANI_LOAD, 1);
        if (loadIndex > 0) jumpToFrame(armature, loadIndex);
    } else if (state == 1) {
        reloadWait -= dt;
        if (reloadWait >= 0) return;
        reloadWait = row != nullptr ? row->Get("load_wait_continue").toDouble() : 0.0;
        playAni(ANI_LOAD, 1);
        if (loadIndex > 0) jumpToFrame(armature, loadIndex);
    }
}

void Role::reborn() {
    int value = 0;
    // Without a level row the hero still comes back with its full health.
    if (!levelHp(value)) value = maxHp;
    setHp(value);
    PUSH_EVENT(GameEvent::HeroHealthPercent, 100);
}

int Role::beenHit(int damage, int hitType) {
    // The base class goes first, so the percentage below is taken from the health left after the
    // hit.
    int taken = Moveable::beenHit(damage, hitType);
    // Divided as floats, since whole numbers would give 0 for anything below full health. The
    // result is cut down: 199 of 300 reports 66, and 1 of 300 reports 0 although the hero still
    // lives.
    int percent = maxHp > 0 ? static_cast<int>(static_cast<float>(hp) / static_cast<float>(maxHp) * 100.0f) : 0;
    PUSH_EVENT(GameEvent::HeroHealthPercent, percent);
    return taken;
}

void Role::Tick(float dt) {
    // A body that hangs on no parent stops both firing and reloading.
    if (armature == nullptr || armature->getParent() == nullptr || isDead()) return;
    if (curGun != nullptr) curGun->onUpdate(dt);
    if (!isAttacking() && !isLoading() && aniIndex != ANI_COMMAND) checkLoaded(dt);
}

void Role::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                            const std::string& movementName) {
    (void)arm;
    TableRow* row = curGun != nullptr ? curGun->getWeaponConfig() : nullptr;
    BattleLayer* layer = battleLayer();
    if (kind == engine::anim::MovementEventType::COMPLETE) {
        if (isAttacking()) {
            // Topping up a partly empty clip has to wait this long after an attack; a new shot
            // sets the wait again.
            if (row != nullptr) reloadWait = row->Get("load_wait").toDouble();
            stopWeapon();
            // A finger still down pulls again, which is how guns with a single attack movement
            // keep firing.
            if (layer->isTouching()) fireWeapon(layer->getTouchPos());
        } else if (isLoading()) {
            playAni(ANI_IDLE, 1);
        } else if (movementName.rfind(kAniNames[ANI_DEAD], 0) != 0 &&
                   (aniIndex == ANI_MAGIC || aniIndex == ANI_COMMAND)) {
            playAni(ANI_IDLE, 1);
        }
    } else if (kind == engine::anim::MovementEventType::LOOP_COMPLETE) {
        if (isAttacking()) {
            if (!layer->isTouching()) {
                if (row != nullptr) reloadWait = row->Get("load_wait").toDouble();
                stopWeapon();
            } else if (curGun == nullptr || !curGun->canFire()) {
                stopWeapon();
            }
        } else if (isLoading()) {
            if (row != nullptr) SoundManager::GetSingleton()->playEffectSoundById(row->Get("load_sound").toInt(), false);
            // A finished loop loads one portion; false means the clip is full or the stock is used
            // up, so the movement ends.
            if (curGun == nullptr || !curGun->loaded(false)) stopWeapon();
            if (layer->isTouching()) {
                // A held touch takes over after one portion. If the line above already stopped the
                // gun, this call returns early because the hero is idle.
                stopWeapon();
                fireWeapon(layer->getTouchPos());
            }
        }
    }
}

void Role::destroy() {
    roleConfig = nullptr;
    // A plain pointer to one of the guns, cleared before the list lets go of them. A gun that is
    // freed returns its clip to the stock.
    curGun = nullptr;
    guns.clear();
    Moveable::destroy();
}

}  // namespace battle
