#pragma once

#include <string>
#include <vector>

#include "battle/moveable.h"
#include "core/cell_parser.h"

class Effect;
namespace engine {
class Node;
struct Rect;
}  // namespace engine

namespace battle {

class HealthBar;
class Buff;
class ShotWait;
class Tool;

// The enemy unit, and the base of allies and of the flying saucer: set-up and properties
// from its monster, skill, change and avatar rows, its per-tick behaviour by move type,
// its attacks, hits and death.
class Monster : public Moveable {
public:
    // A new monster of unit type 1 with the caller's one reference (not autoreleased), or null.
    static Monster* create(int id, int level);

    Monster();
    ~Monster() override;

    using Moveable::init;
    bool init(int id, int level, int unitType);
    // (Re)applies the monster row and its skill.
    void setProps();
    bool setSkill(int skillId);
    // Reuses a pooled monster for a new id and level (rebuilding the body for another avatar).
    void reset(int id, int level);
    void destroy() override;

    // Behaviour.
    void Tick(float dt) override;
    void doWaitAction(int index);
    void onWaitActionEnd();
    bool isToolTargetCanTake();
    void atk();

    // Hits and death.
    void onAnimationEvent(engine::anim::Armature* armature, engine::anim::MovementEventType kind,
                          const std::string& movementName) override;
    void onMoveArrived() override;
    int beenHit(int damage, int hitType) override;
    void dead() override;
    float getAtkRange() override { return atkRange; }
    // 0 missed, 1 body, 2 head shot (crit: the head-shot chance in percent).
    int hitByRect(const engine::Rect& rect, int crit);
    bool canBeHit();
    float getAtkRangeOffset();
    int getHitX(int side);
    engine::Vec2 getMustHitPoint();
    void monsterDieEnd(engine::Node* picture);

    // The sheep.
    void showChangeToSheepEff(int casterLevel);
    void onChangeSheepEnd(engine::Node* effect);
    void onSheepDeadEnd(engine::Node* effect);

    // Bones and pictures.
    void changeBones(int kind);
    void setBarrel(bool on);
    void removeBarrel();
    bool haveBarrel();
    void setHideStatus();
    void setBloodBar(HealthBar* bar) { bloodBar = bar; }
    HealthBar* getBloodBar() const { return bloodBar; }
    void showGuideTarget(bool show);
    void updateGuideTargetPos();

    // Event handlers: 25 (a bird was hit, x and y), 37 (hero revived), 27 (boss dead).
    void onBirdHit(float x, float y);
    void onRoleRevive();
    void onBossDead();

    TableRow* getMConfig() const { return mConfig; }
    TableRow* getSkillConfig() const { return skillConfig; }
    TableRow* getChangeConfig() const { return changeConfig; }
    Buff* getBuff() const { return buff; }
    int getLevel() const { return level; }
    int getAttack() const { return attack; }
    engine::Vec2 getThunderOffset() const { return thunderOffset; }
    engine::Vec2 getBirthPos() const { return birthPos; }
    float getSpeed() const { return speed; }
    float* getBuffProps() { return buffProps; }
    Tool* getTargetHinder() const { return targetHinder; }
    void setTargetHinder(Tool* tool) { targetHinder = tool; }
    bool isUsing() const { return inUseNow; }
    void setInUse(bool on) { inUseNow = on; }
    void setCall(bool on) { call = on; }
    bool isCall() const { return call; }
    int getStealState() const { return stealState; }
    const RectData& getHitRect() const { return hitRect; }
    const RectData& getHeadRect() const { return headRect; }
    // State the HUD and tests read.
    double getAtkTimer() const { return atkTimer; }
    double getAtkCd() const { return atkCd; }
    double getCallTimer() const { return callTimer; }
    engine::Vec2 getBulletPos() const { return bulletPos; }
    bool isHitRun() const { return hitRun; }
    bool isHatDropped() const { return hatDropped; }
    bool isInBarrel() const { return barrel; }
    int getDeadSound() const { return deadSound; }
    int getWaitAction() const { return waitAction; }
    int getShotNum() const { return shotNum; }
    bool isMultiShot() const { return multiShot; }
    int getBirdState() const { return birdState; }
    int getRunIndex() const { return runIndex; }
    engine::Vec2 getStartPos() const { return startPos; }
    Effect* getBarrelEffect() const { return barrelEffect; }
    Effect* getSheepEffect() const { return sheepEffect; }
    engine::Node* getGuideTarget() const { return guideTarget; }
    bool isBirdHitListening() const { return birdHitListening; }

protected:
    // Event 25 is heard by birds only; a reuse as another kind starts or stops hearing it.
    void updateBirdHitListening();
    // The tool in the way or to steal, when it is still on the field (else it is dropped).
    Tool* liveHinder();
    // The dasher's hit rectangles (attack, then the three run poses) from its avatar row, read
    // once for the row and body scale they were read with rather than at every hit test.
    const std::vector<RectData>& runHitRects();
    // A point of a thief's wander box around its first destination.
    engine::Vec2 wanderPoint();
    // The rising death picture of a walker.
    void showDiePicture();

    TableRow* mConfig = nullptr;       // monster.txt row
    TableRow* changeConfig = nullptr;  // change.txt row of the same id, or null
    TableRow* skillConfig = nullptr;   // the current skill.txt row
    engine::Vec2 thunderOffset;
    int attack = 0;
    int level = 1;
    double callTimer = 0.0;
    double atkCd = 0.0;
    double atkTimer = -1.0;
    float atkRange = 0.0f;
    engine::Vec2 bulletPos;               // muzzle offset, already scaled
    HealthBar* bloodBar = nullptr;         // lent by the battle manager's pool
    engine::Node* guideTarget = nullptr;  // the tutorial target picture
    Tool* targetHinder = nullptr;
    bool inUseNow = false;
    Buff* buff = nullptr;                 // owned; unit type 1 only
    int deadSound = 0;
    bool hitRun = false;
    int stealState = 0;                   // 0 none, 1 going to a tool, 2 carrying it, 3 tool lost
    bool hatDropped = false;
    bool barrel = false;
    Effect* barrelEffect = nullptr;      // on the battle layer
    Effect* sheepEffect = nullptr;       // on the battle layer
    RectData hitRect;
    RectData headRect;
    std::vector<RectData> runRects;        // of runRectsRow at runRectsScale
    TableRow* runRectsRow = nullptr;
    float runRectsScale = 0.0f;
    ParsedCell<std::vector<int>> shotWeights;  // the skill's "call_pos" (weights of 1, 2, 3 shots)
    ParsedCell<RectData> hitRunBand;           // "birthpos", where a hit-and-run goes back to
    ShotWait* shotWait = nullptr;         // an attack's wait, run again for every attack
    bool birdHitListening = false;        // a handler of event 25 is registered
};

}  // namespace battle
