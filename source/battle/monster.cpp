// Monsters: set-up, properties, behaviour, attacks, hits and deaths.
#include "battle/monster.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_config.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle/buff.h"
#include "battle/effect.h"
#include "battle/health_bar.h"
#include "battle/role.h"
#include "battle/shot_wait.h"
#include "battle/tool.h"
#include "core/base_function.h"
#include "core/callback_item.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/anim/armature.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

constexpr int kBarrelEffect = 21;
constexpr int kBarrelBreakSound = 1014;
constexpr int kBarrelBreakBuff = 13;
constexpr int kSheepChangeEffect = 39;
constexpr int kSheepDeathWalker = 35;
constexpr int kSheepDeathOther = 36;
constexpr int kSheepBuff = 14;
constexpr const char* kDiePicture = "other/die.png";
constexpr int kDiePictureZ = 10000;
constexpr float kDeadFadeSeconds = 0.8f;
constexpr float kThiefLeaveX = 1250.0f;
// Beyond kThiefLeaveX on purpose of the arrival test: a thief that reaches this x has passed the
// line at which onMoveArrived ends it.
constexpr float kThiefExitX = 1500.0f;
constexpr int kThiefSelfHit = 100000;
constexpr int kBossDeathBlow = 50000000;
constexpr int kShieldHitHeight = 150;
// Where a finished body is put just before it is handed back to the manager.
const engine::Vec2 kHiddenPos(-500.0f, -500.0f);

BattleManager* battle() { return Singleton<BattleManager>::GetSingleton(); }
CommonConfig* cfg() { return CommonConfig::GetSingleton(); }
SoundManager* sound() { return Singleton<SoundManager>::GetSingleton(); }

// rand() % n as the data asks for it; a bound of 0 or less from the data gives 0 instead of a
// remainder by zero.
int randMod(int n) { return n > 0 ? GameRandom::next() % n : 0; }

using BattleConfig::cellFloat;
using BattleConfig::cellInt;
using BattleConfig::cellText;

// Columns read every tick or at every hit, by the row they are read of.
const BattleConfig::Column kAvatarBloodheight("bloodheight");
const BattleConfig::Column kChangeDropHatPercent("drop_hat_percent");
const BattleConfig::Column kMonsterBarrelhp("barrelhp");
const BattleConfig::Column kMonsterBirthpos("birthpos");
const BattleConfig::Column kMonsterBodysize("bodysize");
const BattleConfig::Column kMonsterHurtChangePercent("hurt_change_percent");
const BattleConfig::Column kMonsterThunderbuff("thunderbuff");
const BattleConfig::Column kSkillAtkSound("atk_sound");
const BattleConfig::Column kSkillAtkWait("atk_wait");
const BattleConfig::Column kSkillBulletid("bulletid");
const BattleConfig::Column kSkillCallPos("call_pos");
const BattleConfig::Column kSkillContinueCd("continue_cd");
const BattleConfig::Column kSkillExplode("explode");
const BattleConfig::Column kSkillHitrun("hitrun");
const BattleConfig::Column kSkillRangeOffset("range_offset");
const BattleConfig::Column kSkillSpeed("speed");
const BattleConfig::Column kSkillSptype("sptype");
const BattleConfig::Column kSkillToolId("tool_id");
const BattleConfig::Column kSkillType("type");

void listen(unsigned int id, CallbackItem* item) {
    // A refused item is released here, since the dispatcher has not taken it over.
    if (item != nullptr && !EventsDispatcher::GetSingleton()->RegisterEventProc(id, item)) ReleaseCallBackItem(item);
}

bool sameInt(const engine::Vec2& a, const engine::Vec2& b) {
    // Compares whole units, so 10.2 and 10.9 count as the same coordinate; a walk seldom stops on
    // the exact fraction.
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

void gotoFrame(engine::anim::Armature* armature, int frame) {
    if (armature) armature->getAnimation()->gotoAndPlay(frame);
}

bool hits(const RectData& r, float left, float bottom, const engine::Rect& blow) {
    // An empty rectangle (no such entry in the data) is struck by nothing.
    if (r.w <= 0.0f || r.h <= 0.0f) return false;
    // The data gives rectangles relative to the body's lower left corner, so left and bottom move
    // them onto the field first.
    return engine::Rect(left + r.x, bottom + r.y, r.w, r.h).intersectsRect(blow);
}

}  // namespace

// ---------------------------------------------------------------- set-up and properties

Monster* Monster::create(int monsterId, int monsterLevel) {
    Monster* monster = new Monster();
    if (monster->init(monsterId, monsterLevel, UNIT_MONSTER)) return monster;
    // The destructor runs destroy even when init stopped half way, so destroy has to cope with
    // members that were not made yet.
    delete monster;
    return nullptr;
}

Monster::Monster() {
    battle()->addMonsterNum(1);
    engine::log("-------------MonsterNum--%d------", battle()->getMonsterNum());
}

Monster::~Monster() {
    Monster::destroy();
    // The shot wait outlives destroy and goes with the object itself, because its callback points
    // at this monster.
    engine::safeRelease(shotWait);
}

bool Monster::init(int monsterId, int monsterLevel, int unitType) {
    id = monsterId;
    level = monsterLevel;
    type = unitType;
    mConfig = cfg()->monsterTable.FindRowById(monsterId);
    // An unknown id fails before any body is built. After this point the order matters: avatar is
    // set before initBase, and setProps needs the row and the body.
    if (mConfig == nullptr) return false;
    bodyScale = cellFloat(mConfig, kMonsterBodysize);
    avatar = cellInt(mConfig, "avatar");
    if (!initBase()) return false;
    // The wait between the shots of an attack is made with the monster, not at its first
    // attack in the middle of a battle, and kept for its life.
    if (shotWait == nullptr) shotWait = new ShotWait([this] { onWaitActionEnd(); });
    // Allies and the saucer have no buff list, which is why uses of buff test it for null.
    if (type == UNIT_MONSTER) buff = Buff::create(this);
    CellParser::readStringData(cellText(config, "thunderpos"), thunderOffset, 1.0f);
    setProps();
    updateBirdHitListening();
    listen(GameEvent::HeroRevived, CallBackItemMaker(this, &Monster::onRoleRevive));
    listen(GameEvent::BossDead, CallBackItemMaker(this, &Monster::onBossDead));
    return true;
}

