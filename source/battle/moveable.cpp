// The unit base: body, path, health and animation names of every battle unit.
#include "battle/moveable.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "battle/battle_config.h"
#include "battle/battle_func.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/game_random.h"
#include "core/screen_size.h"
#include "engine/anim/armature.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/anim/bone.h"
#include "engine/base/log.h"

namespace battle {

// Carries the shared life of a battle unit: set-up, movement, animation, damage and tear-down,
// with empty hooks that subclasses override. initBase finds the avatar row, builds the body
// through initBody and registers the event handlers, so id, avatar, type and bodyScale have to be
// set before it runs. From then on setDestPos picks a goal, moveTo steps towards it and
// onMoveArrived reports the end. Damage flows from beenHit to subHp, which calls dead and then
// tells the battle manager. The animation index and the buff property block are shared state:
// together they set the playing speed, and freezing also stops movement.
const char* const kAniNames[ANI_COUNT] = {"nil",  "idle", "run", "atk",    "atk_hide", "load",     "magic",
                                          "hit",  "hurt", "dead", "zhihui", "tele",     "tele_back"};

namespace {

// A skeleton that failed to load (or was never listed) stands in as a plain body of the
// avatar's hit size with no movements: every movement plays the engine's short placeholder
// and completes, so a battle waiting for an animation's end goes on.
bool ensureSkeleton(const std::string& name, TableRow* row) {
    // An empty name fails outright and leaves the unit without an armature, which is why the
    // methods below test armature for null.
    engine::anim::ArmatureDataManager* lib = engine::anim::ArmatureDataManager::getInstance();
    if (name.empty()) return false;
    if (lib->isLoaded(name)) return true;
    static std::set<std::string> told;
    // The set remembers the names already reported, so many units sharing one missing skeleton log
    // a single warning.
    if (told.insert(name).second)
        engine::logf(engine::LogLevel::Warning, "avatar %d: skeleton \"%s\" is not loaded; a placeholder body stands in",
                     row ? row->Get("id").toInt() : 0, name.c_str());
    auto data = std::make_shared<engine::anim::SkeletonData>();
    data->name = name;
    data->width = 100.0f;
    data->height = 150.0f;
    lib->addArmatureData(data);
    return true;
}

// Registers the item, and releases it here when the dispatcher refuses it, since nobody else
// would.
void listen(Moveable* unit, unsigned int id, CallbackItem* item) {
    (void)unit;
    if (item && !EventsDispatcher::GetSingleton()->RegisterEventProc(id, item)) ReleaseCallBackItem(item);
}

}  // namespace

// The order of the rules decides the name. A multi-shot attack returns early: "atk" with shotNum 2
// gives "atk2", with no weapon id or "_s". With weapon 7 the hero's "idle" becomes "idle7", while
// "zhihui" stays bare.
std::string Moveable::buildAniName(int index, const AniNameRules& rules) {
    // An index out of range falls back to "nil" instead of reading past the table.
    std::string name = kAniNames[index >= 0 && index < ANI_COUNT ? index : 0];
    if (rules.multiShot && index == ANI_ATK) return name + std::to_string(rules.shotNum);
    if (rules.weaponSuffix && index != ANI_COMMAND) name += std::to_string(rules.weaponId);
    // A runner takes this branch for every index, so even its "idle" and "atk" never get "_s" when
    // it is manic.
    if (rules.moveType == MOVE_RUN) {
        if (index == ANI_RUN) name += std::to_string(rules.runIndex);
    } else if (rules.manic && (index == ANI_IDLE || index == ANI_RUN || index == ANI_ATK)) {
        name += "_s";
    }
    return name;
}

Moveable::Moveable() {
    defaultAniSpeed = BattleConfig::iniFloat("default_ani_speed");
    jumpArcBase = BattleConfig::iniFloat("bullet_parabola_base");
}

Moveable::~Moveable() {
    // A unit released without its destroy (a half-built one) still lets its body go and
    // leaves no handler behind.
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    clearBody();
}

bool Moveable::init() {
    return true;
}

void Moveable::destroy() {
    if (armature == nullptr) return;
    // Handlers go first, so no event can reach the unit while its body is being taken apart.
    EventsDispatcher::GetSingleton()->UnregisterEventProc(this);
    target = nullptr;
    stopAni();
    clearBody();
    config = nullptr;
}

void Moveable::Tick(float dt) {
    (void)dt;
}

int Moveable::getId() {
    return id;
}

engine::ui::Widget* Moveable::getBody() {
    return body;
}

engine::Size Moveable::getBodySize() {
    return bodySize;
}

void Moveable::onTouchEvent(engine::Ref* sender, int phase) {
    (void)sender, (void)phase;
}

void Moveable::onTouched() {}

void Moveable::onAnimationEvent(engine::anim::Armature* arm, engine::anim::MovementEventType kind,
                                const std::string& movementName) {
    (void)arm, (void)kind, (void)movementName;
}

void Moveable::onFrameEvent(engine::anim::Bone* bone, const std::string& frameEvent, int originFrame,
                            int currentFrame) {
    (void)bone, (void)frameEvent, (void)originFrame, (void)currentFrame;
}

void Moveable::moveTo(float dt) {
    (void)dt;
    // A frozen unit keeps its arc progress and destination, and carries on from there once the
    // property drops.
    if (buffProps[BUFF_PROP_FREEZE] > 0.1f) return;
    float step = speed + speed * buffProps[BUFF_PROP_MOVE_SPEED];
    if (moveType == MOVE_JUMP) {
        // The arc is measured along x only. From (100, 0) to (500, 0) dx is 400; at speed 10 tick
        // 40 gives t = 1, and tick 41 makes 410, which is past dx and counts as arrival. The check
        // comes before the division below, so t stays at or below 1.
        float dx = std::fabs(destPos.x - startPos.x);
        arcProgress += speed;
        if (arcProgress > dx) {
            onMoveArrived();
            return;
        }
        float base = jumpArcBase;
        // A zero divisor from the data gives a flat jump rather than a division by zero.
        float height = base != 0.0f ? dx / base / 2.0f : 0.0f;
        // The control point sits above the midpoint. With dx 400 and base 2 the height is 400 / 2
        // / 2 = 100, so a jump from (100, 0) to (500, 0) bends towards (300, 100).
        engine::Vec2 control((startPos.x + destPos.x) / 2.0f, (startPos.y + destPos.y) / 2.0f + height);
        float t = dx > 0.0f ? arcProgress / dx : 1.0f;
        setPos(BattleFunc::bezierCurve(startPos, destPos, control, t), false);
        return;
    }
    // Positions match when their whole parts do, so 12.1 and 12.9 are equal. Exact float equality
    // might never be reached by stepping.
    auto same = [](const engine::Vec2& a, const engine::Vec2& b) {
        return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
    };
    if (same(pos, destPos)) {
        onMoveArrived();
        return;
    }
    engine::Vec2 next = BattleFunc::getLinePos(pos, destPos, step);
    // The drawing order is refreshed only while about one unit or more of height is left to cover;
    // a level walk keeps its order.
    setPos(next, std::fabs(next.y - destPos.y) >= 0.99999f);
    if (same(pos, destPos)) onMoveArrived();
}

// moveTo calls this again on every tick the unit stands at its destination, so an override must
// cope with repeats or set a new goal.
void Moveable::onMoveArrived() {}

int Moveable::beenHit(int damage, int hitType) {
    // Without this test a further hit on a dead unit would run dead and the report in subHp a
    // second time.
    if (isDead()) return 0;
    return subHp(hitType == HIT_HEAD ? damage * 2 : damage);
}

void Moveable::dead() {}

float Moveable::getAtkRange() {
    return 0.0f;
}

bool Moveable::initBase() {
    config = CommonConfig::GetSingleton()->avatarTable.FindRowById(avatar);
    // Fails before any handler is registered, so a bad avatar id leaves nothing to undo here.
    if (config == nullptr) return false;
    isLeft = config->Get("isleft").toInt() > 0;
    initBody();
    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    (void)events;
    listen(this, GameEvent::BattlePause, CallBackItemMaker(this, &Moveable::onPause));
    listen(this, GameEvent::BattleOver, CallBackItemMaker(this, &Moveable::onGameOver));
    listen(this, GameEvent::MonstersPause, CallBackItemMaker(this, &Moveable::onMonsterPause));
    return true;
}

bool Moveable::initBody() {
    target = nullptr;
    for (float& p : buffProps) p = 0.0f;
    if (config == nullptr) config = CommonConfig::GetSingleton()->avatarTable.FindRowById(avatar);
    if (config == nullptr) return false;
    moveType = config->Get("move_type").toInt();
    CellParser::readStringData(config->Get("flypos").str(), flyPos, 1.0f);
    clearBody();
    const std::string name = config->Get("role").str();
    if (ensureSkeleton(name, config)) armature = engine::anim::Armature::create(name);
    if (armature) {
        // Holds the armature independently of any parent; below game id 1 it is not added to a
        // layer at all. clearBody gives this reference back.
        armature->retain();
        armature->getAnimation()->setSpeedScale(defaultAniSpeed * aniSpeedRatio);
        // Both callbacks capture the bare this pointer, so they must be cleared before the unit
        // goes; clearBody does that.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](engine::anim::Armature* a, engine::anim::MovementEventType kind, const std::string& movement) {
                onAnimationEvent(a, kind, movement);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](engine::anim::Bone* bone, const std::string& ev, int origin, int current) {
                onFrameEvent(bone, ev, origin, current);
            });
    }
    updateSize();
    if (armature && Singleton<BattleManager>::GetSingleton()->getGameId() >= 1) {
        engine::Node* units = BattleLayer::GetSingleton()->getNodeLayer(avatar, BattleLayer::KIND_ARMATURE, config);
        if (units) units->addChild(armature);
    }
    switch (type) {
        case UNIT_ROLE:
            weaponSuffix = true;
            // 1500 and -1000 are x targets to either side: a unit at x 300 turns right for the
            // first and left for the second.
            setBodyDir(1500);
            break;
        case UNIT_ALLY:
            weaponSuffix = false;
            setBodyDir(1500);
            break;
        case UNIT_MONSTER:
            weaponSuffix = false;
            setBodyDir(-1000);
            break;
        default:
            break;
    }
    updateSize();
    return true;
}

