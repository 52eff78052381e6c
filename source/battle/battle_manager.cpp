// Battle manager: state, level set-up, avatar loading, start-up, clean-up and the battle port.
#include "battle/battle_manager.h"

#include "battle/ally.h"
#include "battle/battle_config.h"
#include "battle/battle_layer.h"
#include "battle/bullet_factory.h"
#include "battle/effect.h"
#include "battle/health_bar.h"
#include "battle/monster.h"
#include "battle/role.h"
#include "battle/tool.h"
#include "battle/ufo.h"
#include "battle_port.h"
#include "core/base_function.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/screen_size.h"
#include "engine/base/log.h"
#include "item_types.h"
#include "progression/player_manager.h"
#include "services/resource_manager.h"
#include "services/sdk_analytics.h"
#include "services/sound_manager.h"
#include "ui_port.h"
#include "window_ids.h"

#include <algorithm>

namespace battle {

namespace {

// What the managers, the quit flow and the window manager ask of the battle.
class BattlePortImpl : public BattlePort {
public:
    bool isBattle() override { return mgr()->isInBattle(); }
    bool isBattleStart() override { return mgr()->isBattleStart(); }
    void pauseBattle(bool pause) override { mgr()->pauseBattle(pause); }
    bool isRoleAngry() override { return mgr()->isRoleAngry(); }
    void setRoleAngry(bool angry) override { mgr()->setRoleAngry(angry); }
    PveBattleStats battleStats() override {
        PveBattleStats stats;
        stats.hpPercent = mgr()->getRoleHpPercent();
        stats.rewardNum = mgr()->getRewardNum();
        return stats;
    }
    bool initBattleLayer(engine::Node* root) override {
        (void)root;  // the HUD places the layer into its own layout
        return Singleton<BattleLayer>::GetSingleton()->init();
    }

private:
    static BattleManager* mgr() { return Singleton<BattleManager>::GetSingleton(); }
};

}  // namespace

void BattleManager::installPort() {
    // A port installed before the game starts (a test's recording port) stays in place.
    static BattlePortImpl port;
    if (!BattlePort::isInstalled()) BattlePort::install(&port);
}

BattleManager::BattleManager() : rewardState(*this), stabLine(new BattleStab(monsters)) {
    monsters.reserve(10);
    monsterPool.reserve(10);
}

BattleManager::~BattleManager() {
    cleanup();
    stabLine->release();
}

bool BattleManager::Init() {
    return true;
}

namespace {

constexpr int kSoundRefused = 1015;
constexpr int kMusicBattle = 1002;
void errorData() {
    UiPort::alert(1, BattleConfig::config()->getMsgString("ui_error_data"));
}

// Adds an id to a list unless it is there already.
void addOnce(std::vector<int>& list, int value) {
    CellParser::addValueToList(list, value, false);
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

int BattleManager::prepareGame(int levelId) {
    CommonConfig* cfg = BattleConfig::config();
    PlayerManager* player = PlayerManager::GetSingleton();

    setRoleAngry(false);
    statusState.setGameId(levelId);
    bossDead = false;

    guideBattle = levelId == 1 && player->getGuide() == BattleConfig::iniInt("guide_battle_id");
    canDropToolFlag = !guideBattle;

    statusState.setGameConfig(cfg->gameTable.FindRowById(levelId));
    if (getGameConfig() == nullptr) {
        errorData();
        return PREPARE_DATA_ERROR;
    }

    int price = getGameConfig()->Get("energy").toInt();
    if (!player->checkProp(ItemType::Energy, price)) {
        SoundManager::GetSingleton()->playEffectSoundById(kSoundRefused, false);
        UiPort::get().openNeedBuy(1, cfg->getMsgString("ui_energy_notenough"), ItemType::Energy);
        return PREPARE_REFUSED;
    }

    // Everything that can still refuse the level is read into locals first: the energy is
    // spent only once the level is sure to start.
    std::vector<int> toLoad;
    std::vector<int> bulletIds;
    auto wantAvatar = [&](int avatarId) {
        if (!loadState.isLoaded(avatarId)) addOnce(toLoad, avatarId);
    };

    TableRow* roleRow = cfg->roleTable.FindRowById(static_cast<int>(player->getRoleProp(0)));
    if (roleRow == nullptr) return PREPARE_REFUSED;
    wantAvatar(roleRow->Get("avatar").toInt());

    for (const auto& ally : player->getAllyList()) {
        if (!ally || !ally->isUse) continue;
        TableRow* row = ally->monsterRow ? ally->monsterRow : cfg->monsterTable.FindRowById(ally->id);
        if (row == nullptr || row->Get("isAlly").toInt() != ALLY_FIGHTER) continue;
        wantAvatar(row->Get("avatar").toInt());
        addSkillBullet(row, bulletIds);
    }

    std::vector<GameMonsterData> levelWaves;
    std::vector<int> monsterIds;
    CellParser::readStringData(getGameConfig()->Get("monsters").str(), levelWaves, monsterIds);
    if (levelWaves.empty()) {
        errorData();
        return PREPARE_DATA_ERROR;
    }
    if (levelWaves[0].ids.empty()) {
        errorData();
        return PREPARE_REFUSED;
    }
    std::vector<int> unmade;
    for (int monsterId : monsterIds) {
        TableRow* row = cfg->monsterTable.FindRowById(monsterId);
        if (row == nullptr) {
            engine::logf(engine::LogLevel::Warning, "level %d: monster %d has no row in monster.txt", levelId,
                         monsterId);
            errorData();
            return PREPARE_DATA_ERROR;
        }
        // A monster (not a tool thrower) whose avatar has no row can never be made: it is left
        // out of the waves, so the level's count holds only monsters that can be killed.
        int avatarId = row->Get("avatar").toInt();
        if (row->Get("toolid").toInt() < 1 && cfg->avatarTable.FindRowById(avatarId) == nullptr) {
            engine::logf(engine::LogLevel::Warning,
                         "level %d: monster %d has avatar %d, which has no row in avatar.txt; the level goes on "
                         "without it",
                         levelId, monsterId, avatarId);
            unmade.push_back(monsterId);
            continue;
        }
        wantAvatar(avatarId);
        addSkillBullet(row, bulletIds);
    }
    if (!unmade.empty()) {
        for (GameMonsterData& wave : levelWaves) {
            wave.ids.erase(std::remove_if(wave.ids.begin(), wave.ids.end(),
                                          [&](int id) { return contains(unmade, id); }),
                           wave.ids.end());
        }
        // Nothing left to fight, or a boss level without its boss, could never end.
        bool bossLeftOut = false;
        if (getGameConfig()->Get("isboss").toInt() > 0) {
            for (int id : unmade) {
                TableRow* skill = cfg->skillTable.FindRowById(cfg->monsterTable.FindRowById(id)->Get("skill").toInt());
                if (skill && skill->Get("sptype").toInt() > 0) bossLeftOut = true;
            }
        }
        bool anyLeft = false;
        for (const GameMonsterData& wave : levelWaves) anyLeft = anyLeft || !wave.ids.empty();
        if (!anyLeft || bossLeftOut) {
            engine::logf(engine::LogLevel::Warning, "level %d: %s; it does not start", levelId,
                         bossLeftOut ? "its boss cannot be made" : "none of its monsters can be made");
            errorData();
            return PREPARE_DATA_ERROR;
        }
    }
    wantAvatar(kAvatarAlwaysLoaded);

    // The level starts.
    player->subProp(ItemType::Energy, price);
    SoundManager::GetSingleton()->preloadMusicById(kMusicBattle);
    ResourceManager* resources = ResourceManager::GetSingleton();
    if (!resources->isEffectLoaded()) resources->loadEffect();

    monsterNum = 0;
    volleyNum = 0;
    endState.clearWin();
    spawnState.prepare();

    rewardState.prepare(getGameConfig());
    if (getGameConfig()->Get("isUFO").toInt() > 0) {
        IdNum ufoTime;
        CellParser::readStringData(getGameConfig()->Get("time_UFO").str(), ufoTime);
        ufoTimer = static_cast<float>(BaseFunction::Random(ufoTime.id, ufoTime.num));
    }
    CellParser::readStringData(BattleConfig::iniText("boat_hit_area"), boatHitArea, 1.0f);
    float heightScale = ScreenSize::GetSingleton()->getGameHeightScale();
    boatHitArea.y *= heightScale;
    boatHitArea.h *= heightScale;

    waveState.prepare(std::move(levelWaves), getGameConfig());

    UiPort::get().openLoading(LOADING_BATTLE, 1, levelId);

    BulletFactory::GetSingleton()->prepareBullet(bulletIds);
    loadState.start(std::move(toLoad));

    SdkAnalytics::GetSingleton()->startLevel(levelId);
    return PREPARE_STARTED;
}

bool BattleManager::isRandBattle() {
    return getGameConfig() != nullptr && getGameConfig()->Get("isboss").toInt() == -1;
}

void BattleManager::startGame(engine::Node* layer) {
    statusState.begin();
    battleNode = layer;
    spawnState.startWaves();
    createMonsters();
    // The tutorial battle brings its whole first wave at once; the call that finds the wave
    // exhausted sets up the wait for the next one. The bound keeps a broken wave list from
    // spinning for ever.
    for (int guard = 0; guideBattle && spawnState.getWaveIndex() == 0 && guard <= waveState.getFirstWaveSize() + 1; ++guard) createMonsters();
}

void BattleManager::finishGame() {
    statusState.setStarted(false);
    cleanup();
}

Role* BattleManager::createRole() {
    if (role) {
        // A hero left from a battle that was never finished goes first.
        role->release();
        role = nullptr;
    }
    role = Role::create(static_cast<int>(PlayerManager::GetSingleton()->getRoleProp(0)));
    return role;
}

bool BattleManager::cleanup() {
    statusState.clear();
    stabLine->remove();
    if (role) {
        role->release();
        role = nullptr;
    }
    engine::log("--------MonsterNum:%d-------------", static_cast<int>(monsters.size() + monsterPool.size()));
    // The units forget each other before they go, so none is left pointing at a released one.
    spawnState.clearSummons();
    battleNode = nullptr;
    for (Monster* m : monsters) m->setTarget(nullptr);
    for (Monster* m : monsterPool) m->setTarget(nullptr);
    for (Ally* a : allies) a->setTarget(nullptr);
    for (Monster* m : monsters) m->release();
    for (Monster* m : monsterPool) m->release();
    for (Ally* a : allies) a->release();
    engine::log("--------BloodBarNum:%d-------------", static_cast<int>(bloodBars.size()));
    for (HealthBar* bar : bloodBars) bar->release();
    bloodBars.clear();
    guideTargets.clear();
    allies.clear();
    BulletFactory::GetSingleton()->cleanup();
    monsters.clear();
    monsterPool.clear();
    tools.clear();
    ufos.clear();
    rewardState.reset();
    ufoTimer = 0.0f;
    endState.reset();
    waveState.clearConds();
    if (ufo) {
        ufo->setTarget(nullptr);
        ufo->release();
        ufo = nullptr;
    }
    return true;
}

void BattleManager::addBattleTools(Tool* tool) {
    if (tool && !tools.contains(tool)) tools.pushBack(tool);
}

void BattleManager::removeBattleTools(Tool* tool) {
    if (tool) tools.eraseObject(tool);
}

void BattleManager::addBattleUFO(UFO* saucer) {
    if (saucer && !ufos.contains(saucer)) ufos.pushBack(saucer);
}

void BattleManager::removeBattleUFO(UFO* saucer) {
    if (saucer) ufos.eraseObject(saucer);
}

HealthBar* BattleManager::findCanUseBloodBar() {
    for (HealthBar* bar : bloodBars)
        if (!bar->isShowing()) return bar;
    HealthBar* bar = HealthBar::create();  // the creator's reference; the pool keeps its own
    if (bar) bloodBars.pushBack(bar);
    return bar;
}

void BattleManager::addSkillBullet(TableRow* unitRow, std::vector<int>& bulletIds) {
    if (unitRow == nullptr) return;
    TableRow* skill = BattleConfig::config()->skillTable.FindRowById(unitRow->Get("skill").toInt());
    if (skill == nullptr) return;
    int bulletId = skill->Get("bulletid").toInt();
    if (bulletId > 0) addOnce(bulletIds, bulletId);
}

}  // namespace battle
