#pragma once

#include <vector>

#include "battle/battle_end.h"
#include "battle/battle_loading.h"
#include "battle/battle_rewards.h"
#include "battle/battle_spawning.h"
#include "battle/battle_stab.h"
#include "battle/battle_status.h"
#include "battle/battle_waves.h"
#include "core/cell_parser.h"
#include "core/singleton.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Effect;
class TableRow;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace battle {

class Ally;
class HealthBar;
class Monster;
class Moveable;
class Role;
class Tool;
class UFO;

// Result codes of prepareGame.
enum PrepareResult : int { PREPARE_STARTED = 0, PREPARE_REFUSED = 1, PREPARE_DATA_ERROR = 2 };
// Death kinds passed to someOneDead.
enum DeadKind : int { DEAD_NORMAL = 0, DEAD_SUMMONED = 1, DEAD_BOSS = 2 };
// Ally types (the monster row's "isAlly").
enum AllyType : int { ALLY_FIGHTER = 1, ALLY_RAGE = 3, ALLY_STAB = 200 };

// The battle's singleton: sets a level up from its row and loads its avatars, ticks the
// battle (waves, spawning, rage, the stab line, timed drops), resolves hits, deaths and
// drops, and ends the battle. It owns the battle's units (hero, monsters and their pool,
// allies, saucer) and the health-bar pool.
//
// Its state is grouped by concern. Parts with their own behaviour: BattleLoading (the avatars'
// loading), BattleWaves (the level's waves and its kill count), BattleSpawning (when the next
// monster comes: the wave walk, gaps, bursts, a summons), BattleStatus (the level played and
// the battle's flags), BattleStab (the stab line),
// BattleRewards (drops and the coins gathered) and BattleEnd (what the close of a battle waits
// for). The manager's own code: battle_manager.cpp
// (set-up, startGame, finishGame and clean-up, the health-bar pool, the battle port),
// battle_manager_tick.cpp (tick, making the monsters, rage), battle_manager_hits.cpp (hits and
// targets), battle_manager_end.cpp (deaths, the end of battle).
class BattleManager : public Singleton<BattleManager>, public engine::Ref {
public:
    static constexpr int kSaucerMonsterId = 4000;
    static constexpr int kAvatarAlwaysLoaded = 200;

    BattleManager();
    ~BattleManager() override;

    // ---- state, set-up and loading (battle_manager.cpp) ----
    bool Init();
    // 0 started, 1 refused or not startable, 2 data error.
    int prepareGame(int levelId);
    bool isRandBattle();
    // The avatars' loading (battle_loading.cpp).
    BattleLoading& loading() { return loadState; }
    const BattleLoading& loading() const { return loadState; }
    // Starts loading every hero role's avatar not loaded yet; true when there is nothing to load.
    bool loadRoleAvatars() { return loadState.loadRoleAvatars(); }
    int getLoadMode() const { return loadState.getLoadMode(); }
    Role* createRole();
    bool cleanup();
    void addBattleTools(Tool* tool);
    void removeBattleTools(Tool* tool);
    void addBattleUFO(UFO* saucer);
    void removeBattleUFO(UFO* saucer);
    // Installs the battle port the managers and the window manager reach the battle through.
    static void installPort();

    // The battle layer's start and finish say whether a battle screen is up.
    void setInBattle(bool on) { inBattle = on; }
    bool isInBattle() const { return inBattle; }

    // The battle begins on the node: the first monsters come (battle_manager.cpp).
    void startGame(engine::Node* layer);
    // Leaving the battle: not started any more, every unit and bar let go (battle_manager.cpp).
    void finishGame();

    // ---- tick and the monsters made (battle_manager_tick.cpp) ----
    void tick(float dt);
    // The end check of a won battle.
    void stopGameTick();
    void showUFOTick(float dt);
    void createMonsters();
    void createSpMonster();
    Monster* createMonster(int id, int level);
    Monster* findCanUseMonster(int avatarId);
    // The battle takes a new monster's creation reference into its active list.
    void adoptMonster(Monster* monster);
    void setMonsterDestPos(Monster* monster, bool atBirth);
    engine::Vec2 getRandBoatPos(int part);
    engine::Vec2 getRandMonsterPos();
    void createUFO();
    // The battle takes the saucer's creation reference; one made before goes.
    void setUFO(UFO* saucer);
    engine::Sprite* findCanUseGuideTarget();
    HealthBar* findCanUseBloodBar();
    void monsterDeadEnd(Monster* monster);
    void pauseMonster(bool freeze);
    void boxIsShow();
    void onRoleRevive();

    // ---- rage (battle_manager_tick.cpp) ----
    void setRoleAngry(bool on);
    void throwAngryBullet();
    // The stab trap's line (battle_stab.cpp).
    BattleStab& stab() { return *stabLine; }

    // ---- hits and targets (battle_manager_hits.cpp) ----
    void hitMonster(engine::Rect rect, int hitType, TableRow* bulletRow, int level,
                    engine::Vector<engine::Ref*>& hitList, bool withAttack);
    // True when a barrel took the blow.
    bool hitTool(engine::Rect rect, int damage, int hitType, int side);
    void hitBoat(engine::Rect rect, int damage, bool skipTools);
    void hitUFO(engine::Rect rect, int damage);
    void showUfoDrop(engine::Vec2 position);
    void toolHitMonsters(engine::Rect rect, TableRow* toolRow, int level);
    bool isTargetInAtkRange(Moveable* unit);
    // True when the unit has something to act on.
    bool findTarget(Moveable* unit);
    float getRoleHpPercent();

