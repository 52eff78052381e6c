// Battle manager: state, level set-up, avatar loading, start-up, clean-up and the battle port.
#include "battle/battlemgr.h"

#include "battle/ally.h"
#include "battle/battlelayer.h"
#include "battle/bloodbar.h"
#include "battle/effect.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "battle/tool.h"
#include "battle/ufo.h"
#include "battleport.h"

namespace _battle {

namespace {

// What the managers, the quit flow and the window manager ask of the battle.
class BattlePortImpl : public CBattlePort {
public:
    // Links the battle manager to the rest of the game and keeps its lists of tools and saucers.
    // The port holds no state: its calls go to the manager singleton, except for the layer's
    // set-up, which goes to the battle layer singleton. installPort has to run before other code
    // can reach the battle through the port. The add and remove methods keep null and duplicates
    // out of the lists.
    bool isBattle() override { return mgr()->isInBattle(); }
    bool isBattleStart() override { return mgr()->isBattleStart(); }
    void pauseBattle(bool pause) override { mgr()->pauseBattle(pause); }
    bool isRoleAngry() override { return mgr()->isRoleAngry(); }
    void setRoleAngry(bool angry) override { mgr()->setRoleAngry(angry); }
    PveBattleStats battleStats() override {
        // Filled at the moment of the call and returned by value, so a caller who keeps it does
        // not see later changes in health or reward.
        PveBattleStats stats;
        stats.hpPercent = mgr()->getRoleHpPercent();
        stats.rewardNum = mgr()->getRewardNum();
        return stats;
    }
    bool initBattleLayer(engine::Node* root) override {
        (void)root;  // the HUD places the layer into its own layout
        return CSingleton<CBattleLayer>::GetSingleton()->init();
    }

private:
    static BattleManager* mgr() { return CSingleton<BattleManager>::GetSingleton(); }
};

}  // namespace

void BattleManager::installPort() {
    // A port installed before the game starts (a test's recording port) stays in place.
    static BattlePortImpl port;
    // The static port lives until the program ends, so the pointer handed over stays valid. A
    // second call finds a port in place and changes nothing.
    if (!CBattlePort::isInstalled()) CBattlePort::install(&port);
}

BattleManager::BattleManager() {
    // Room for ten entries up front, which is no limit: an eleventh just makes the list grow.
    monsters.reserve(10);
    monsterPool.reserve(10);
}

BattleManager::~BattleManager() {
    cleanup();
}

bool BattleManager::Init() {
    return true;
}

int BattleManager::prepareGame(int levelId) {
    (void)levelId;
    return PREPARE_DATA_ERROR;
}

bool BattleManager::isRandBattle() {
    return false;
}

void BattleManager::loading() {}

void BattleManager::loadAvatar() {}

void BattleManager::loadRole() {}

void BattleManager::loadMonster() {}

void BattleManager::loadAvatarCallback(float progress) {
    (void)progress;
}

void BattleManager::loadRoleAvatarCallback(float progress) {
    (void)progress;
}

bool BattleManager::loadRoleAvatars() {
    return true;
}

Role* BattleManager::createRole() {
    return nullptr;
}

bool BattleManager::cleanup() {
    return true;
}

void BattleManager::addBattleTools(Tool* tool) {
    // A tool added twice is listed once, so one removeBattleTools call is enough to take it out.
    if (tool && !tools.contains(tool)) tools.pushBack(tool);
}

void BattleManager::removeBattleTools(Tool* tool) {
    if (tool) tools.eraseObject(tool);
}

void BattleManager::addBattleUFO(UFO* saucer) {
    // The same rule as for tools: null and an already listed saucer are ignored.
    if (saucer && !ufos.contains(saucer)) ufos.pushBack(saucer);
}

void BattleManager::removeBattleUFO(UFO* saucer) {
    if (saucer) ufos.eraseObject(saucer);
}

void BattleManager::addSkillBullet(RecoderItem* unitRow, std::vector<int>& bulletIds) {
    (void)unitRow, (void)bulletIds;
}

void BattleManager::addAvatarToLoad(int avatarId) {
    (void)avatarId;
}

}  // namespace _battle
