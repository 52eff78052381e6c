#pragma once

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Effect;
namespace engine {
class Node;
}  // namespace engine

namespace battle {

class Monster;

// The stab trap of an owned stab ally: a line on the deck; when walkers have reached it and its
// interval has run out, it strikes, and every walker on or past the line when the strike ends
// takes the ally's buff. Part of the battle manager, which counts the walkers at the line in its
// tick. (An engine object: the trap's frame effect calls it back.)
class BattleStab : public engine::Ref {
public:
    // The walkers are the battle's active monsters.
    explicit BattleStab(const engine::Vector<Monster*>& monsters) : monsters(monsters) {}

    // The trap at the position on the battle layer, when the player owns a stab ally.
    void createStab(engine::Vec2 position);
    // Counting the walkers at the line, each tick: from none, one alive monster after another.
    void resetTargets() { stabTargetNum = 0; }
    void countTarget(Monster* m);
    void tickStab(float dt);
    void onStabEnd(engine::Node* node);
    // The trap leaves the battle layer.
    void remove();

    Effect* getStabEffect() const { return stabEffect; }
    int getStabLineX() const { return stabLineX; }
    int getStabTargetNum() const { return stabTargetNum; }
    double getStabTimer() const { return stabTimer; }

private:
    const engine::Vector<Monster*>& monsters;
    Effect* stabEffect = nullptr;  // on the battle layer
    double stabTimer = 0.0;
    int stabLineX = 0;
    int stabTargetNum = 0;
};

}  // namespace battle
