// The battle layer: node layers and depths, snow, hit numbers and touches.
#include "battle/battlelayer.h"

#include "battle/effect.h"
#include "battle/tool.h"

// Wraps an engine layer for the battle. Nodes join it through addNode with a depth, start keeps
// the level number in gameId, and cleanup lets go of the role pointer. Entering, leaving and init
// pass straight on to the engine layer, and touches are left unclaimed because onTouchBegan
// answers false.
CBattleLayer::CBattleLayer() = default;

CBattleLayer::~CBattleLayer() = default;

bool CBattleLayer::init() {
    return engine::Layer::init();
}

engine::Node* CBattleLayer::getNodeLayer(int id, int kind, RecoderItem* row) {
    (void)id, (void)kind, (void)row;
    return nullptr;
}

void CBattleLayer::addNode(engine::Node* node, int z) {
    // A null node is ignored, so the result of a failed creation can be passed in unchecked. z
    // orders the node among this layer's children.
    if (node) addChild(node, z);
}

CEffect* CBattleLayer::addEffect(int effectId, bool reversed) {
    (void)effectId, (void)reversed;
    return nullptr;
}

void CBattleLayer::addSnow(engine::Vec2 pos) {
    (void)pos;
}

void CBattleLayer::addBullet(engine::Vec2& from, engine::Vec2& to, int owner, RecoderItem* bulletRow, int level,
                             int index) {
    (void)from, (void)to, (void)owner, (void)bulletRow, (void)level, (void)index;
}

_battle::Tool* CBattleLayer::addTool(engine::Vec2& from, engine::Vec2& to, RecoderItem* toolRow, int owner,
                                     int level) {
    (void)from, (void)to, (void)toolRow, (void)owner, (void)level;
    return nullptr;
}

void CBattleLayer::showHit(engine::Vec2& pos, int value, int hitType) {
    (void)pos, (void)value, (void)hitType;
}

void CBattleLayer::start(int level) {
    gameId = level;
}

void CBattleLayer::finish() {}

bool CBattleLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)touch, (void)event;
    return false;
}

void CBattleLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    (void)touch, (void)event;
}

void CBattleLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    (void)touch, (void)event;
}

void CBattleLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    (void)touch, (void)event;
}

void CBattleLayer::cleanup() {
    engine::Layer::cleanup();
    // Cleared after the base cleanup, so role still holds its value while the engine layer cleans
    // up. The pointer is dropped here without a release.
    role = nullptr;
}

void CBattleLayer::onEnter() {
    engine::Layer::onEnter();
}

void CBattleLayer::onExit() {
    engine::Layer::onExit();
}

void CBattleLayer::tick(float dt) {
    (void)dt;
}