void Monster::updateBirdHitListening() {
    bool want = moveType == MOVE_BIRD;
    // The flag keeps the handler from being registered twice when a pooled monster is reset with
    // the same move type, and drops it when the new figure is no bird.
    if (want == birdHitListening) return;
    if (want) {
        listen(GameEvent::BirdHit, CallBackItemMaker(this, &Monster::onBirdHit));
    } else {
        EventsDispatcher::GetSingleton()->UnregisterEventProc(this, GameEvent::BirdHit);
    }
    birdHitListening = want;
}

void Monster::setProps() {
    // Puts back the state of one life, for a new monster and for one taken from the pool alike. It
    // needs the monster row and a skill row, and reads config and the armature, so the body must
    // already be the right one.
    if (mConfig == nullptr) return;
    if (!setSkill(cellInt(mConfig, "skill"))) return;
    // Looked up before changeBones, which does nothing when the monster has no row in the change
    // table.
    changeConfig = cfg()->changeTable.FindRowById(cellText(mConfig, "id"));
    changeBones(1);
    multiShot = false;
    shotNum = 0;
    hatDropped = false;
    call = false;
    barrel = false;
    // Comes before the rectangles are read, as they are stored already multiplied by this scale.
    bodyScale = cellFloat(mConfig, kMonsterBodysize);
    updateSize();
    CellParser::readStringData(cellText(config, "hit_rect"), hitRect, bodyScale);
    CellParser::readStringData(cellText(config, "head_rect"), headRect, bodyScale);
    // Forgetting the row forces runHitRects to parse again; a runner does so now, not at the first
    // blow in the battle.
    runRectsRow = nullptr;
    if (moveType == MOVE_RUN) runHitRects();
    if (cellInt(skillConfig, kSkillSptype) == 2) {
        multiShot = true;
        shotNum = 1;
    }
    if (armature) armature->setOpacity(255);
    showGuideTarget(false);
    birthPos = engine::Vec2(-1000.0f, -1000.0f);
    birdState = 0;
    stealState = 0;
    thiefTargetSet = false;
    hitRun = false;
    targetHinder = nullptr;
    // Cleared before setHideStatus reads the hide value, or a body hidden in its last life would
    // stay hidden.
    for (float& p : buffProps) p = 0.0f;
    setHideStatus();
    manic = false;
    aniIndex = ANI_NIL;

    int explode = cellInt(skillConfig, kSkillExplode);
    if (explode >= 1) {
        // An exploding monster starts in a looping attack movement at the frame the cell names.
        // The end of the first loop switches it to running in onAnimationEvent; until then Tick
        // sees it as attacking and does not move it.
        playAni(ANI_ATK, 1);
        gotoFrame(armature, explode);
    } else if (moveType == MOVE_RUN) {
        runIndex = 1;
        // Played once instead of looped, so that its completion can switch between the two run
        // variants.
        playAni(ANI_RUN, 0);
        gotoFrame(armature, 1);
    } else if (type == UNIT_MONSTER) {
        if (battle()->isGuideBattle()) {
            playAni(ANI_IDLE, 1);
        } else {
            playAni(ANI_RUN, 1);
            gotoFrame(armature, 1);
        }
    }

    CellParser::readStringData(cellText(mConfig, "bulletpos"), bulletPos, 1.0f);
    // The offset is stored for a figure facing right; code that uses it subtracts x when the
    // monster faces left.
    bulletPos.x *= bodyScale;
    bulletPos.y *= bodyScale;
    if (type == UNIT_MONSTER) {
        inUseNow = true;
        // Enemies take their hp from the level formula of their row, while allies get a flat 100.
        setHp(static_cast<int>(CellParser::calcLevelData(cellText(mConfig, "hp"), level)));
    } else if (type == UNIT_ALLY) {
        setHp(100);
    }
    // One sound is drawn for the whole life and loaded now, so that dead can play it without
    // loading in the middle of a fight.
    deadSound = CellParser::getRandValueByList(cellText(mConfig, "dead_sound"));
    sound()->preloadEffectSoundById(deadSound);
}

bool Monster::setSkill(int skillId) {
    // Used at set-up and again when the hurt movement ends and the rage skill takes over, so it
    // resets timers, damage, speed and range but leaves hp and position alone.
    skillConfig = cfg()->skillTable.FindRowById(skillId);
    if (skillConfig == nullptr) return false;
    sound()->preloadEffectSoundById(cellInt(skillConfig, kSkillAtkSound));
    sound()->preloadEffectSoundById(cellInt(skillConfig, "sp_sound"));
    // Tick attacks when this is below zero, so the first attack in range comes without waiting for
    // a cooldown.
    atkTimer = -1.0;
    atkCd = CellParser::calcLevelData(cellText(skillConfig, "atk_cd"), level);
    attack = static_cast<int>(CellParser::calcLevelData(cellText(skillConfig, "attack"), level));
    IdNum cd;
    CellParser::readStringData(cellText(skillConfig, "continue_cd"), cd);
    // Here the cell is a range in tenths of a second: a draw of 35 means 3.5 s to the first call.
    // Elsewhere the same column is read as a speed factor (birds and thieves) or as the gap
    // between shots.
    callTimer = BaseFunction::Random(cd.id, cd.num) / 10.0;
    speed = cellFloat(skillConfig, kSkillSpeed);
    setAtkSpeedRatio(static_cast<float>(cellInt(skillConfig, "atk_speed")));
    atkRange = static_cast<float>(CellParser::calcLevelData(cellText(skillConfig, "atk_range"), level));
    int offset = cellInt(skillConfig, kSkillRangeOffset);
    if (offset > 0 && moveType != MOVE_THIEF) {
        // Spreads the stopping distance: an offset of 60 adds from -30 to 29, so monsters with one
        // skill do not line up. A thief is left out because it uses the column as its grabbing
        // reach.
        atkRange += static_cast<float>((GameRandom::next() % offset) + offset / -2.0);
    }
    return true;
}

