// The bullet pool, keyed by bullet row and index.
#include "battle/bulletfactory.h"

#include "battle/bullet.h"

namespace _battle {

BulletFactory::BulletFactory() = default;

BulletFactory::~BulletFactory() = default;

bool BulletFactory::Init() {
    return true;
}

void BulletFactory::tick(float dt) {
    (void)dt;
}

void BulletFactory::prepareBullet(std::vector<int>& bulletIds) {
    (void)bulletIds;
}

Bullet* BulletFactory::findCanUseBullet(RecoderItem* row, int index) {
    (void)row, (void)index;
    return nullptr;
}

// Gives null for every row and index, neither asking findCanUseBullet nor adding to the list, so
// callers have to handle null.
Bullet* BulletFactory::getBullet(RecoderItem* row, int index) {
    (void)row, (void)index;
    return nullptr;
}

void BulletFactory::bulletExplode(Bullet* bullet) {
    (void)bullet;
}

bool BulletFactory::cleanup() {
    // Empties the list without detaching any bullet from its parent node; an already empty list
    // gives true as well.
    bullets.clear();
    return true;
}

}  // namespace _battle