    // ---- deaths (battle_manager_end.cpp) ----
    void someOneDead(int unitType, engine::Vec2 pos, int kind);
    // The level's waves and its kill count (battle_waves.cpp).
    const BattleWaves& waves() const { return waveState; }
    // When the next monster comes: the wave walk, the gaps and bursts, a summons
    // (battle_spawning.cpp).
    BattleSpawning& spawning() { return spawnState; }
    const BattleSpawning& spawning() const { return spawnState; }
    void pauseBattle(bool pause);
    // Drops and the coins gathered (battle_rewards.cpp).
    BattleRewards& rewards() { return rewardState; }

    // ---- end of battle (battle_manager_end.cpp) ----
    void gameOver(bool win);
    void showUFOCrash();
    // What the close waits for: the win, the saucer, the rewards (battle_end.h).
    BattleEnd& ending() { return endState; }
    bool getGameIsWin() const { return endState.getGameIsWin(); }
    void gameOverEnd();
    void showBattleResult();
    void showBattleResultEnd();
    void createAllys();

    // ---- one-line accessors ----
    Role* getRole() const { return role; }
    TableRow* getGameConfig() const { return statusState.getGameConfig(); }
    void addRoleNum(int n) { roleNum += n; }
    int getRoleNum() const { return roleNum; }
    void addMonsterNum(int n) { monsterNum += n; }
    int getMonsterNum() const { return monsterNum; }
    bool isGuideBattle() const { return guideBattle; }
    bool canDropTool() const { return canDropToolFlag; }
    void onBossDead() { bossDead = true; }
    bool isBossDead() const { return bossDead; }
    int getGameId() const { return statusState.getGameId(); }
    bool isBattleStart() const { return statusState.isStarted(); }
    bool isBattlePause() const { return statusState.isPaused(); }
    bool isBoxShow() const { return statusState.isBoxShow(); }
    bool isRoleAngry() const { return roleAngry; }
    int getRewardNum() const { return rewardState.getRewardNum(); }
    void setUIIsMove(bool on) { uiIsMove = on; }
    bool isUIMove() const { return uiIsMove; }
    bool isMonsterPause() const { return statusState.isMonsterPause(); }
    // The level played and the battle's flags (battle_status.h); tests set them directly.
    BattleStatus& status() { return statusState; }
    const BattleStatus& status() const { return statusState; }

    // Read-only views for the HUD, the units and tests.
    const engine::Vector<Monster*>& getMonsters() const { return monsters; }
    const engine::Vector<Monster*>& getMonsterPool() const { return monsterPool; }
    const engine::Vector<Ally*>& getAllies() const { return allies; }
    const engine::Vector<Tool*>& getTools() const { return tools; }
    const engine::Vector<UFO*>& getUFOs() const { return ufos; }
    const engine::Vector<HealthBar*>& getBloodBars() const { return bloodBars; }
    const engine::Vector<engine::Sprite*>& getGuideTargets() const { return guideTargets; }
    UFO* getUFO() const { return ufo; }
    const RectData& getBoatHitArea() const { return boatHitArea; }
    int getMonsterTotal() const { return waveState.getMonsterTotal(); }
    int getKillNum() const { return waveState.getKillNum(); }
    float getUfoTimer() const { return ufoTimer; }
    int getVolleyNum() const { return volleyNum; }
    double getVolleyTimer() const { return volleyTimer; }

private:
    // The skill row's "bulletid" of a monster or ally row, when above 0, joins the list.
    static void addSkillBullet(TableRow* unitRow, std::vector<int>& bulletIds);

    Role* role = nullptr;                    // owned: one reference
    engine::Node* battleNode = nullptr;      // not owned
    engine::Vector<Monster*> monsters;       // active, alive or dying
    engine::Vector<Monster*> monsterPool;    // finished, kept for reuse
    engine::Vector<Ally*> allies;
    engine::Vector<Tool*> tools;             // on the field
    engine::Vector<UFO*> ufos;
    engine::Vector<HealthBar*> bloodBars;     // the health-bar pool
    engine::Vector<engine::Sprite*> guideTargets;
    UFO* ufo = nullptr;                      // owned: one reference
    BattleRewards rewardState;
    BattleStab* stabLine = nullptr;          // owned: one reference (its effect may hold another)
    RectData boatHitArea;
    bool guideBattle = false;
    bool canDropToolFlag = true;
    BattleWaves waveState;
    BattleLoading loadState;
    bool bossDead = false;
    BattleSpawning spawnState;
    BattleStatus statusState;
    int roleNum = 0;
    int monsterNum = 0;
    float ufoTimer = 0.0f;
    bool roleAngry = false;
    bool uiIsMove = false;
    int volleyNum = 0;
    double volleyTimer = 0.0;
    BattleEnd endState;
    bool inBattle = false;                   // a battle layer is started
};

}  // namespace battle