void Monster::reset(int monsterId, int monsterLevel) {
    if (monsterId != id) {
        id = monsterId;
        mConfig = cfg()->monsterTable.FindRowById(monsterId);
        if (mConfig == nullptr) return;
    }
    level = monsterLevel;
    int newAvatar = cellInt(mConfig, "avatar");
    // The figure is rebuilt only for another avatar or when there is none; otherwise the pooled
    // body is kept and setProps just restores its state.
    if (newAvatar != avatar || armature == nullptr) {
        avatar = newAvatar;
        clearBody();
        initBody();
        // Buff pictures of another figure sit where its own avatar row says.
        CellParser::readStringData(cellText(config, "thunderpos"), thunderOffset, 1.0f);
    }
    // A monster taken back from the pool starts with nothing pending from its last life.
    waitAction = WAIT_NONE;
    // After the body, since it reads the avatar's row and plays the first movement. The listening
    // is settled afterwards because another figure may have another move type.
    setProps();
    updateBirdHitListening();
}

void Monster::destroy() {
    // Runs first, so that no event reaches a monster that is partly taken apart.
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    birdHitListening = false;
    skillConfig = nullptr;
    mConfig = nullptr;
    if (barrelEffect) {
        barrelEffect->stop();
        barrelEffect->removeFromParent();
        engine::safeRelease(barrelEffect);
    }
    if (sheepEffect) {
        sheepEffect->unbind();
        sheepEffect->stop();
        sheepEffect->removeFromParent();
        engine::safeRelease(sheepEffect);
    }
    // Borrowed from the manager's pool without a reference, so it is just forgotten.
    bloodBar = nullptr;
    if (guideTarget) {
        guideTarget->stopAllActions();
        guideTarget->setVisible(false);
        engine::safeRelease(guideTarget);
    }
    targetHinder = nullptr;
    if (buff) {
        Buff* list = buff;
        // The member is cleared before the list is destroyed, so code called back from there finds
        // no buff list to use.
        buff = nullptr;
        list->destroy();
    }
    Moveable::destroy();
}

void Monster::changeBones(int kind) {
    if (changeConfig == nullptr) return;
    // The cell is a list such as "a:b|c:d": bone a gets b, then bone c gets d. Kind 1 is the look
    // at the start of a life; any other kind is the look after the drop.
    std::string cell = cellText(changeConfig, kind == 1 ? "bones" : "drop_change");
    std::vector<std::string> pieces;
    BaseFunction::SplitString(cell, "|", pieces);
    for (const std::string& piece : pieces) {
        std::vector<std::string> parts;
        BaseFunction::SplitString(piece, ":", parts);
        // A piece without both halves, an empty cell included, is skipped.
        if (parts.size() < 2) continue;
        changeBone(parts[0].c_str(), parts[1].c_str(), engine::Color3B(255, 255, 255), 0);
    }
}

void Monster::setBarrel(bool on) {
    shieldHp = 0;
    // The cell is a percentage of the full hp, and below 1 means this monster has no barrel at
    // all.
    int percent = cellInt(mConfig, kMonsterBarrelhp);
    if (percent < 1) {
        barrel = false;
        return;
    }
    barrel = on;
    if (!on) {
        if (barrelEffect) {
            barrelEffect->setVisible(false);
            barrelEffect->stop();
        }
    } else {
        if (barrelEffect == nullptr) {
            barrelEffect = BattleLayer::GetSingleton()->addEffect(kBarrelEffect, false);
            // Kept with a reference and merely hidden when the barrel goes, so that the next life
            // of this monster can use it again.
            if (barrelEffect) barrelEffect->retain();
        }
        if (barrelEffect) {
            barrelEffect->setVisible(true);
            barrelEffect->start(true, 0, 0.0f);
        }
        // With a maxHp of 400 and a cell of 50 the shield is 200. It is worked out from maxHp, so
        // the hp must be set before the barrel.
        shieldHp = static_cast<int>(static_cast<float>(maxHp) * percent / 100.0);
        // Places the new picture at once, without waiting for the next Tick.
        updateGuideTargetPos();
    }
    // Runs after shieldHp has its new value, as a standing shield can hide the body.
    setHideStatus();
}

void Monster::removeBarrel() {
    sound()->playEffectSoundById(kBarrelBreakSound, false);
    setBarrel(false);
    if (buff) buff->addBuff(kBarrelBreakBuff, 1);
}

// Goes by the picture, not by shieldHp or the barrel flag; the health bar uses it to choose its
// height.
bool Monster::haveBarrel() { return barrelEffect != nullptr && barrelEffect->isVisible(); }

void Monster::setHideStatus() {
    if (armature == nullptr) return;
    // Only a monster with a thunderbuff above 0 can be hidden here, either by the hide value of a
    // buff or by a shield that still holds.
    bool hidden = cellInt(mConfig, kMonsterThunderbuff) > 0 && (buffProps[BUFF_PROP_HIDE] > 0.0f || shieldHp > 0);
    armature->setVisible(!hidden);
}

void Monster::showGuideTarget(bool show) {
    // While the marker is held, Tick stops before the monster moves or attacks, so hiding it is
    // also what sets the monster going.
    if (show && guideTarget == nullptr) {
        // Held while it shows: the picture is the manager's, and may go with the layer first.
        guideTarget = battle()->findCanUseGuideTarget();
        if (guideTarget) guideTarget->retain();
    }
    if (guideTarget == nullptr) return;
    if (show) {
        guideTarget->stopAllActions();
        guideTarget->runAction(engine::RepeatForever::create(engine::Blink::create(0.5f, 1)));
        guideTarget->setVisible(true);
        updateGuideTargetPos();
    } else {
        guideTarget->stopAllActions();
        guideTarget->setVisible(false);
        engine::safeRelease(guideTarget);
    }
}