void Moveable::clearBody() {
    if (armature == nullptr) return;
    body = nullptr;
    // The body may outlive the unit for a moment (its parent holds it): it calls nothing back.
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    armature->getAnimation()->setFrameEventCallFunc(nullptr);
    armature->stopAllActions();
    armature->removeFromParent();
    engine::safeRelease(armature);
    config = nullptr;
}

void Moveable::updateSize() {
    if (armature == nullptr) return;
    armature->setScale(bodyScale);
    engine::Size s = armature->getContentSize();
    bodySize = engine::Size(s.width * bodyScale, s.height * bodyScale);
}

void Moveable::setBodyDir(int targetX) {
    // -1 is a marker, not a coordinate: it means face the current destination. A target at exactly
    // the unit's own x gives left.
    float x = targetX == -1 ? destPos.x : static_cast<float>(targetX);
    bodyDir = x > pos.x ? DIR_RIGHT : DIR_LEFT;
    if (armature == nullptr) return;
    // Art drawn facing the wanted way keeps a positive x scale, otherwise it is mirrored.
    // Left-facing art at scale 0.8 that must look right gets -0.8.
    bool artFaces = isLeft ? bodyDir == DIR_LEFT : bodyDir == DIR_RIGHT;
    armature->setScaleX(artFaces ? bodyScale : -bodyScale);
}

