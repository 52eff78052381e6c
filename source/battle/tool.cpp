// Thrown tools: flight, landing, barrels, mines, blasts and thieves.
#include "battle/tool.h"

#include "engine/base/log.h"

namespace _battle {

Tool* Tool::create(RecoderItem* row) {
    return engine::createObject<Tool>(row);
}

Tool::Tool() = default;

Tool::~Tool() {
    engine::log("---------------------~Tool");
}

bool Tool::init(RecoderItem* row) {
    if (!engine::Node::init()) return false;
    config = row;
    return row != nullptr;
}

void Tool::prepare(const engine::Vec2& start, const engine::Vec2& dest, int toolOwner, int toolLevel) {
    startPos = start;
    destPos = dest;
    owner = toolOwner;
    level = toolLevel;
}

void Tool::onEnter() {
    engine::Node::onEnter();
}

void Tool::onExit() {
    engine::Node::onExit();
}

void Tool::onPause(bool paused) {
    (void)paused;
}

void Tool::onMoveToDest(engine::Node* node) {
    (void)node;
}

bool Tool::beenHit(int damage) {
    (void)damage;
    return false;
}

void Tool::dealDamage() {}

void Tool::deadExplode() {}

void Tool::showEffect() {}

void Tool::onExplosionEnd(engine::Node* node) {
    (void)node;
}

bool Tool::hitByRect(const engine::Rect& rect) {
    (void)rect;
    return false;
}

bool Tool::canBeTakeAway() {
    return false;
}

void Tool::beTakeAway() {
    taken = true;
}

engine::Vec2 Tool::getToolPos() {
    return getPosition();
}

void Tool::dealSpecial() {}

void Tool::onUpdate(float dt) {
    (void)dt;
}

void Tool::specialExit() {}

void Tool::specialPause(bool paused) {
    (void)paused;
}

}  // namespace _battle
