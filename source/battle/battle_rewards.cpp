// The battle's drops and the coins it gathers.
#include "battle/battle_rewards.h"

#include <vector>

#include "battle/battle_config.h"
#include "battle/battle_manager.h"
#include "core/base_function.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "item_types.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"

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

// The range's id is its low end and its num the high end, as in every IdNum range drawn in this
// code.
int randRange(const IdNum& range) {
    return BaseFunction::Random(range.id, range.num);
}

}  // namespace

// Needs a row, since gameConfig is read without a null check. The range read here stays in
// dropTime, and dropRewardTick draws every later wait from it.
void BattleRewards::prepare(TableRow* gameConfig) {
    CellParser::readStringData(gameConfig->Get("drop_time").str(), dropTime);
    // A range whose end lies below its start draws nothing, and dropTimer then keeps the value it
    // had.
    if (dropTime.num >= dropTime.id) dropTimer = static_cast<float>(BaseFunction::Random(dropTime.id, dropTime.num));
}

// ---------------------------------------------------------------------------------------------
// Drops

void BattleRewards::checkDropReward(engine::Vec2 pos, bool fromKill) {
    TableRow* gameConfig = mgr.getGameConfig();
    const bool guideBattle = mgr.isGuideBattle();
    const int killNum = mgr.getKillNum();
    const int monsterTotal = mgr.getMonsterTotal();
    if (gameConfig == nullptr) return;
    TypeIdNum drop;
    if (guideBattle) {
        // The tutorial drops only at the kill counts it names, and its box gives fixed coins.
        if (fromKill) {
            // The three counts are tested in order, so if two of them are equal the earlier branch
            // decides the drop.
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
        // The ratio is a percentage that only kills are rolled against; an opened box skips the
        // roll. With a ratio of 30, a roll of 29 goes on to a drop and a roll of 30 ends here.
        if (fromKill && BaseFunction::Random(0, 100) >= gameConfig->Get("drop_ratio").toInt()) return;
        // Until dropItemType runs, drop.type holds a drop index and not an item type.
        // getDropRewardIdNum switches on that index, so the conversion has to come after it.
        drop.type = getDropRewardType();
        getDropRewardIdNum(drop);
        // Coins, heals and rage carry no id, so their amount alone keeps them. A tool or gun id
        // that is not in its table leaves both fields at 0 and ends here without an event.
        if (drop.id <= 0 && drop.num <= 0) return;
        drop.type = dropItemType(drop.type);
        if (drop.type == 0) return;
    }
    PUSH_EVENT(GameEvent::ShowDrop, static_cast<int>(pos.x), static_cast<int>(pos.y), drop.type, drop.id, drop.num);
}

int BattleRewards::getDropRewardType() {
    TableRow* gameConfig = mgr.getGameConfig();
    if (gameConfig == nullptr) return DROP_COIN;
    std::vector<int> weights;
    CellParser::readStringData(gameConfig->Get("drop_info").str(), weights);
    // The padding also makes the writes to weights[DROP_AMMO] and weights[DROP_TOOL] below valid
    // for a short list.
    if (weights.size() < DROP_KINDS) weights.resize(DROP_KINDS, 0);  // a short list weighs the rest 0

    std::vector<WeaponData*> guns;
    WeaponManager::GetSingleton()->getUseGunList(guns);
    // Ammo needs a gun in use to go to. A weight of 0 adds nothing to the running sum, so the walk
    // below passes over this index.
    if (guns.empty()) weights[DROP_AMMO] = 0;
    std::vector<ToolData*> owned;
    ToolManager::GetSingleton()->getUseToolList(owned);
    if (owned.empty()) weights[DROP_TOOL] = 0;

    int sum = 0;
    for (int w : weights) sum += w;
    // The roll picks the first index whose running sum reaches it. With weights 50, 20, 10, 10, 10
    // the sum is 100; a roll of 60 passes coin at 50 and stops at tool, where the sum is 70.
    int r = BaseFunction::Random(0, sum);
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= r) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

void BattleRewards::getDropRewardIdNum(TypeIdNum& drop) {
    TableRow* gameConfig = mgr.getGameConfig();
    drop.id = 0;
    drop.num = 0;
    if (gameConfig == nullptr) return;
    std::vector<IdNum> ranges;
    CellParser::readStringData(gameConfig->Get("drop_num").str(), ranges);
    // An index past the end of "drop_num" gets a default IdNum, so a short list is never read out
    // of bounds.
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
            // The id is checked against the table before it is used; an unknown one leaves drop at
            // the zeros set above, which checkDropReward discards.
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
                // Ammo takes its amount from the gun's own "dropbullet" range, not from
                // "drop_num".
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

void BattleRewards::dropRewardTick(float dt) {
    // A "drop_time" starting at 0 or less turns the timed box off. The timer also stands still in
    // the tutorial and once the battle is won.
    if (dropTime.id <= 0 || mgr.isGuideBattle() || mgr.getGameIsWin()) return;
    if (dropTimer > 0) {
        // The tick that brings the timer to 0 or below only counts; the event goes out on the next
        // one. From 0.01 with a dt of 0.02 the timer ends at -0.01, and the following tick draws a
        // new wait and shows the box.
        dropTimer -= dt;
        return;
    }
    dropTimer = static_cast<float>(randRange(dropTime));
    PUSH_EVENT(GameEvent::ShowTimedReward);
}

int BattleRewards::addRewardNum(int coins) {
    rewardNum += coins;
    return rewardNum;
}

}  // namespace battle
