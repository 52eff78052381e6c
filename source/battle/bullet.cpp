// Bullets: preparation, flight, bursts and strikes.
#include "battle/bullet.h"

namespace _battle {

Bullet* Bullet::create(RecoderItem* row) {
    return engine::createObject<Bullet>(row);
}

Bullet::Bullet() = default;

Bullet::~Bullet() = default;

bool Bullet::init(RecoderItem* row) {
    if (!engine::Sprite::init()) return false;
    config = row;
    return row != nullptr;
}

void Bullet::prepare(int owner, engine::Vec2 from, engine::Vec2& to, int bulletLevel, int bulletIndex) {
    ownerCode = owner;
    startPos = from;
    targetPos = to;
    level = bulletLevel;
    index = bulletIndex;
}

void Bullet::go() {}

void Bullet::onEnter() {
    engine::Sprite::onEnter();
}

void Bullet::onExit() {
    engine::Sprite::onExit();
}

void Bullet::onUpdate(float dt) {
    (void)dt;
}

void Bullet::onExplosion() {}

void Bullet::onExplosionEnd(engine::Node* node) {
    (void)node;
}

void Bullet::dealDamage(bool withAttack) {
    (void)withAttack;
}

void Bullet::onPause(bool paused) {
    (void)paused;
}

}  // namespace _battle
