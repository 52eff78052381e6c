#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

class CEffect;
class RecoderItem;
namespace engine {
class Sprite;
}

namespace _battle {

// Tool types (tool.txt "type").
enum ToolType : int {
    TOOL_BOMB = 1,
    TOOL_BOMB2 = 2,
    TOOL_BARREL = 3,
    TOOL_MINE = 4,
    TOOL_TURRET = 5,
    TOOL_THUNDER = 6,
};
// Tool owners.
enum ToolOwner : int { TOOL_OWNER_MONSTER = 1, TOOL_OWNER_PLAYER = 2 };

// A thrown tool: flies from its start to its destination and then acts by its type and
// owner (blasts, barrels and mines that stay, the turret and the thunder cloud). It joins
// the battle manager's tool list when created and leaves it when it leaves the field.
class Tool : public engine::Node {
public:
    // Autoreleased; null on failure.
    static Tool* create(RecoderItem* row);

    Tool();
    ~Tool() override;

    using engine::Node::init;
    virtual bool init(RecoderItem* row);
    void prepare(const engine::Vec2& start, const engine::Vec2& dest, int owner, int level);
    void onEnter() override;
    void onExit() override;
    // Event 6.
    void onPause(bool paused);
    void onMoveToDest(engine::Node* node);
    // True when the tool exploded because of the hit.
    bool beenHit(int damage);
    void dealDamage();
    void deadExplode();
    void showEffect();
    void onExplosionEnd(engine::Node* node);
    bool hitByRect(const engine::Rect& rect);
    bool canBeTakeAway();
    void beTakeAway();
    engine::Vec2 getToolPos();
    RecoderItem* getconfig() const { return config; }
    bool isDead() const { return hp <= 0; }
    void setBullet() { monsterBullet = true; }
    bool isBullet() const { return monsterBullet; }
    int getOwner() const { return owner; }
    int getLevel() const { return level; }
    int getHp() const { return hp; }
    bool isArrived() const { return arrived; }
    bool isTaken() const { return taken; }
    // The row's "type" (0 without a row).
    int getType() const;
    CEffect* getExplodeEffect() const { return explodeEffect; }
    CEffect* getBodyEffect() const { return bodyEffect; }
    engine::Sprite* getPicture() const { return picture; }
    const engine::Vec2& getDestPos() const { return destPos; }
    float getFlightTime() const { return flightTime; }

    virtual void dealSpecial();
    virtual void onUpdate(float dt);
    virtual void specialExit();
    virtual void specialPause(bool paused);

protected:
    // The row's "range" as a rectangle centred on the tool, or hanging below it.
    engine::Rect getRangeRect(bool below) const;
    // The picture of a damaged tool by its health ("broke", "broke_pic").
    void updateBrokePicture();
    // No monster or ally goes on aiming at a tool that leaves the field.
    void forgetHolders();

    engine::Sprite* picture = nullptr;
    int level = 1;
    int hp = 1;
    RecoderItem* config = nullptr;  // tool.txt row
    engine::Vec2 destPos;
    engine::Vec2 startPos;
    float distance = 0.0f;
    float flightTime = 0.0f;
    int owner = TOOL_OWNER_PLAYER;
    bool monsterBullet = false;
    bool arrived = false;
    bool taken = false;
    CEffect* explodeEffect = nullptr;
    CEffect* bodyEffect = nullptr;
    bool launched = false;  // the flight has been started (once)
};

}  // namespace _battle
