// Battle manager: deaths and progress, and the end of a battle.
#include "battle/battle_manager.h"

#include <vector>

#include "battle/ally.h"
#include "battle/battle_config.h"
#include "battle/monster.h"
#include "battle/ufo.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/screen_size.h"
#include "engine/base/log.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/pve_manager.h"
#include "ui_port.h"
#include "window_ids.h"

namespace battle {

namespace {

// The tutorial step kind that a won battle completes.
constexpr int kGuideTypeBattleWon = 5;
constexpr int kClosingChat = 2;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Deaths and progress

void BattleManager::someOneDead(int unitType, engine::Vec2 pos, int kind) {
    if (unitType == UNIT_ROLE) {
        PUSH_EVENT(GameEvent::HeroDead);
    } else if (unitType == UNIT_MONSTER) {
        waveState.countKill(kind);
        // Boss levels report their progress from the boss's health instead.
        if (getGameConfig() && getGameConfig()->Get("isboss").toInt() <= 0) {
            PUSH_EVENT(GameEvent::BattleProgress, waveState.getMonsterLeftPercent(), pos);
        }
        // A monster that blew itself up reports a position off the field and drops nothing.
        if (!(pos.x < 0 && pos.y < 0)) rewardState.checkDropReward(pos, true);
    }
    // The tutorial's tool drop comes once, at its kill count.
    if (guideBattle && !canDropToolFlag && waveState.getKillNum() == BattleConfig::iniInt("guide_drop_group")) {
        canDropToolFlag = true;
        pauseBattle(true);
        PUSH_EVENT(GameEvent::GuideToolDrop);
    }
}

void BattleManager::pauseBattle(bool pause) {
    if (!isBattleStart() || pause == isBattlePause()) return;
    statusState.setPaused(pause);
    PUSH_EVENT(GameEvent::BattlePause, pause);
}

// ---------------------------------------------------------------------------------------------
// End of battle

void BattleManager::gameOver(bool win) {
    if (BattleConfig::iniInt("show_game_over") < 1) return;
    // A battle is won once: a second win would pay the level again, and a death after the
    // win (the saucer still flying home) is no loss.
    if (endState.isWinDeclared()) return;
    PveManager::GetSingleton()->setCurLevelData(getGameId(), win);
    if (win) {
        endState.declareWin();
        showUFOCrash();
        endState.setWon(true);
        return;
    }
    PUSH_EVENT(GameEvent::BattlePause, true);
    UiPort::get().open(WindowId::ReviveOffer);
}

void BattleManager::showUFOCrash() {
    if (getGameConfig() == nullptr) return;
    // Without a saucer (none on the level, or it could not be made) nothing is left to wait for.
    if (getGameConfig()->Get("isUFO").toInt() < 1 || ufo == nullptr) {
        endState.ufoIsCrashed(true);
        return;
    }
    ufo->startMove(UFO::ACTION_HOME);
}

void BattleManager::gameOverEnd() {
    statusState.setStarted(false);
    PUSH_EVENT(GameEvent::BattleOver);
}

void BattleManager::showBattleResult() {
    int level = getGameId();
    PveManager* pve = PveManager::GetSingleton();
    if (!pve->needShowChat(level, kClosingChat)) {
        showBattleResultEnd();
        return;
    }
    std::vector<ChatInfo> lines;
    if (getGameConfig()) CellParser::readStringData(getGameConfig()->Get("chat2").str(), lines);
    // An empty dialogue, or one that cannot open, goes straight on to the banner.
    bool opened = !lines.empty() && UiPort::get().openDialogue(level, kClosingChat, [this] { showBattleResultEnd(); });
    if (!opened) showBattleResultEnd();
    pve->setChatShowed(level, kClosingChat);
}

void BattleManager::showBattleResultEnd() {
    // Once per battle: the level row is gone after the first banner.
    if (getGameConfig() == nullptr) return;
    GuideManager* guide = GuideManager::GetSingleton();
    if (guide->getGuideType() == kGuideTypeBattleWon) guide->dealGuideDone();
    UiPort::get().openBattleOver(1);
    statusState.setGameConfig(nullptr);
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