void Monster::updateGuideTargetPos() {
    // Moves the sheep, barrel and marker pictures, which are not children of the body and would
    // otherwise stay behind.
    if (sheepEffect && sheepEffect->isVisible()) {
        engine::Vec2 anchor;
        CellParser::readStringData(cellText(config, "sheeppos"), anchor, 1.0f);
        sheepEffect->setAnchorPoint(anchor);
        float y = pos.y + bodySize.height / 2.0f;
        sheepEffect->setPosition(engine::Vec2(pos.x, y));
        sheepEffect->setLocalZOrder(static_cast<int>(1000.0f - y));
    }
    if (barrelEffect && barrelEffect->isVisible()) {
        barrelEffect->setPosition(pos);
        // Lower on the screen is drawn in front: y 200 gives order 800, y 300 gives 700.
        barrelEffect->setLocalZOrder(static_cast<int>(1000.0f - pos.y));
    }
    if (guideTarget && guideTarget->isVisible()) {
        int h = static_cast<int>(cellFloat(config, kAvatarBloodheight) * bodyScale);
        guideTarget->setPosition(engine::Vec2(pos.x - 30.0f * bodyScale, pos.y + h + 50.0f));
    }
}

// ---------------------------------------------------------------- behaviour

void Monster::Tick(float dt) {
    if (armature == nullptr || armature->getParent() == nullptr || isDead()) return;
    // Placed ahead of the early returns below, so the pictures follow even a monster that is hurt,
    // frozen or waiting.
    updateGuideTargetPos();
    if (buff) buff->tickBuff(dt);
    if (barrel && shieldHp < 1) removeBarrel();
    // Tested a second time because ticking the buffs can take the last hp.
    if (isDead()) return;
    bool sheep = sheepEffect != nullptr && sheepEffect->isVisible();
    if (aniIndex == ANI_HURT) return;
    if (aniIndex == ANI_HIT) {
        // A bird that is being thrown back goes on flying while its hit movement plays; any other
        // monster stands still until that movement ends.
        if (moveType == MOVE_BIRD && birdState == 2 && !sheep) {
            speed = cellFloat(skillConfig, kSkillSpeed) * cellFloat(skillConfig, kSkillContinueCd);
            moveTo(dt);
            if (bloodBar) bloodBar->updatePos();
        }
        return;
    }
    BattleManager* mgr = battle();
    // A thief that carries a tool away keeps its course and looks for no new target.
    if (stealState != 2) mgr->findTarget(this);
    if (target && target->isDead()) {
        // With its target dead the monster stands idle, and the test on the movement keeps it from
        // restarting the animation at every tick.
        if (aniIndex != ANI_IDLE) playAni(ANI_IDLE, 1);
        return;
    }
    if (guideTarget) return;
    // Counted down before the freeze test, so the cooldown goes on running while the monster is
    // frozen.
    atkTimer -= dt;
    if (buffProps[BUFF_PROP_FREEZE] > 0.1f) return;
    bool inRange = mgr->isTargetInAtkRange(this);
    if (inRange) {
        if (aniIndex == ANI_COMMAND) return;
        if (cellInt(skillConfig, kSkillSptype) == 1) {
            callTimer -= dt;
            // One call at a time: with another still pending in the spawner the timer stays below
            // zero, and the call goes out at the first free tick.
            if (callTimer < 0.0 && mgr->spawning().getCallMonsterId() <= 0) {
                IdNum cd;
                CellParser::readStringData(cellText(skillConfig, "continue_cd"), cd);
                callTimer = BaseFunction::Random(cd.id, cd.num) / 10.0;
                mgr->spawning().setCallMonster(cellInt(skillConfig, "call_id"), this);
            }
        }
        // Reaching its target costs the monster its barrel, whatever shield is left.
        if (shieldHp > 0) removeBarrel();
    }
    // An attack under way, or a runner's hiding after it, is left to finish; onAnimationEvent
    // decides what follows.
    if (isAttacking() || aniIndex == ANI_ATK_HIDE) return;

    bool moving = true;
    bool thrownBack = moveType == MOVE_BIRD && birdState == 2;
    // Drops a tool that has left the field before the branches below touch it.
    liveHinder();
    if (moveType == MOVE_THIEF) {
        // Read from the row again at every tick, so the factor applied below does not pile up.
        speed = cellFloat(skillConfig, kSkillSpeed);
        // The thief's states: 0 wanders, 1 heads for a chosen tool, 2 carries it off, 3 turns away
        // because the tool was gone before it could be taken. Arriving in state 3 leads back to 0.
        if (stealState == 0 || stealState == 1) {
            if (targetHinder == nullptr) {
                if (stealState == 1) {
                    stealState = 3;
                    setDestPos(wanderPoint(), false);
                    setBodyDir(-1);
                }
            } else if (!isToolTargetCanTake()) {
                speed *= cellFloat(skillConfig, kSkillContinueCd);
                stealState = 1;
                engine::Vec2 tool = targetHinder->getToolPos();
                // Chosen so that the hand, not the middle of the body, meets the tool: for a tool
                // at x 600 and an offset of 40 a thief facing right goes to 560.
                engine::Vec2 dest(bodyDir == DIR_RIGHT ? tool.x - bulletPos.x : tool.x + bulletPos.x,
                                  tool.y - bulletPos.y);
                setDestPos(dest, false);
                setBodyDir(-1);
            } else {
                stealState = 2;
                targetHinder->beTakeAway();
                setDestPos(engine::Vec2(kThiefExitX, birthPos.y), false);
                setBodyDir(-1);
            }
        } else if (stealState == 2) {
            speed *= cellFloat(skillConfig, kSkillContinueCd);
        }
    } else if (!hitRun && inRange) {
        moving = false;
        // A runner attacks as soon as it is in range, without the cooldown the others wait for.
        if (moveType == MOVE_RUN) {
            doWaitAction(ANI_ATK);
            gotoFrame(armature, 1);
        } else if (atkTimer < 0.0 && !thrownBack) {
            // Restarted even when a buff forbids the attack, so a blocked attack costs a full
            // cooldown.
            atkTimer = atkCd;
            if (!(buffProps[BUFF_PROP_CANT_ATK] > 0.0f)) {
                stopAni();
                doWaitAction(ANI_ATK);
            }
        }
    } else if (moveType == MOVE_WALK && !inRange) {
        // Out of reach: the boat again (a walker running after its attack keeps its new line).
        mgr->setMonsterDestPos(this, false);
    }
    if (moveType == MOVE_BIRD) {
        speed = cellFloat(skillConfig, kSkillSpeed);
        // A bird with a state above 0 keeps flying even in the tick in which it has begun an
        // attack.
        if (birdState > 0) moving = true;
        if (birdState == 2) speed *= cellFloat(skillConfig, kSkillContinueCd);
    }
    if (moving && !sheep) {
        if (!isAttacking() && aniIndex != ANI_RUN) {
            runIndex = 1;
            playAni(ANI_RUN, moveType == MOVE_RUN ? 0 : 1);
        }
        moveTo(dt);
        if (bloodBar) bloodBar->updatePos();
        if (moveType == MOVE_THIEF && stealState == 2 && targetHinder) {
            // The carried tool's own actions are stopped, as they would pull against the position
            // set here at every tick.
            targetHinder->stopAllActions();
            targetHinder->setPosition(engine::Vec2(bodyDir == DIR_RIGHT ? pos.x + bulletPos.x : pos.x - bulletPos.x,
                                                   pos.y + bulletPos.y));
        }
    }
}

