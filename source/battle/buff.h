#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

class Effect;
class TableRow;
namespace engine {
class Node;
}

namespace battle {

class Monster;

// One active buff.
struct BattleBuffData {
    int id = 0;
    int level = 0;
    double timer = 0.0;  // a timed buff's time left, or an interval buff's time to its next tick
    int times = 0;       // ticks left of an interval buff
    TableRow* config = nullptr;  // buff.txt row
    Effect* effect = nullptr;      // its picture on the battle layer, or null
};

// The buff list of one monster: stacking, damage over time, property changes and their
// exact undo, fire against ice, the pictures, snow.
class Buff : public engine::Ref {
public:
    // Not autoreleased: the monster holds the one reference until its destroy.
    static Buff* create(Monster* owner);

    Buff();
    ~Buff() override;

    bool init(Monster* owner);
    void addBuff(int id, int level);
    void tickBuff(float dt);
    bool haveBuff(int id);
    // Removes the buffs whose "isfire" is the opposite of this one.
    void removeBuffByType(int isfire);
    // Undoes every buff's properties and deletes them all.
    void removeAllBuff();
    // Deletes every buff without undoing properties and releases the list.
    void destroy();

    const std::vector<BattleBuffData*>& getBuffList() const { return buffList; }
    const std::vector<BattleBuffData*>& getPendingEnds() const { return pendingEnds; }
    float getSnowTimer() const { return snowTimer; }

protected:
    void dealInterval(BattleBuffData* data);
    void addBuffProp(BattleBuffData* data);
    void removeBuffProp(BattleBuffData* data);
    void changeBuffProp(BattleBuffData* data, bool add);
    void updateEffectPos(BattleBuffData* data);
    void removeEffect(BattleBuffData* data);
    void deleteBuff(BattleBuffData* data);
    Effect* removeSameEffect(int effectId);
    void hideFreezeEffect(bool hide);
    void onEffectEnd(engine::Node* effect);
    void addSnow(float dt);

    Monster* owner = nullptr;  // not owned
    std::vector<BattleBuffData*> buffList;
    // Expired interval buffs whose one-shot picture still plays; freed at its end or with
    // the list.
    std::vector<BattleBuffData*> pendingEnds;
    float snowTimer = 0.08f;
};

}  // namespace battle
