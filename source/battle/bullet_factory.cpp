// The bullet pool, keyed by bullet row and index.
#include "battle/bullet_factory.h"

#include "battle/bullet.h"
#include "engine/base/log.h"

namespace battle {

BulletFactory::BulletFactory() = default;

BulletFactory::~BulletFactory() {
    cleanup();
}

bool BulletFactory::Init() {
    return true;
}

void BulletFactory::tick(float dt) {
    // A bullet's flight may fire further bullets (appended): only those there at the start
    // of the tick move in it.
    std::size_t n = bullets.size();
    for (std::size_t i = 0; i < n && i < bullets.size(); ++i) {
        Bullet* b = bullets.at(i);
        if (b && !b->isExploded()) b->onUpdate(dt);
    }
}

void BulletFactory::prepareBullet(std::vector<int>& bulletIds) {
    (void)bulletIds;
}

Bullet* BulletFactory::findCanUseBullet(TableRow* row, int index) {
    if (row == nullptr) return nullptr;
    for (Bullet* b : bullets) {
        if (!b->isUsing() && b->getConfig() == row && b->getIndex() == index) return b;
    }
    return nullptr;
}

Bullet* BulletFactory::getBullet(TableRow* row, int index) {
    Bullet* b = findCanUseBullet(row, index);
    if (b) return b;
    if (row == nullptr) return nullptr;
    b = Bullet::create(row);
    if (b == nullptr) return nullptr;
    bullets.pushBack(b);
    return b;
}

void BulletFactory::bulletExplode(Bullet* bullet) {
    (void)bullet;
}

bool BulletFactory::cleanup() {
    engine::log("--------BulletNum:%d-------------", static_cast<int>(bullets.size()));
    for (Bullet* b : bullets) b->removeFromParent();
    bullets.clear();
    return true;
}

}  // namespace battle
