#pragma once

#include "battle/tool.h"

namespace battle {

// The bullet turret (tool type 5) and the thunder cloud (type 6): after landing they strike
// every "atk_cd" seconds of their skill for its "hitrun" seconds, then leave.
class Thunder : public Tool {
public:
    // Autoreleased; null on failure.
    static Thunder* create(TableRow* row);

    Thunder();
    ~Thunder() override;

    using Tool::init;
    bool init(TableRow* row) override;
    void dealSpecial() override;
    void onUpdate(float dt) override;
    void specialExit() override;
    void specialPause(bool paused) override;
    // 0 reset, 1 strike.
    void showCloud(int kind);
    void onCloudOut();
    void onThunderOut();
    void onThunderOutEnd();

    TableRow* getSkillConfig() const { return skillConfig; }
    double getLifetime() const { return lifetime; }

protected:
    double lifetime = 0.0;
    double atkWait = 0.0;
    TableRow* skillConfig = nullptr;
    engine::Sprite* cloud = nullptr;
    engine::Sprite* glow1 = nullptr;
    engine::Sprite* glow2 = nullptr;
    engine::Sprite* bolt1 = nullptr;
    engine::Sprite* bolt2 = nullptr;
    engine::Sprite* bolt3 = nullptr;
};

}  // namespace battle