void Moveable::setPos(const engine::Vec2& p, bool updateZ) {
    if (armature) {
        armature->setPosition(p);
        if (updateZ) {
            ScreenSize* screen = ScreenSize::GetSingleton();
            float top = screen->getGameSize().height * screen->getGameHeightScale();
            // Lower on the screen means drawn in front: with a top of 640, y 200 gives order 450
            // and y 300 gives 350.
            armature->setLocalZOrder(static_cast<int>(top - p.y + 10.0f));
        }
    }
    pos = p;
    // The first position ever set becomes the birth position. Only y is compared with the initial
    // -1000, and birds steer by this height later.
    if (birthPos.y == -1000.0f) birthPos = p;
}

// The meaning of flag depends on the move type. Walkers and runners keep their present y without
// it; birds ignore dest and use flag to choose between zig-zag and flying back.
void Moveable::setDestPos(const engine::Vec2& dest, bool flag) {
    switch (moveType) {
        case MOVE_WALK:
        case MOVE_RUN:
            destPos = dest;
            if (!flag) destPos.y = pos.y;
            break;
        case MOVE_BIRD:
            if (!flag) {
                birdState = 0;
                destPos.x = pos.x - flyPos.x;
                // Alternates around the birth height. With birth y 300 and flyPos (80, 40), a bird
                // at (500, 300) heads for (420, 340), and from there for (340, 260).
                destPos.y = pos.y <= birthPos.y ? birthPos.y + flyPos.y : birthPos.y - flyPos.y;
            } else {
                birdState = 1;
                destPos.x = pos.x + flyPos.x;
                // The random 5 units also decide the next zig-zag: ending at the birth height
                // sends the bird up next, ending above it sends it down.
                destPos.y = (GameRandom::next() % 2) == 1 ? birthPos.y + 5.0f : birthPos.y;
            }
            break;
        case MOVE_THIEF:
            destPos = dest;
            // Only the first destination is stored in startPos; later ones leave it alone, so it
            // stays the centre for wandering.
            if (!thiefTargetSet) {
                thiefTargetSet = true;
                startPos = dest;
            }
            break;
        case MOVE_JUMP:
            destPos = dest;
            startPos = pos;
            break;
        default:
            break;
    }
    // A new destination restarts the arc; leftover progress would make the next jump begin part
    // way or end at once.
    arcProgress = 0.0f;
}

