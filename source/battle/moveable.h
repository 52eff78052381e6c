#pragma once

#include <string>

#include "engine/anim/armature_animation.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

class TableRow;
namespace engine {
namespace anim {
class Armature;
class Bone;
}  // namespace anim
namespace ui {
class Widget;
}
}  // namespace engine

namespace battle {

// Unit types.
enum UnitType : int { UNIT_ROLE = 0, UNIT_MONSTER = 1, UNIT_ALLY = 2, UNIT_UFO = 3 };
// Move types (avatar.txt "move_type").
enum MoveType : int { MOVE_WALK = 0, MOVE_RUN = 1, MOVE_BIRD = 2, MOVE_THIEF = 4, MOVE_JUMP = 5 };
// Facing.
enum BodyDir : int { DIR_LEFT = 3, DIR_RIGHT = 4 };
// Hit types passed to beenHit.
enum HitType : int { HIT_PLAIN = 0, HIT_NORMAL = 1, HIT_HEAD = 2, HIT_BUFF = 3 };
// Animation indexes; the names are kAniNames[index].
enum AniIndex : int {
    ANI_NIL = 0,
    ANI_IDLE = 1,
    ANI_RUN = 2,
    ANI_ATK = 3,
    ANI_ATK_HIDE = 4,
    ANI_LOAD = 5,
    ANI_MAGIC = 6,
    ANI_HIT = 7,
    ANI_HURT = 8,
    ANI_DEAD = 9,
    ANI_COMMAND = 10,
    ANI_TELE = 11,
    ANI_TELE_BACK = 12,
    ANI_COUNT = 13,
};
extern const char* const kAniNames[ANI_COUNT];

// Slots of the buff property block that buffs write and units read.
enum BuffProp : int {
    BUFF_PROP_FREEZE = 1,       // above 0.1: no step, animation speed 0
    BUFF_PROP_MOVE_SPEED = 3,   // added fraction of the move speed
    BUFF_PROP_ANI_SPEED = 4,    // added fraction of the animation speed
    BUFF_PROP_HIDE = 5,         // above 0: the monster hides
    BUFF_PROP_CANT_ATK = 6,     // above 0: the monster does not attack
    BUFF_PROP_COUNT = 7,
};

// Wait-action kinds.
enum WaitAction : int { WAIT_NONE = 0, WAIT_ATK = 1, WAIT_DEAD = 3, WAIT_ATK2 = 4 };

// What decides the name of an animation index: see Moveable::buildAniName.
struct AniNameRules {
    bool weaponSuffix = false;  // the hero: names carry the weapon id ("zhihui" never)
    int weaponId = 0;
    bool multiShot = false;     // "atk" carries the shot index and nothing else
    int shotNum = 1;
    int moveType = MOVE_WALK;   // a runner's "run" carries its variant and never "_s"
    int runIndex = 1;
    bool manic = false;         // others: "idle", "run" and "atk" take "_s" when enraged
};

// The base of every battle unit (hero, monster, ally, flying saucer): a reference-counted
// object (not a node) that owns the unit's skeletal-animation body, its path, its health
// and the animation-name rules.
class Moveable : public engine::Ref {
public:
    Moveable();
    ~Moveable() override;

    virtual bool init();
    // Removes the unit's event handlers, clears its target, stops and drops its body.
    virtual void destroy();
    virtual void Tick(float dt);
    virtual int getId();
    virtual engine::ui::Widget* getBody();
    virtual engine::Size getBodySize();
    virtual void onTouchEvent(engine::Ref* sender, int phase);
    virtual void onTouched();
    virtual void onAnimationEvent(engine::anim::Armature* armature, engine::anim::MovementEventType kind,
                                  const std::string& movementName);
    virtual void onFrameEvent(engine::anim::Bone* bone, const std::string& frameEvent, int originFrame,
                              int currentFrame);
    // One step towards the destination (a jumper follows an arc); calls onMoveArrived on arrival.
    virtual void moveTo(float dt);
    virtual void onMoveArrived();
    // The damage taken: 0 when dead; a head shot doubles it.
    virtual int beenHit(int damage, int hitType);
    virtual void dead();
    virtual float getAtkRange();

    // Set-up: the subclass sets id, avatar, type and bodyScale first.
    bool initBase();
    bool initBody();
    // Removes the body from its parent and releases it; the avatar row is dropped.
    void clearBody();
    void updateSize();

