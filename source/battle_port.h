#pragma once

namespace engine {
class Node;
}

// What the battle knows about the battle being recorded: the level manager asks for it when
// a won battle is recorded.
struct PveBattleStats {
    float hpPercent = 1.0f;  // the hero's health fraction, 0..1
    int rewardNum = 0;       // coins picked up during the battle
};

// What the managers, the quit flow and the window manager need of the battle. The battle
// manager installs the implementation at start-up; until one is installed nothing is in
// battle, the hero is not in rage, a won battle counts full health and no pickups, and
// there is no battle layer to make (which initBattleLayer says loudly). Tests install a
// recording port to observe the calls.
class BattlePort {
public:
    virtual ~BattlePort() = default;

    // A battle screen is up (the battle music plays rather than the menu music).
    virtual bool isBattle() { return false; }
    // The battle has started (its tick runs): the back key pauses it.
    virtual bool isBattleStart() { return false; }
    // Pause or resume a started battle (event 6 with the flag).
    virtual void pauseBattle(bool pause) { (void)pause; }
    // The hero's rage state, which PlayerManager::useAnger asks and sets.
    virtual bool isRoleAngry() { return false; }
    virtual void setRoleAngry(bool angry) { (void)angry; }
    // What PveManager records when a battle is won.
    virtual PveBattleStats battleStats() { return {}; }
    // The window manager's initialize step: make the battle layer once, under root.
    // Returns false when there is none to make.
    virtual bool initBattleLayer(engine::Node* root) { return (void)root, false; }

    // The installed port (never null). The caller keeps ownership; pass nullptr to go back to
    // the inert default.
    static BattlePort& get();
    static void install(BattlePort* port);
    // Whether a port other than the inert default is installed.
    static bool isInstalled();
};
