#pragma once

#include <vector>

#include "core/singleton.h"
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"

class Effect;
class TableRow;
namespace engine {
class Action;
class Event;
class MoveBy;
class Touch;
}  // namespace engine

namespace battle {
class Role;
class Tool;
}  // namespace battle

// The one layer a battle is drawn on: node layers (sprite batches per texture, found by
// tag), the units' armature layer, bullets, effects, snow and hit numbers at fixed depths,
// and the touches that reach the hero. The HUD adds it to its layout, starts and finishes it.
class BattleLayer : public Singleton<BattleLayer>, public engine::Layer {
public:
    // Node layer kinds.
    enum NodeKind : int { KIND_SNOW = 0, KIND_BULLET = 1, KIND_EFFECT = 2, KIND_ARMATURE = 4 };
    // Depths under the layer.
    static constexpr int kZTool = 0;
    static constexpr int kZBackEffect = 10000;
    static constexpr int kZArmature = 20000;
    static constexpr int kZBullet = 25000;
    static constexpr int kZFrontTool = 28000;
    static constexpr int kZFront = 30000;
    static constexpr int kZSnow = 50000;
    static constexpr int kZHitNum = 60000;
    static constexpr int kZTop = 1000000;
    static constexpr const char* kSnowPicture = "icon/other/xuehua.png";
    static constexpr const char* kHitFont = "gui/font/sjszzt.fnt";
    static constexpr const char* kHeadShotPicture = "other/double.png";

    BattleLayer();
    ~BattleLayer() override;

    bool init() override;
    // The node layer of a kind for a row (looked up by id when null), made on first use; null
    // for an id below 1, another kind or a missing row.
    engine::Node* getNodeLayer(int id, int kind, TableRow* row);
    void addNode(engine::Node* node, int z);
    // A new frame effect on its effect node layer (not started), or null.
    Effect* addEffect(int effectId, bool reversed);
    void addSnow(engine::Vec2 pos);
    void addBullet(engine::Vec2& from, engine::Vec2& to, int owner, TableRow* bulletRow, int level,
                   int index);
    // A thrown tool of that row: a spare one of the layer's when there is one, else new. The
    // turret and the cloud are made new each time.
    battle::Tool* addTool(engine::Vec2& from, engine::Vec2& to, TableRow* toolRow, int owner, int level);
    // The thrown tools the layer keeps for reuse (in play or spare), for tests.
    const std::vector<battle::Tool*>& getKeptTools() const { return keptTools; }
    // A frame effect its user has done with (a tool dressed for a row with another blast), kept
    // off the stage for the next one of its id; up to kSpareEffects are kept.
    void keepSpareEffect(Effect* effect);
    // A kept effect of that id made ready to start, or a new one (autoreleased either way, not
    // started); null when none can be made.
    Effect* takeEffect(int effectId);
    const std::vector<Effect*>& getSpareEffects() const { return spareEffects; }
    static constexpr std::size_t kSpareEffects = 32;
    // Floats the damage number (a head shot red, larger, with its picture).
    void showHit(engine::Vec2& pos, int value, int hitType);

    void start(int level);
    void finish();
    bool isTouching() const { return touching; }
    const engine::Vec2& getTouchPos() const { return touchPos; }
    battle::Role* getRole() const { return role; }
    const engine::Vec2& getRolePos() const { return rolePos; }
    int getGameId() const { return gameId; }
    const std::vector<engine::Node*>& getNodeLayers() const { return nodeLayers; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void cleanup() override;
    void onEnter() override;
    void onExit() override;
    void tick(float dt);

private:
    // A hit number or head-shot picture with its float up and away, kept once made (a crowded
    // tick shows dozens): one is free again once its float has taken it off the layer.
    struct HitFloat {
        engine::Node* node = nullptr;      // retained
        engine::Action* motion = nullptr;  // retained
        engine::MoveBy* rise = nullptr;    // the motion's move, told where each float ends
    };
    // A free hit number (or picture), made when none is free; null when it cannot be made.
    HitFloat* freeHitFloat(std::vector<HitFloat>& kept, bool picture);
    // Starts the float of a placed node from its position up to y.
    void startFloat(HitFloat& f, float y);

    // A spare thrown tool made ready for that row, or a new one kept from now on; null when
    // none can be made.
    battle::Tool* freeTool(TableRow* row);
    void releaseKeptTools();

    void releaseSpareEffects();

    std::vector<battle::Tool*> keptTools;  // retained
    std::vector<Effect*> spareEffects;     // retained, off the stage
    std::vector<HitFloat> hitNumbers;
    std::vector<HitFloat> headMarks;
    std::vector<engine::Node*> nodeLayers;  // retained
    battle::Role* role = nullptr;          // not owned
    engine::Vec2 rolePos;
    engine::Vec2 touchPos;
    int gameId = 0;
    bool touching = false;
    int touchCount = 0;  // fingers on the field: the fire stops when the last one is lifted
};