Tool* Monster::liveHinder() {
    // A tool that has left the field since it was chosen (a barrel that burst, a blast that
    // ended) is not touched again.
    if (targetHinder && !battle()->getTools().contains(targetHinder)) targetHinder = nullptr;
    return targetHinder;
}

engine::Vec2 Monster::wanderPoint() {
    int fx = static_cast<int>(flyPos.x);
    int fy = static_cast<int>(flyPos.y);
    // The area is centred on startPos: a flyPos.x of 200 draws 0 to 199 and takes off 100, so x
    // shifts by -100 to 99. With a size of 0 the result is startPos itself.
    return engine::Vec2(startPos.x + randMod(fx) - flyPos.x / 2.0f, startPos.y + randMod(fy) - flyPos.y / 2.0f);
}

bool Monster::isToolTargetCanTake() {
    if (liveHinder() == nullptr) return false;
    engine::Vec2 muzzle(bodyDir == DIR_RIGHT ? pos.x + bulletPos.x : pos.x - bulletPos.x, pos.y + bulletPos.y);
    // The reach is a square around the hand, tested on x and y separately, not a circle.
    float r = static_cast<float>(cellInt(skillConfig, kSkillRangeOffset));
    engine::Vec2 tool = targetHinder->getToolPos();
    return std::fabs(muzzle.x - tool.x) <= r && std::fabs(muzzle.y - tool.y) <= r;
}

void Monster::doWaitAction(int index) {
    // Starts a movement and, for an attack, sets when its blows fall. Actions left on the body are
    // stopped first, or a blow of the previous attack could still land.
    if (armature) armature->stopAllActions();
    waitAction = WAIT_NONE;
    float gap = 0.2f;
    if (multiShot) {
        // An empty cell and no weights draw the same single shot.
        shotNum = 1 + CellParser::getRandIndexByList(shotWeights.read(kSkillCallPos.of(skillConfig).str()));
        gap = cellFloat(skillConfig, kSkillContinueCd);
    }
    playAni(index, 0);
    double wait = -1.0;
    if (index == ANI_ATK) {
        sound()->playEffectSoundById(cellInt(skillConfig, kSkillAtkSound), false);
        if (cellInt(skillConfig, kSkillExplode) > 0) {
            gotoFrame(armature, 1);
            // A monster about to explode sheds its buffs as the blast begins.
            if (buff) buff->removeAllBuff();
        }
        waitAction = WAIT_ATK;
        // An attack speed of 0 in the data gives no wait rather than a division by zero.
        double perSpeed = atkSpeedRatio != 0.0f ? 1.0 / atkSpeedRatio : 0.0;
        // The cell holds the wait at normal speed: 0.6 s at a ratio of 1.5 becomes 0.4 s, in step
        // with a faster attack.
        wait = cellFloat(skillConfig, kSkillAtkWait) * perSpeed;
    }
    // A negative wait strikes at once; for a movement that is no attack waitAction is still
    // WAIT_NONE, and the call does nothing.
    if (wait < 0.0) {
        onWaitActionEnd();
        return;
    }
    if (armature == nullptr || shotNum > 3) return;
    if (shotWait == nullptr) shotWait = new ShotWait([this] { onWaitActionEnd(); });
    // Still running on a body the monster no longer wears: it stops there first.
    if (shotWait->getTarget() != nullptr) shotWait->getOriginalTarget()->stopAction(shotWait);
    shotWait->set(static_cast<float>(wait), gap, shotNum < 2 ? 1 : shotNum);
    armature->runAction(shotWait);
}

void Monster::onWaitActionEnd() {
    // The common end of waits, told apart by waitAction. The value is not cleared here, because
    // the later shots of one attack come through again and must find it.
    switch (waitAction) {
        case WAIT_ATK:
        case WAIT_ATK2:
            atk();
            break;
        case WAIT_DEAD:
            // Moved out of sight before the manager may take the monster back for another life.
            setPos(kHiddenPos, true);
            battle()->monsterDeadEnd(this);
            break;
        default:
            break;
    }
}

void Monster::onBirdHit(float x, float y) {
    // Birds hear of any bird being struck, the struck one included; one already thrown back is not
    // thrown again until it arrives.
    if (moveType != MOVE_BIRD || isDead() || birdState == 2) return;
    engine::Vec2 range;
    CellParser::readStringData(BattleConfig::iniText("bird_back_range"), range, 1.0f);
    // The range cell gives half the width and half the height of a box around the blow.
    if (std::fabs(x - pos.x) > range.x || std::fabs(y - pos.y) > range.y) return;
    if (armature) armature->stopAllActions();
    if (aniIndex != ANI_HIT) playAni(ANI_RUN, 1);
    birdState = 2;
    destPos.x = pos.x + BattleConfig::iniInt("bird_back") + randMod(BattleConfig::iniInt("bird_back_rand"));
    // With a bound of 50 the shift is 30 to 79, up or down with equal chance. It is added to the
    // height the bird was heading for, not to the one it is at.
    int dy = randMod(BattleConfig::iniInt("bird_back_rand_y")) + 30;
    if (GameRandom::next() % 2 != 0) dy = -dy;
    destPos.y += static_cast<float>(dy);
}

