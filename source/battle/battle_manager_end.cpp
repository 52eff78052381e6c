// Battle manager: deaths, drops and rewards, and the end of a battle.
#include "battle/battle_manager.h"

#include <vector>

#include "battle/ally.h"
#include "battle/battle_config.h"
#include "battle/monster.h"
#include "battle/ufo.h"
#include "core/base_function.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/screen_size.h"
#include "engine/base/log.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "ui_port.h"
#include "window_ids.h"

namespace battle {

namespace {

// The drop indexes of "drop_info" and "drop_num", in their order.
enum DropIndex : int { DROP_COIN = 0, DROP_TOOL = 1, DROP_HEAL = 2, DROP_RAGE = 3, DROP_AMMO = 4, DROP_KINDS = 5 };

// The item type a drop index is handed out as; 0 for an index that names no drop.
int dropItemType(int index) {
    switch (index) {
        case DROP_COIN:
            return ItemType::Coin;
        case DROP_TOOL:
            return ItemType::Tool;
        case DROP_HEAL:
            return ItemType::HealthDrop;  // the health drop: the HUD heals the hero with it
        case DROP_RAGE:
            return ItemType::Rage;
        case DROP_AMMO:
            return ItemType::Ammo;
        default:
            return 0;
    }
}

// The tutorial step kind that a won battle completes.
constexpr int kGuideTypeBattleWon = 5;
constexpr int kClosingChat = 2;

int randRange(const IdNum& range) {
    return BaseFunction::Random(range.id, range.num);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Deaths and progress

void BattleManager::someOneDead(int unitType, engine::Vec2 pos, int kind) {
    if (unitType == UNIT_ROLE) {
        PUSH_EVENT(GameEvent::HeroDead);
    } else if (unitType == UNIT_MONSTER) {
        if (kind == DEAD_NORMAL) {
            killNum += 1;
        } else if (kind == DEAD_BOSS) {
            killNum += 1000;
        }
        // Boss levels report their progress from the boss's health instead.
        if (gameConfig && gameConfig->Get("isboss").toInt() <= 0) {
            PUSH_EVENT(GameEvent::BattleProgress, getMonsterLeftPercent(), pos);
        }
        // A monster that blew itself up reports a position off the field and drops nothing.
        if (!(pos.x < 0 && pos.y < 0)) checkDropReward(pos, true);
    }
    // The tutorial's tool drop comes once, at its kill count.
    if (guideBattle && !canDropToolFlag && killNum == BattleConfig::iniInt("guide_drop_group")) {
        canDropToolFlag = true;
        pauseBattle(true);
        PUSH_EVENT(GameEvent::GuideToolDrop);
    }
}

int BattleManager::getMonsterLeftPercent() {
    if (monsterTotal == 0) return 0;
    float killed = static_cast<float>(killNum) / static_cast<float>(monsterTotal);
    return static_cast<int>(100.0 - static_cast<double>(killed) * 100.0);
}

// ---------------------------------------------------------------------------------------------
// Drops

void BattleManager::checkDropReward(engine::Vec2 pos, bool fromKill) {
    if (gameConfig == nullptr) return;
    TypeIdNum drop;
    if (guideBattle) {
        // The tutorial drops only at the kill counts it names, and its box gives fixed coins.
        if (fromKill) {
            if (killNum == BattleConfig::iniInt("guide_first_drop")) {
                drop = {ItemType::Tool, BattleConfig::iniInt("guide_first_drop_id"),
                        BattleConfig::iniInt("guide_first_drop_num1")};
            } else if (killNum == BattleConfig::iniInt("guide_anger_drop")) {
                drop = {ItemType::Rage, 0, BattleConfig::iniInt("anger_max")};
            } else if (killNum == monsterTotal) {
                drop = {ItemType::Tool, BattleConfig::iniInt("guide_first_drop_id"),
                        BattleConfig::iniInt("guide_first_drop_num2")};
            } else {
                return;
            }
        } else {
            drop = {ItemType::Coin, 0, BattleConfig::iniInt("guide_box_coin")};
        }
    } else {
        if (fromKill && BaseFunction::Random(0, 100) >= gameConfig->Get("drop_ratio").toInt()) return;
        drop.type = getDropRewardType();
        getDropRewardIdNum(drop);
        if (drop.id <= 0 && drop.num <= 0) return;
        drop.type = dropItemType(drop.type);
        if (drop.type == 0) return;
    }
    PUSH_EVENT(GameEvent::ShowDrop, static_cast<int>(pos.x), static_cast<int>(pos.y), drop.type, drop.id, drop.num);
}

int BattleManager::getDropRewardType() {
    if (gameConfig == nullptr) return DROP_COIN;
    std::vector<int> weights;
    CellParser::readStringData(gameConfig->Get("drop_info").str(), weights);
    if (weights.size() < DROP_KINDS) weights.resize(DROP_KINDS, 0);  // a short list weighs the rest 0

    std::vector<WeaponData*> guns;
    WeaponManager::GetSingleton()->getUseGunList(guns);
    if (guns.empty()) weights[DROP_AMMO] = 0;
    std::vector<ToolData*> owned;
    ToolManager::GetSingleton()->getUseToolList(owned);
    if (owned.empty()) weights[DROP_TOOL] = 0;

    int sum = 0;
    for (int w : weights) sum += w;
    int r = BaseFunction::Random(0, sum);
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= r) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

void BattleManager::getDropRewardIdNum(TypeIdNum& drop) {
    drop.id = 0;
    drop.num = 0;
    if (gameConfig == nullptr) return;
    std::vector<IdNum> ranges;
    CellParser::readStringData(gameConfig->Get("drop_num").str(), ranges);
    auto range = [&ranges](int index) {
        return index < static_cast<int>(ranges.size()) ? ranges[static_cast<std::size_t>(index)] : IdNum();
    };
    CommonConfig* cfg = BattleConfig::config();
    switch (drop.type) {
        case DROP_COIN:
        case DROP_HEAL:
        case DROP_RAGE:
            drop.num = randRange(range(drop.type));
            break;
        case DROP_TOOL: {
            int toolId = ToolManager::GetSingleton()->getDropToolRandomId();
            if (cfg->toolTable.FindRowById(toolId)) {
                drop.id = toolId;
                drop.num = randRange(range(DROP_TOOL));
            }
            break;
        }
        case DROP_AMMO: {
            int gunId = WeaponManager::GetSingleton()->getDropGunRandomId();
            TableRow* gunRow = cfg->weaponTable.FindRowById(gunId);
            if (gunRow) {
                IdNum rounds;
                CellParser::readStringData(gunRow->Get("dropbullet").str(), rounds);
                drop.id = gunId;
                drop.num = randRange(rounds);
            }
            break;
        }
        default:
            break;
    }
}

void BattleManager::dropRewardTick(float dt) {
    if (dropTime.id <= 0 || guideBattle || gameIsWin) return;
    if (dropTimer > 0) {
        dropTimer -= dt;
        return;
    }
    dropTimer = static_cast<float>(randRange(dropTime));
    PUSH_EVENT(GameEvent::ShowTimedReward);
}

void BattleManager::pauseBattle(bool pause) {
    if (!battleStart || pause == battlePause) return;
    battlePause = pause;
    PUSH_EVENT(GameEvent::BattlePause, pause);
}

int BattleManager::addRewardNum(int coins) {
    rewardNum += coins;
    return rewardNum;
}

// ---------------------------------------------------------------------------------------------
// End of battle

void BattleManager::gameOver(bool win) {
    if (BattleConfig::iniInt("show_game_over") < 1) return;
    // A battle is won once: a second win would pay the level again, and a death after the
    // win (the saucer still flying home) is no loss.
    if (winDeclared) return;
    PveManager::GetSingleton()->setCurLevelData(gameId, win);
    if (win) {
        winDeclared = true;
        showUFOCrash();
        gameIsWin = true;
        return;
    }
    PUSH_EVENT(GameEvent::BattlePause, true);
    UiPort::get().open(WindowId::ReviveOffer);
}

void BattleManager::showUFOCrash() {
    if (gameConfig == nullptr) return;
    // Without a saucer (none on the level, or it could not be made) nothing is left to wait for.
    if (gameConfig->Get("isUFO").toInt() < 1 || ufo == nullptr) {
        ufoCrashed = true;
        return;
    }
    ufo->startMove(UFO::ACTION_HOME);
}

void BattleManager::ufoIsCrashed(bool crashed) {
    ufoCrashed = crashed;
}

void BattleManager::haveReward(bool pending) {
    rewardPending = pending;
}

void BattleManager::haveFlyReward(bool pending) {
    flyRewardPending = pending;
}

void BattleManager::gameOverEnd() {
    battleStart = false;
    PUSH_EVENT(GameEvent::BattleOver);
}

void BattleManager::showBattleResult() {
    int level = gameId;
    PveManager* pve = PveManager::GetSingleton();
    if (!pve->needShowChat(level, kClosingChat)) {
        showBattleResultEnd();
        return;
    }
    std::vector<ChatInfo> lines;
    if (gameConfig) CellParser::readStringData(gameConfig->Get("chat2").str(), lines);
    // An empty dialogue, or one that cannot open, goes straight on to the banner.
    bool opened = !lines.empty() && UiPort::get().openDialogue(level, kClosingChat, [this] { showBattleResultEnd(); });
    if (!opened) showBattleResultEnd();
    pve->setChatShowed(level, kClosingChat);
}

void BattleManager::showBattleResultEnd() {
    // Once per battle: the level row is gone after the first banner.
    if (gameConfig == nullptr) return;
    GuideManager* guide = GuideManager::GetSingleton();
    if (guide->getGuideType() == kGuideTypeBattleWon) guide->dealGuideDone();
    UiPort::get().openBattleOver(1);
    gameConfig = nullptr;
}

void BattleManager::createAllys() {
    CommonConfig* cfg = BattleConfig::config();
    float heightScale = ScreenSize::GetSingleton()->getGameHeightScale();
    for (const auto& data : PlayerManager::GetSingleton()->getAllyList()) {
        if (!data || !data->isUse) continue;
        TableRow* row = data->monsterRow ? data->monsterRow : cfg->monsterTable.FindRowById(data->id);
        if (row == nullptr || row->Get("isAlly").toInt() != ALLY_FIGHTER) continue;
        Ally* ally = Ally::create(data->id, data->level);
        if (ally == nullptr) continue;
        engine::Vec2 p;
        CellParser::readStringData(row->Get("birthpos").str(), p, 1.0f);
        p.y *= heightScale;
        ally->setPos(p, true);
        allies.pushBack(ally);  // the manager keeps the creation reference
    }
}

}  // namespace battle