    void setBodyDir(int targetX);
    void setPos(const engine::Vec2& p, bool updateZ);
    void setDestPos(const engine::Vec2& dest, bool flag);
    void playAni(int index, int loop);
    void stopAni();
    // The movement name playAni builds for an index (suffixes included).
    std::string getAniName(int index) const;
    static std::string buildAniName(int index, const AniNameRules& rules);
    // The armature's speed the rules give now (0 while frozen).
    float currentAniSpeed() const;
    bool isAttacking() const { return aniIndex == ANI_ATK; }
    bool isLoading() const { return aniIndex == ANI_LOAD; }
    void setAtkSpeedRatio(float r);
    void setLoadSpeedRatio(float r);
    void setAniSpeedRatio(float r);
    void updateAniSpeed();

    void setHp(int v);
    void setMaxHp(int v);
    // Takes damage off the shield, then the hit points (negative heals); a unit reaching 0
    // dies and is reported to the battle manager. Returns the damage taken.
    int subHp(int damage);
    bool isDead() const { return hp <= 0; }

    // The named bone takes a skin made from the sprite frame (or image file) `display` as its
    // display `index`, the colour, and shows it.
    bool changeBone(const char* bone, const char* display, const engine::Color3B& colour, int index);

    // Event handlers: 6 (pause the battle), 7 (pause monsters), 5 (battle over).
    void onPause(bool paused);
    void onMonsterPause(bool paused);
    void onGameOver();

    float calcPropSpeed(int value);

    const engine::Vec2& getPos() const { return pos; }
    int getAvatar() const { return avatar; }
    int getType() const { return type; }
    int getMoveType() const { return moveType; }
    int getHp() const { return hp; }
    float getMaxHp() const { return static_cast<float>(maxHp); }
    int getShieldHp() const { return shieldHp; }
    TableRow* getConfig() const { return config; }
    Moveable* getTarget() const { return target; }
    void setTarget(Moveable* unit) { target = unit; }
    bool isManic() const { return manic; }
    int getBodyDir() const { return bodyDir; }
    void setWeaponId(int weapon) { weaponId = weapon; }
    int getAniIndex() const { return aniIndex; }
    engine::anim::Armature* getArmature() const { return armature; }
    const engine::Vec2& getDestPos() const { return destPos; }
    float getBuffProp(int index) const { return index >= 0 && index < BUFF_PROP_COUNT ? buffProps[index] : 0.0f; }

protected:
    TableRow* config = nullptr;           // the avatar.txt row
    engine::ui::Widget* body = nullptr;      // no unit sets it
    engine::anim::Armature* armature = nullptr;  // retained
    engine::Vec2 flyPos;      // "flypos": a bird's zig-zag step, a thief's wander box
    engine::Vec2 pos;
    engine::Vec2 startPos;    // jump: where the arc began; thief: its first destination
    engine::Vec2 destPos;
    float arcProgress = 0.0f;
    int runIndex = 1;         // "run" variant of a runner (1 or 2)
    engine::Vec2 birthPos{-1000.0f, -1000.0f};
    int birdState = 0;        // 0 zig-zag, 1 flying back, 2 thrown back by a hit
    engine::Size bodySize;
    Moveable* target = nullptr;  // not owned
    int id = 0;
    int avatar = 0;
    int type = UNIT_MONSTER;
    float bodyScale = 1.0f;
    int aniIndex = ANI_NIL;
    int moveType = MOVE_WALK;
    float speed = 0.0f;       // distance per tick
    float defaultAniSpeed = 1.0f;
    float jumpArcBase = 0.0f;  // "bullet_parabola_base", read once: a jump reads it every tick
    float aniSpeedRatio = 1.0f;
    float atkSpeedRatio = 1.0f;
    float loadSpeedRatio = 1.0f;
    float buffProps[BUFF_PROP_COUNT] = {};
    bool weaponSuffix = false;  // the hero's animations carry the weapon id
    bool multiShot = false;     // "atk" carries the shot index
    int shotNum = 1;
    int weaponId = 0;
    int waitAction = WAIT_NONE;
    int hp = 0;
    int maxHp = 0;
    int shieldHp = 0;
    bool isLeft = false;        // the art faces left
    int bodyDir = DIR_LEFT;
    bool manic = false;         // enraged: animations take "_s"
    bool thiefTargetSet = false;
    bool call = false;          // summoned: its death is not counted
};

}  // namespace battle
