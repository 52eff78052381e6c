// The bullet turret and the thunder cloud.
#include "battle/thunder.h"

#include "engine/base/log.h"

namespace _battle {

Thunder* Thunder::create(RecoderItem* row) {
    return engine::createObject<Thunder>(row);
}

Thunder::Thunder() = default;

Thunder::~Thunder() {
    engine::log("---------------------~Thunder");
}

bool Thunder::init(RecoderItem* row) {
    return Tool::init(row);
}

void Thunder::dealSpecial() {}

void Thunder::onUpdate(float dt) {
    (void)dt;
}

void Thunder::specialExit() {}

void Thunder::specialPause(bool paused) {
    (void)paused;
}

void Thunder::showCloud(int kind) {
    (void)kind;
}

void Thunder::onCloudOut() {}

void Thunder::onThunderOut() {}

void Thunder::onThunderOutEnd() {}

}  // namespace _battle