void Monster::onRoleRevive() {
    if (type != UNIT_MONSTER || isDead()) return;
    // Back to its own birth line, set off by 0 to 499 in x so that the monsters do not return in
    // one column.
    engine::Vec2 p(birthPos.x + GameRandom::next() % 500, birthPos.y);
    target = nullptr;
    if (armature) armature->stopAllActions();
    setPos(p, true);
    playAni(ANI_IDLE, 0);
}

void Monster::onBossDead() {
    if (type != UNIT_MONSTER || isDead()) return;
    // A blow rather than a direct removal, so the usual death follows. Allies and the saucer are
    // passed over.
    beenHit(kBossDeathBlow, HIT_NORMAL);
}

// ---------------------------------------------------------------- attacks

void Monster::atk() {
    // The blow comes some time after the attack began, so the target, the sheep spell and the
    // attack ban are looked at again here.
    if (target == nullptr) return;
    if (sheepEffect && sheepEffect->isVisible()) return;
    if (buffProps[BUFF_PROP_CANT_ATK] > 0.0f) return;
    if (cellInt(skillConfig, kSkillExplode) >= 1) {
        if (buff) buff->removeAllBuff();
        // Set directly, not through beenHit: no death movement starts, the attack movement plays
        // on, and its completion returns the body to the manager. The blast itself still strikes
        // below.
        hp = 0;
        battle()->someOneDead(type, engine::Vec2(-10000.0f, -1000.0f), call ? DEAD_SUMMONED : DEAD_NORMAL);
        PUSH_EVENT(GameEvent::ScreenShake, 5.0f);
    }
    if (cellInt(skillConfig, kSkillSptype) == 4) {
        // The spell works on monsters alone and replaces the damage; the caster's level goes along
        // to set the strength of the buff.
        if (Monster* victim = dynamic_cast<Monster*>(target)) victim->showChangeToSheepEff(level);
        return;
    }
    int kind = cellInt(skillConfig, kSkillType);
    liveHinder();
    if (kind == 0) {
        // A close blow lands on the tool in the way, if there is one, and the target behind it is
        // spared.
        if (targetHinder) {
            targetHinder->beenHit(attack);
        } else {
            target->beenHit(attack, HIT_NORMAL);
        }
        return;
    }
    if (kind != 1) return;
    engine::Vec2 start(bodyDir == DIR_RIGHT ? pos.x + bulletPos.x : pos.x - bulletPos.x, pos.y + bulletPos.y);
    int toolId = cellInt(skillConfig, kSkillToolId);
    // An enemy with a tool id throws that tool at the boat in place of firing a bullet.
    if (type == UNIT_MONSTER && toolId >= 1) {
        TableRow* toolRow = cfg()->toolTable.FindRowById(toolId);
        if (toolRow == nullptr) return;
        engine::Vec2 end = battle()->getRandBoatPos(moveType);
        Tool* tool = BattleLayer::GetSingleton()->addTool(start, end, toolRow, TOOL_OWNER_MONSTER, level);
        if (tool) tool->setBullet();
        return;
    }
    TableRow* bulletRow = cfg()->bulletTable.FindRowById(cellInt(skillConfig, kSkillBulletid));
    engine::Vec2 end;
    if (type == UNIT_MONSTER) {
        end.x = targetHinder ? targetHinder->getToolPos().x : battle()->getRandBoatPos(moveType).x;
        // Enemy shots fly level: the tool or the boat gives x alone, while the height stays that
        // of the muzzle.
        end.y = start.y;
    } else if (Monster* victim = dynamic_cast<Monster*>(target)) {
        // Aimed at the middle of the body's hit area, because getPos may lie outside it.
        end = victim->getMustHitPoint();
    } else {
        end = target->getPos();
    }
    BattleLayer::GetSingleton()->addBullet(start, end, type, bulletRow, level, 1);
}

// ---------------------------------------------------------------- hits and death

int Monster::hitByRect(const engine::Rect& rect, int crit) {
    // The answer is 0 for a miss, 1 for a plain hit and 2 for a critical one. The head is tried
    // first and the body only if the head was missed.
    RectData body = hitRect;
    if (moveType == MOVE_RUN) {
        const std::vector<RectData>& list = runHitRects();
        size_t index = 0;
        if (!isAttacking() && aniIndex == ANI_RUN && runIndex == 1 && armature) {
            int frame = armature->getAnimation()->getCurrentFrameIndex();
            // A runner's area follows the frame of its first run variant: frame 8 uses entry 2.
            // While attacking, or at a frame outside the bands, it is entry 0.
            index = frame >= 0 && frame <= 5 ? 1 : frame >= 6 && frame <= 10 ? 2 : frame >= 11 && frame <= 16 ? 3 : 0;
        }
        // A missing entry becomes an empty rectangle, which nothing can strike.
        body = index < list.size() ? list[index] : RectData();
    }
    float left = pos.x - bodySize.width / 2.0f;
    int result = 0;
    // A head hit that fails the draw still counts as a plain hit: with crit 30, draws 0 to 29 give
    // 2 and the rest 1. At crit 0 the head is not tested.
    if (crit > 0 && hits(headRect, left, pos.y, rect)) result = GameRandom::next() % 100 < crit ? 2 : 1;
    if (result == 0 && hits(body, left, pos.y, rect)) result = 1;
    return result;
}

const std::vector<RectData>& Monster::runHitRects() {
    // Parsed again only when the avatar row or the scale has changed, as this is asked for at each
    // test of a blow against a runner.
    if (runRectsRow != config || runRectsScale != bodyScale || config == nullptr) {
        CellParser::readStringData(cellText(config, "hit_rect"), runRects, bodyScale);
        runRectsRow = config;
        runRectsScale = bodyScale;
    }
    return runRects;
}

bool Monster::canBeHit() {
    if (moveType != MOVE_RUN) return true;
    // A runner can be struck in its first run variant and while attacking; in the second variant
    // and in hiding it cannot.
    return (aniIndex == ANI_RUN && runIndex == 1) || isAttacking();
}

float Monster::getAtkRangeOffset() { return static_cast<float>(cellInt(skillConfig, kSkillRangeOffset)); }

