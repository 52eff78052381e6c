#pragma once

#include <string>
#include <vector>

#include "core/cell_parser.h"
#include "engine/base/geometry.h"
#include "engine/base/vector.h"
#include "engine/scene/sprite.h"

class Effect;
class TableRow;

namespace battle {

// Bullet owners.
enum BulletOwner : int { OWNER_ROLE = 0, OWNER_MONSTER = 1, OWNER_ALLY = 2 };

// One bullet of a bullet.txt row: prepared for its owner, flown straight or along a
// parabola a fixed distance per tick, bursting where it strikes. The pool hands it out again
// only for the same row and index.
class Bullet : public engine::Sprite {
public:
    static Bullet* create(TableRow* row);

    Bullet();
    ~Bullet() override;

    using engine::Sprite::init;
    bool init(TableRow* row);
    // Sets the flight up from `from` to `to` (spread, fan and extension applied to `to`).
    void prepare(int owner, engine::Vec2 from, engine::Vec2& to, int bulletLevel, int bulletIndex);
    // (Re)starts the flight.
    void go();
    void onEnter() override;
    void onExit() override;
    // One tick of flight.
    void onUpdate(float dt);
    void onExplosion();
    void onExplosionEnd(engine::Node* node);
    void dealDamage(bool withAttack);
    // Event 6.
    void onPause(bool paused);

    bool isExploded() const { return exploded; }
    bool isUsing() const { return using_; }
    TableRow* getConfig() const { return config; }
    int getIndex() const { return index; }
    int getOwner() const { return ownerCode; }
    int getAttack() const { return attack; }
    const engine::Vec2& getTargetPos() const { return targetPos; }
    const engine::Vec2& getStartPos() const { return startPos; }

protected:
    engine::Vec2 startPos;
    engine::Vec2 targetPos;
    engine::Vec2 offsetMin;
    engine::Vec2 offsetRange;
    float speed = 0.0f;
    float flightDistance = 0.0f;
    float scaleTime = 0.0f;
    float travelled = 0.0f;
    TableRow* config = nullptr;
    int level = 1;
    int attack = 0;
    int ownerCode = -1;
    bool hasEffect = false;
    bool using_ = false;
    bool exploded = false;
    bool fading = false;
    Effect* explodeEffect = nullptr;  // on the battle layer, not owned
    engine::Vector<engine::Ref*> hitList;  // monsters struck in this flight
    int index = 0;
    // The row's flight cells, read once per flight rather than every tick.
    int flyType = 0;
    int flyToEnd = 0;
    bool fadeOut = false;
    bool pierce = false;
    bool endAttack = false;
    // Cells parsed once when the bullet is made (its row never changes).
    std::vector<int> explodeSounds;
    engine::Vec2 hitRange;
    LevelData attackFormula;
    std::string frameSheet;    // a frame bullet's sprite sheet
    std::string frameName;     // and its picture for its index
    int frameNameIndex = -1;   // the index frameName was made for
    // The INI settings of a flight, read once when the bullet is made (the INI file does not
    // change in play) rather than by key at every tick and burst.
    struct Settings {
        float firePosX = 0.0f;
        float firePosY = 0.0f;
        int rotateRatio = 0;
        int rotate = 0;
        float fireScale = 0.0f;
        float fadeOutDistance = 0.0f;
        float pierceDistance = 0.0f;
        float parabolaBase = 0.0f;
        int frameMax = 0;
    } settings;
};

}  // namespace battle
