#pragma once

#include <vector>

#include "core/singleton.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class TableRow;

namespace battle {

class Bullet;

// The bullet pool: every bullet made for the battle, handed out again by its row and index
// once it has finished.
class BulletFactory : public Singleton<BulletFactory>, public engine::Ref {
public:
    BulletFactory();
    ~BulletFactory() override;

    bool Init();
    // Ticks every bullet still in flight.
    void tick(float dt);
    void prepareBullet(std::vector<int>& bulletIds);
    // A finished bullet of that row and index, or null.
    Bullet* findCanUseBullet(TableRow* row, int index);
    // A finished bullet of that key, or a new one (null when it cannot be made).
    Bullet* getBullet(TableRow* row, int index);
    void bulletExplode(Bullet* bullet);
    // Drops every bullet.
    bool cleanup();

    const engine::Vector<Bullet*>& getBullets() const { return bullets; }

private:
    engine::Vector<Bullet*> bullets;
};

}  // namespace battle