int Monster::getHitX(int side) {
    int x = static_cast<int>(pos.x);
    float edge = bodySize.width / 2.0f + hitRect.x;
    return static_cast<int>(side == DIR_LEFT ? x - edge : x + edge);
}

engine::Vec2 Monster::getMustHitPoint() {
    // For example, pos.x 500, a body 100 wide and a hitRect with x 20 and w 60 give 450 + 20 + 30
    // = 500.
    return engine::Vec2(pos.x - bodySize.width / 2.0f + hitRect.x + hitRect.w / 2.0f,
                        pos.y + hitRect.y + hitRect.h / 2.0f);
}

int Monster::beenHit(int damage, int hitType) {
    int explode = cellInt(skillConfig, kSkillExplode);
    // Once the blast has begun, blows do nothing, so the monster cannot be killed out of its own
    // explosion.
    if (explode > 0 && isAttacking()) return 0;
    int dealt = Moveable::beenHit(damage, hitType);
    double percent = 0.0;
    int height = 0;
    // The percentage is that of the shield while one holds, otherwise of the hp: with maxHp 400
    // and a barrelhp of 50, a shield down to 50 shows 25.
    if (shieldHp <= 0) {
        percent = maxHp > 0 ? static_cast<double>(hp) / maxHp * 100.0 : 0.0;
        height = static_cast<int>(cellFloat(config, kAvatarBloodheight) * cellFloat(mConfig, kMonsterBodysize));
    } else {
        int full = static_cast<int>(static_cast<float>(maxHp) * cellInt(mConfig, kMonsterBarrelhp) / 100.0);
        percent = full > 0 ? static_cast<double>(shieldHp) / full * 100.0 : 0.0;
        height = kShieldHitHeight;
    }
    int sptype = cellInt(skillConfig, kSkillSptype);
    if (dealt > 0) {
        engine::Vec2 at(pos.x, pos.y + height);
        BattleLayer::GetSingleton()->showHit(at, dealt, hitType);
        if (moveType == MOVE_BIRD) PUSH_EVENT(GameEvent::BirdHit, pos.x, pos.y);
        // Below 1 the monster shows a floating bar from the pool; the others report their state
        // through BattleProgress instead.
        if (sptype < 1) {
            // A kept bar that another monster has taken over since is not ours any more.
            if (bloodBar == nullptr || (bloodBar->isShowing() && bloodBar->getOwner() != this))
                bloodBar = battle()->findCanUseBloodBar();
            if (bloodBar) bloodBar->show(this, static_cast<int>(percent));
        } else {
            // The percentage runs to 100, so 5 hp left of 1000 gives 0.5 and already counts as the
            // boss's end.
            if (percent <= 1.0) {
                PUSH_EVENT(GameEvent::BossDead);
                battle()->onBossDead();
            }
            PUSH_EVENT(GameEvent::BattleProgress, static_cast<int>(percent), pos);
        }
    }
    if (!isDead()) {
        int hurtAt = cellInt(mConfig, kMonsterHurtChangePercent);
        if (shieldHp <= 0 && !manic && hurtAt > 0 && percent <= hurtAt) {
            // Once in a life. The new skill is not set here but when the hurt movement completes.
            manic = true;
            if (armature) armature->stopAllActions();
            playAni(ANI_HURT, 0);
        }
        int hatAt = cellInt(changeConfig, kChangeDropHatPercent);
        if (shieldHp <= 0 && !hatDropped && changeConfig && hatAt > 0 && percent <= hatAt) {
            // Also once in a life; the pieces change when the hit movement completes, so that the
            // drop is seen.
            hatDropped = true;
            if (armature) armature->stopAllActions();
            playAni(ANI_HIT, 0);
        }
    } else {
        changeBones(2);
    }
    return dealt;
}

void Monster::dead() {
    if (type == UNIT_UFO) return;
    showGuideTarget(false);
    sound()->playEffectSoundById(deadSound, false);
    // Read before the buffs are removed, since that may clear the very value that tells a sheep
    // from a normal body.
    bool asSheep = buffProps[BUFF_PROP_CANT_ATK] > 0.0f;
    if (buff) buff->removeAllBuff();
    if (!asSheep) {
        if (armature) armature->stopAllActions();
        // Dying in the middle of the hit movement means its completion will not come, so its
        // change of pieces is made now.
        if (aniIndex == ANI_HIT) changeBones(2);
        updateAniSpeed();
        // The end of this movement starts the fade, and the end of the fade hands the monster
        // back.
        playAni(ANI_DEAD, 0);
        if (moveType == MOVE_WALK) showDiePicture();
        return;
    }
    // A sheep shows no death movement of the body: an effect plays in its place, and
    // onSheepDeadEnd finishes the life.
    buffProps[BUFF_PROP_HIDE] = 1.0f;
    setHideStatus();
    Effect* effect = BattleLayer::GetSingleton()->addEffect(
        moveType == MOVE_WALK ? kSheepDeathWalker : kSheepDeathOther, false);
    if (effect == nullptr) {
        // Without the picture the monster still goes back to the pool once it would have ended.
        waitAction = WAIT_DEAD;
        if (armature) {
            armature->runAction(engine::Sequence::create(engine::DelayTime::create(kDeadFadeSeconds),
                                                         engine::CallFunc::create([this] { onWaitActionEnd(); })));
        }
        return;
    }
    effect->bind(this, &Monster::onSheepDeadEnd);
    effect->start(false, 0, 0.0f);
    effect->setPosition(pos);
    effect->setLocalZOrder(static_cast<int>(1000.0f - pos.y));
}

void Monster::showDiePicture() {
    engine::Sprite* picture = engine::Sprite::create(kDiePicture);
    if (picture == nullptr) return;
    picture->setPosition(pos);
    picture->setOpacity(0);
    BattleLayer::GetSingleton()->addNode(picture, kDiePictureZ);
    // The picture lives on the layer, not on the body: it keeps the monster alive until it
    // ends, and a picture dropped with the layer calls nothing.
    retain();
    std::shared_ptr<Monster> keep(this, [](Monster* m) { m->release(); });
    picture->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, 100.0f)),
                                 engine::CallFunc::create([keep, picture] { keep->monsterDieEnd(picture); })),
        engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
}

