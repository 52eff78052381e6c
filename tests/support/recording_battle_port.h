#pragma once

// A battle as the managers, the quit flow and the window manager see it through BattlePort:
// it answers what the test sets and records every call, in order. It is the installed port
// while it lives (the inert default again afterwards).

#include <vector>

#include "battle_port.h"

struct RecordingBattlePort : BattlePort {
    // What the port answers.
    bool inBattle = false;  // isBattle
    bool started = false;   // isBattleStart
    bool angry = false;     // isRoleAngry; setRoleAngry changes it
    PveBattleStats stats;   // battleStats
    bool hasLayer = false;  // initBattleLayer

    // What it was asked to do.
    std::vector<bool> pauses;               // pauseBattle, in order
    std::vector<bool> rageSets;             // setRoleAngry, in order
    std::vector<engine::Node*> layerRoots;  // initBattleLayer, in order
    int statsAsked = 0;

    RecordingBattlePort() { BattlePort::install(this); }
    ~RecordingBattlePort() override {
        if (&BattlePort::get() == this) BattlePort::install(nullptr);
    }
    RecordingBattlePort(const RecordingBattlePort&) = delete;
    RecordingBattlePort& operator=(const RecordingBattlePort&) = delete;

    bool isBattle() override { return inBattle; }
    bool isBattleStart() override { return started; }
    void pauseBattle(bool pause) override { pauses.push_back(pause); }
    bool isRoleAngry() override { return angry; }
    void setRoleAngry(bool on) override {
        rageSets.push_back(on);
        angry = on;
    }
    PveBattleStats battleStats() override {
        ++statsAsked;
        return stats;
    }
    bool initBattleLayer(engine::Node* root) override {
        layerRoots.push_back(root);
        return hasLayer;
    }
};
