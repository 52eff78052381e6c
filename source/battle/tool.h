#pragma once

#include <string>

#include "core/cell_parser.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"

class Effect;
class TableRow;
namespace engine {
class RepeatForever;
class Sprite;
struct BezierConfig;
}

namespace battle {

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
// A tool that has gone off keeps its picture, effects and flight for the next throw: the
// battle layer hands it out again once nobody else holds it (see reuse).
class Flight;
class Tool : public engine::Node {
public:
    // Autoreleased; null on failure.
    static Tool* create(TableRow* row);

    Tool();
    ~Tool() override;

    using engine::Node::init;
    virtual bool init(TableRow* row);
    // Makes a tool that has gone off and left the layer a fresh tool of that row, keeping
    // its picture, effects and flight for reuse; false (nothing changed) for a tool still
    // in play or a null row.
    bool reuse(TableRow* row);
    // Gone off, off the layer and held by its keeper alone: free for another throw.
    bool isSpare() const { return finished && getParent() == nullptr && getReferenceCount() == 1; }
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
    TableRow* getconfig() const { return config; }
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
    Effect* getExplodeEffect() const { return explodeEffect; }
    Effect* getBodyEffect() const { return bodyEffect; }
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
    TableRow* config = nullptr;  // tool.txt row
    engine::Vec2 destPos;
    engine::Vec2 startPos;
    float distance = 0.0f;
    float flightTime = 0.0f;
    int owner = TOOL_OWNER_PLAYER;
    bool monsterBullet = false;
    bool arrived = false;
    bool taken = false;
    Effect* explodeEffect = nullptr;
    Effect* bodyEffect = nullptr;
    bool launched = false;  // the flight has been started (once)
    bool finished = false;  // gone off and taken off the field

private:
    // Starts the kept flight (made on first use) from where the tool is to the path's end.
    void fly(bool arc, const engine::BezierConfig& path);
    // Holds a node of the tool as the spare for the next throw.
    template <class T>
    void keep(T*& spare, T* node);
    // Puts the row's picture and body effect on the tool (the kept ones when they fit).
    bool dress(TableRow* row);
    // Kept from the last throw, retained: handed back to the next one.
    engine::Sprite* sparePicture = nullptr;
    Effect* spareBody = nullptr;
    Effect* spareBlast = nullptr;
    Flight* flight = nullptr;              // retained once made
    engine::RepeatForever* spin = nullptr;  // retained once made
    // The row's "range" and "midy", read again only when their text changes.
    mutable ParsedCell<engine::Vec2> rangeCell;
    ParsedCell<IdNum> midYCell;
};

}  // namespace battle