void Monster::monsterDieEnd(engine::Node* picture) {
    if (picture) picture->removeFromParent();
    // The death of a monster with a special skill is reported as a boss's, and not before its
    // picture has ended.
    if (cellInt(skillConfig, kSkillSptype) > 0) battle()->someOneDead(type, pos, DEAD_BOSS);
}

void Monster::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                               const std::string& movementName) {
    (void)arm;
    bool exploding = cellInt(skillConfig, kSkillExplode) > 0;
    if (kind == engine::anim::MovementEventType::COMPLETE) {
        if (aniIndex == ANI_RUN && moveType == MOVE_RUN) {
            // Goes 1, 2, 1, 2; with it the runner changes between open to blows and out of reach,
            // see canBeHit.
            runIndex = runIndex < 2 ? runIndex + 1 : 1;
            playAni(ANI_RUN, 0);
            gotoFrame(armature, 1);
            return;
        }
        if (!isAttacking()) {
            // The runner's fighting circle: the attack ends in hiding, and the end of hiding
            // starts the next attack, with no part for Tick.
            if (movementName == kAniNames[ANI_ATK_HIDE]) {
                doWaitAction(ANI_ATK);
                gotoFrame(armature, 1);
            } else if (movementName == kAniNames[ANI_DEAD]) {
                waitAction = WAIT_DEAD;
                if (armature) {
                    armature->runAction(
                        engine::Sequence::create(engine::FadeOut::create(kDeadFadeSeconds),
                                                 engine::CallFunc::create([this] { onWaitActionEnd(); })));
                }
            } else if (movementName == kAniNames[ANI_HURT]) {
                int rage = cellInt(mConfig, "skill_s");
                // The rage skill takes effect here, after the hurt movement; without one the
                // monster keeps its old skill.
                if (rage > 0) setSkill(rage);
                playAni(ANI_IDLE, 1);
            } else if (movementName == kAniNames[ANI_HIT]) {
                changeBones(2);
                // A bird goes straight back to flying; others stand, and Tick starts them again.
                playAni(moveType == MOVE_BIRD ? ANI_RUN : ANI_IDLE, 1);
            } else {
                playAni(ANI_IDLE, 1);
            }
            return;
        }
        if (cellInt(skillConfig, kSkillHitrun) > 0) {
            const RectData& band = hitRunBand.read(kMonsterBirthpos.of(mConfig).str(), 1.0f);
            // The band is centred on its y: with y 300 and h 100 the new height is 250 to 349,
            // while x stays the same.
            engine::Vec2 dest(pos.x, band.y + randMod(static_cast<int>(band.h)) - band.h / 2.0f);
            setDestPos(dest, true);
            hitRun = true;
        }
        if (!exploding) {
            if (moveType == MOVE_BIRD) {
                playAni(ANI_RUN, 1);
                setDestPos(engine::Vec2(0.0f, 0.0f), true);
            } else if (moveType == MOVE_RUN) {
                playAni(ANI_ATK_HIDE, 0);
                gotoFrame(armature, 1);
            } else {
                playAni(ANI_IDLE, 1);
            }
        } else {
            // The exploder's hp was already set to 0 in atk, so the body goes back without a death
            // movement.
            setPos(kHiddenPos, true);
            battle()->monsterDeadEnd(this);
        }
        return;
    }
    // Ends the looping attack pose that setProps started an exploding monster in.
    if (kind == engine::anim::MovementEventType::LOOP_COMPLETE && isAttacking() && exploding) playAni(ANI_RUN, 1);
}

void Monster::onMoveArrived() {
    // The bird has reached the point it was thrown to and may attack and be thrown again.
    if (birdState == 2) birdState = 0;
    if (hitRun && sameInt(pos, destPos)) {
        hitRun = false;
        if (aniIndex != ANI_IDLE) playAni(ANI_IDLE, 1);
    }
    if (moveType == MOVE_THIEF) {
        engine::Vec2 next = wanderPoint();
        // Past this line a thief has got away; the blow takes it off the field through the usual
        // death.
        if (pos.x >= kThiefLeaveX) beenHit(kThiefSelfHit, HIT_NORMAL);
        // Arriving is what makes a thief wander: another random point around startPos at each
        // stop.
        setDestPos(next, false);
        if (stealState == 3) {
            setBodyDir(0);
            stealState = 0;
        }
    }
    if (moveType == MOVE_BIRD && !battle()->isTargetInAtkRange(this)) setDestPos(engine::Vec2(0.0f, 0.0f), false);
}

// ---------------------------------------------------------------- the sheep

void Monster::showChangeToSheepEff(int casterLevel) {
    if (sheepEffect == nullptr) {
        sheepEffect = BattleLayer::GetSingleton()->addEffect(kSheepChangeEffect, false);
        if (sheepEffect) {
            // Kept for the monster's life, so that a second spell reuses the picture.
            sheepEffect->retain();
            sheepEffect->setScale(bodyScale);
        }
    }
    if (armature) armature->setVisible(false);
    if (sheepEffect == nullptr) {
        // No picture in the data: the spell still lands.
        if (buff) buff->addBuff(kSheepBuff, casterLevel);
        return;
    }
    sheepEffect->bind(this, &Monster::onChangeSheepEnd);
    // The buff comes only when the effect ends, so the caster's level travels in the effect until
    // then.
    sheepEffect->setUserInt(casterLevel);
    sheepEffect->setVisible(true);
    sheepEffect->start(false, 0, 0.0f);
    updateGuideTargetPos();
}

void Monster::onChangeSheepEnd(engine::Node* effect) {
    // Read first, before the effect is let go; without an effect the level falls back to 1.
    int casterLevel = effect ? effect->getUserInt() : 1;
    if (sheepEffect) {
        sheepEffect->setVisible(false);
        // The picture no longer needs its monster: it must not keep it alive while it waits.
        sheepEffect->unbind();
    }
    if (buff) buff->addBuff(kSheepBuff, casterLevel);
}

void Monster::onSheepDeadEnd(engine::Node* effect) {
    setPos(kHiddenPos, true);
    battle()->monsterDeadEnd(this);
    // This effect was made for one death and is not kept, so it leaves the layer now.
    if (effect) effect->removeFromParent();
}

}  // namespace battle