void Moveable::playAni(int index, int loop) {
    // The index must be set before the speed update, because the attack and load ratios are chosen
    // by it.
    aniIndex = index;
    updateAniSpeed();
    if (armature == nullptr) return;
    armature->getAnimation()->play(getAniName(index), -1, loop);
}

void Moveable::stopAni() {
    if (armature) {
        armature->getAnimation()->stop();
        armature->stopAllActions();
    }
    aniIndex = ANI_NIL;
}

std::string Moveable::getAniName(int index) const {
    AniNameRules rules;
    rules.weaponSuffix = weaponSuffix;
    rules.weaponId = weaponId;
    rules.multiShot = multiShot;
    rules.shotNum = shotNum;
    rules.moveType = moveType;
    rules.runIndex = runIndex;
    rules.manic = manic;
    return buildAniName(index, rules);
}

void Moveable::setAtkSpeedRatio(float r) {
    atkSpeedRatio = r;
    updateAniSpeed();
}

void Moveable::setLoadSpeedRatio(float r) {
    loadSpeedRatio = r;
    updateAniSpeed();
}

void Moveable::setAniSpeedRatio(float r) {
    aniSpeedRatio = r;
    updateAniSpeed();
}

float Moveable::currentAniSpeed() const {
    if (buffProps[BUFF_PROP_FREEZE] > 0.1f) return 0.0f;
    float factor = aniIndex == ANI_ATK ? atkSpeedRatio : aniIndex == ANI_LOAD ? loadSpeedRatio : 1.0f;
    // The buff is a fraction added to the ratio. Default speed 1, ratio 1, buff 0.5 and an attack
    // ratio of 1.2 give 1 * 1.5 * 1.2 = 1.8.
    return defaultAniSpeed * (aniSpeedRatio + aniSpeedRatio * buffProps[BUFF_PROP_ANI_SPEED]) * factor;
}

void Moveable::updateAniSpeed() {
    if (armature) armature->getAnimation()->setSpeedScale(currentAniSpeed());
}

void Moveable::setHp(int v) {
    hp = maxHp = v;
}

void Moveable::setMaxHp(int v) {
    maxHp = v;
}

int Moveable::subHp(int damage) {
    // Healing (negative damage) passes the shield by. A shield of 30 hit for 50 drops to -20, so
    // 20 goes on to the hit points and the shield ends at 0.
    if (shieldHp > 0 && damage > 0) {
        shieldHp -= damage;
        if (shieldHp >= 0) return damage;
        damage = -shieldHp;
        shieldHp = 0;
    }
    int taken = damage;
    hp -= damage;
    // With 30 hit points and 50 damage, hp is -20 here and taken becomes 30.
    if (hp < 0) taken += hp;  // the overshoot is not taken
    if (hp > maxHp) hp = maxHp;
    if (hp < 0) hp = 0;
    if (isDead()) {
        // dead runs before the report, so its effects are already in place when the manager hears
        // of the death.
        dead();
        Singleton<BattleManager>::GetSingleton()->someOneDead(type, pos, call ? DEAD_SUMMONED : DEAD_NORMAL);
    }
    return taken;
}

bool Moveable::changeBone(const char* bone, const char* display, const engine::Color3B& colour, int index) {
    if (bone == nullptr || display == nullptr || armature == nullptr) return false;
    engine::anim::Bone* b = armature->getBone(bone);
    if (b == nullptr) return false;
    engine::Node* skin = engine::anim::Bone::createSkin(display);
    // All checks come before the first change, so a failed call leaves the bone's colour and
    // display as they were.
    if (skin == nullptr) return false;
    b->setColor(colour);
    b->addDisplay(skin, index);
    b->changeDisplayWithIndex(index, true);
    return true;
}

void Moveable::onPause(bool paused) {
    if (armature == nullptr) return;
    if (paused) {
        armature->pause();
    } else {
        armature->resume();
    }
}

void Moveable::onMonsterPause(bool paused) {
    if (type == UNIT_MONSTER) onPause(paused);
}

void Moveable::onGameOver() {
    // A dying unit keeps its death animation instead of being put back to idle.
    if (waitAction == WAIT_DEAD || isDead()) return;
    stopAni();
    playAni(ANI_IDLE, 1);
}

float Moveable::calcPropSpeed(int value) {
    (void)value;
    return 2.0f;
}

}  // namespace battle
