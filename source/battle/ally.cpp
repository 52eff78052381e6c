// Allies: the units that battle beside the hero.
#include "battle/ally.h"

#include "battle/battle_config.h"
#include "battle/battle_manager.h"
#include "battle/buff.h"
#include "battle/role.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/screen_size.h"
#include "engine/anim/armature.h"
#include "engine/base/log.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

// Drives an ally through a cycle shared by two methods: Tick picks the moment to act, and
// onAnimationEvent moves on when a movement completes. A plain strike runs idle, attack, idle; a
// teleporting one runs idle, ANI_TELE, attack at teleportPos, ANI_TELE_BACK, idle at birthPos.
// Tick returns early during attack and teleport, so only the completion events lead out of those
// states.
constexpr int kSheepBuff = 14;

BattleManager* battle() { return Singleton<BattleManager>::GetSingleton(); }
using BattleConfig::cellInt;
// Read at every tick.
const BattleConfig::Column kSkillSptype("sptype");

}  // namespace

Ally* Ally::create(int allyId, int allyLevel) {
    Ally* ally = new Ally();
    if (ally->init(allyId, allyLevel)) return ally;
    delete ally;
    return nullptr;
}

Ally::Ally() {
    battle()->addRoleNum(1);
    engine::log("-------------AllyNum--%d------", battle()->getRoleNum());
}

// Takes back the one added by the constructor. The pair also balances for an ally whose init
// failed, since create deletes it.
Ally::~Ally() {
    battle()->addRoleNum(-1);
    engine::log("-------------AllyNum--%d------", battle()->getRoleNum());
    destroy();
}

bool Ally::init(int allyId, int allyLevel) {
    id = allyId;
    if (!Monster::init(allyId, allyLevel, UNIT_ALLY)) return false;
    Singleton<SoundManager>::GetSingleton()->preloadEffectSoundById(cellInt(skillConfig, "sp_sound"));
    playAni(ANI_IDLE, 1);
    return true;
}

void Ally::destroy() { Monster::destroy(); }

void Ally::Tick(float dt) {
    if (armature == nullptr || armature->getParent() == nullptr) return;
    BattleManager* mgr = battle();
    Role* role = mgr->getRole();
    if (role && role->isDead()) return;
    if (isAttacking() || aniIndex == ANI_TELE || aniIndex == ANI_TELE_BACK) return;
    if (aniIndex != ANI_IDLE) playAni(ANI_IDLE, 1);
    // Reached only outside attacks and teleports, so their time is not taken off. With an atkCd of
    // 1.5 and an attack lasting 0.5 s, strikes start about 2 s apart. Without a target it keeps
    // falling below zero, so the next one found can be struck at once.
    atkTimer -= dt;
    int sptype = cellInt(skillConfig, kSkillSptype);
    bool needTarget = target == nullptr || target->isDead();
    // For sptype 4 a living monster that already carries the sheep buff counts as no target, so
    // another search is made.
    if (!needTarget && sptype == 4) {
        auto* victim = dynamic_cast<Monster*>(target);
        needTarget = victim && victim->getBuff() && victim->getBuff()->haveBuff(kSheepBuff);
    }
    if (needTarget && !mgr->findTarget(this)) return;
    if (target == nullptr || atkTimer >= 0.0) return;
    if (mgr->isTargetInAtkRange(this)) {
        atkTimer = atkCd;
        stopAni();
        doWaitAction(ANI_ATK);
        return;
    }
    auto* victim = dynamic_cast<Monster*>(target);
    // Only sptype 3 goes on to strike out of range, and only while the "deck" cell is above 0.
    if (sptype != 3 || victim == nullptr || cellInt(mgr->getGameConfig(), "deck") <= 0) return;
    if (victim->getPos().x >= ScreenSize::GetSingleton()->getGameSize().width) return;
    atkTimer = atkCd;
    Singleton<SoundManager>::GetSingleton()->playEffectSoundById(cellInt(skillConfig, "sp_sound"), false);
    playAni(ANI_TELE, 0);
    // Lands half the attack range to the left of the target's left hit edge, cut to a whole
    // number: an edge at 500 and a range of 75 give 462.5, so x is 462.
    teleportPos = engine::Vec2(static_cast<float>(static_cast<int>(victim->getHitX(DIR_LEFT) - atkRange / 2.0f)),
                               victim->getPos().y);
}

void Ally::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                            const std::string& movementName) {
    (void)arm;
    if (kind == engine::anim::MovementEventType::COMPLETE) {
        engine::log("-----ALLY-----------COMPLETE------ANI:%s-------", movementName.c_str());
        if (isAttacking()) {
            // Compared by whole numbers, so a fraction of a pixel does not send an ally that never
            // left through ANI_TELE_BACK.
            bool home = static_cast<int>(pos.x) == static_cast<int>(birthPos.x) &&
                        static_cast<int>(pos.y) == static_cast<int>(birthPos.y);
            if (home) {
                playAni(ANI_IDLE, 1);
            } else {
                playAni(ANI_TELE_BACK, 0);
                if (armature) armature->getAnimation()->gotoAndPlay(1);
            }
        } else if (aniIndex == ANI_TELE) {
            // The move comes between the two movements: the ally vanishes at home, then attacks
            // from the new place.
            setPos(teleportPos, true);
            doWaitAction(ANI_ATK);
            if (armature) armature->getAnimation()->gotoAndPlay(1);
        } else if (aniIndex == ANI_TELE_BACK) {
            engine::Vec2 home = birthPos;
            setPos(home, true);
            playAni(ANI_IDLE, 1);
        }
    } else if (kind == engine::anim::MovementEventType::LOOP_COMPLETE) {
        engine::log("-----ALLY-----------LOOP_COMPLETE------ANI:%s-------", movementName.c_str());
    }
}

void Ally::onMoveArrived() {}

}  // namespace battle
