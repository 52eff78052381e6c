/*
 * Holds the player's profile in memory (currencies, hero values, allies, roles, used codes and
 * time stamps) and keeps it in one save file. Init loads that file or builds a new profile from
 * the ini defaults, and saveData refuses to write before that. Most changes save at once, but
 * addAlly, addRole, useAlly, the role property setters and the "new" mark setters change memory
 * alone and leave saving to the caller or to autosave. Purchases follow one order: refuse, pay
 * through subProp, hand over, save again. Rewards arrive through the receiver registered with
 * ItemGrant in the constructor.
 */
#include "player_manager.h"

#include "battle_port.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/event_ids.h"
#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "item_descriptions.h"
#include "item_grant.h"
#include "item_types.h"
#include "prog_common.h"
#include "save_file.h"
#include "save_mark.h"

namespace {

constexpr const char* kPlayerKey = "player";
constexpr const char* kRoleKey = "role";
constexpr const char* kAllyKey = "ally";
constexpr const char* kRoleListKey = "role_list";
constexpr const char* kCodeKey = "code";

// The sections of the player file and what each must hold: every key the save writes.
const std::vector<SaveSection>& sectionShapes() {
    // The key lists are static so that the lambdas below can use them without a capture and the
    // returned reference stays valid after the call.
    static const prog::SavedKeys playerKeys = {
        {"nickname", true}, {"guide"},  {"guide_next"}, {"coin"},   {"gold"},
        {"exp"},            {"energy"}, {"energy_max"}, {"level"},  {"reborn"},
        {"anger"},          {"is_gm"},  {"last_energy_add_time"}, {"last_get_reward_time"},
        {"total_days_num"}, {"total_days_index"}, {"have_code_exchange"}};
    static const prog::SavedKeys roleKeys = {{"id"}, {"hp_max"}};
    static const prog::SavedKeys allyKeys = {{"id"}, {"level"}, {"type"}, {"isUse"}, {"isNewUnlock"}};
    static const prog::SavedKeys roleListKeys = {{"id"}, {"isUse"}, {"isNewUnlock"}};
    static const std::vector<SaveSection> sections = {
        {kPlayerKey, SectionShape::Object, [](const Json::Value& v) { return prog::missingSavedKeys(v, playerKeys); }},
        {kRoleKey, SectionShape::Object, [](const Json::Value& v) { return prog::missingSavedKeys(v, roleKeys); }},
        {kAllyKey, SectionShape::ArrayOrNull,
         [](const Json::Value& v) { return prog::missingInEntries(v, allyKeys); }},
        {kRoleListKey, SectionShape::ArrayOrNull,
         [](const Json::Value& v) { return prog::missingInEntries(v, roleListKeys); }},
        {kCodeKey, SectionShape::ArrayOrNull, prog::notAllTexts},
    };
    return sections;
}

bool validProp(int type) {
    // Guards the array index: types come from tables and from callers, and a code outside the
    // range must not reach props.
    return type >= 0 && type < PlayerManager::kPropCount;
}
bool validRoleProp(int index) {
    return index == 0 || index == 1;
}

using engine::json::getDouble;
using engine::json::getInt;
using engine::json::getString;

}  // namespace

PlayerManager::PlayerManager() {
    // The receiver captures this, so the registration must not outlive the object; the destructor
    // withdraws it. ItemGrant passes these kinds to receiveItem.
    ItemGrant::keepKinds(this,
                         {ItemType::Coin, ItemType::Gold, ItemType::Energy, ItemType::Bread, ItemType::Rage,
                          ItemType::Exp, ItemType::HeroProp, ItemType::Ally},
                         [this](int type, int id, int num) { receiveItem(type, id, num); });
}

PlayerManager::~PlayerManager() {
    // Withdrawn before the data is cleared, so a later grant cannot reach an object that is going
    // away.
    ItemGrant::dropKinds(this);
    Destroy();
}

// ---------------------------------------------------------------------------------------------
// Profile and save file

bool PlayerManager::Init() {
    setDefaultData();
    return true;
}

std::string PlayerManager::savePath(bool forReading) const {
    return prog::savePath(playerId, 0, forReading);
}

void PlayerManager::setDefaultData() {
    // Set before loading because both outcomes may call saveData, which writes nothing while this
    // is false.
    initialized = true;
    // The save path is built from the player id, so the id is fixed before savePath is called.
    playerId = 0;
    std::string path = savePath(true);
    engine::logf(engine::LogLevel::Info,
                 "----PlayerManager::setDefaultData--------------------path--------%s", path.c_str());

    if (loadSaveFileInto(
            path, sectionShapes(), [this](const engine::plist::Dict& dict) { readSaveSections(dict); },
            [this] { saveData(); })) {
        return;
    }

    // No file (or a damaged one with no usable backup, already kept aside): a new profile.
    nickname.clear();
    // The steps below rebuild the profile in memory, and the single saveData at the end writes it
    // as a whole.
    for (int32_t& p : props) p = 0;
    roleProps[0] = roleProps[1] = 0.0f;
    // addRole does nothing if the role table has no row 1; the current role id is set to 1 either
    // way.
    addRole(1, true, false);
    roleProps[kRoleId] = 1.0f;
    roleProps[kRoleHpMax] = 0.0f;
    playerId = 0;
    guide = prog::iniInt("guide_first_id");
    guideNext = 0;
    props[kLevel] = prog::iniInt("default_level");
    props[kCoin] = prog::iniInt("default_coin");
    props[kRevive] = prog::iniInt("default_reborn");
    props[kGold] = prog::iniInt("default_gold");
    // Energy and its maximum come from the same setting, so a new player starts with a full bar.
    props[kEnergy] = prog::iniInt("default_energy_max");
    props[kEnergyMax] = prog::iniInt("default_energy_max");
    prog::reportGainCoin(props[kCoin], 3);
    prog::reportGainProp(ItemType::Bread, 0, props[kRevive], 3);
    prog::reportGainProp(ItemType::Energy, 0, props[kEnergy], 3);

    std::vector<IdNum> allies;
    CellParser::readStringData(prog::iniText("default_ally"), allies);
    for (const IdNum& entry : allies) {
        // The number in a default_ally entry is the ally's starting level, not a count. An entry
        // with id 5 and number 3 gives one ally 5 at level 3, and analytics is told of one ally.
        addAlly(entry.id, entry.num, false, false);
        prog::reportGainProp(ItemType::Ally, entry.id, 1, 3);
    }

    lastEnergyAddTime = prog::now();
    lastGetRewardTime = 0;
    totalDaysNum = 0;
    totalDaysIndex = 0;
    haveCodeExchange = 0;
    saveData();
}

void PlayerManager::readSaveSections(const std::map<std::string, std::string>& sections) {
    auto text = [&sections](const char* key) {
        auto it = sections.find(key);
        return it == sections.end() ? std::string() : it->second;
    };
    // The role section is read before the role list, because readRoleListSection falls back on the
    // current role id that readRoleSection has just stored. An absent section is skipped and
    // leaves its part of the profile as it was.
    std::string t = text(kPlayerKey);
    if (!t.empty()) readPlayerSection(t);
    t = text(kRoleKey);
    if (!t.empty()) readRoleSection(t);
    t = text(kAllyKey);
    if (!t.empty()) readAllySection(t);
    t = text(kRoleListKey);
    if (!t.empty()) readRoleListSection(t);
    t = text(kCodeKey);
    if (!t.empty()) readCodeSection(t);
    // The saved bonus may be stale (boats granted before it was recounted on every change).
    updateRoleMaxHp();
}

void PlayerManager::readPlayerSection(const std::string& text) {
    Json::Value v;
    // Text that does not parse leaves the fields as they are, whereas readRoleSection zeroes its
    // values before it tries.
    if (!prog::parseSection(text, v)) return;
    nickname = getString(v, "nickname");
    guide = getInt(v, "guide");
    guideNext = getInt(v, "guide_next");
    // Counts and currencies are held at 0 and the int maximum (an edited file).
    const std::string file = savePath(true);
    props[kCoin] = prog::savedCount(v, "coin", file);
    props[kGold] = prog::savedCount(v, "gold", file);
    props[kExp] = prog::savedCount(v, "exp", file);
    props[kEnergy] = prog::savedCount(v, "energy", file);
    props[kEnergyMax] = prog::savedCount(v, "energy_max", file);
    props[kLevel] = prog::savedCount(v, "level", file);
    props[kRevive] = prog::savedCount(v, "reborn", file);
    props[kAnger] = prog::savedCount(v, "anger", file);
    lastEnergyAddTime = getDouble(v, "last_energy_add_time");
    lastGetRewardTime = getInt(v, "last_get_reward_time");
    totalDaysNum = getInt(v, "total_days_num");
    totalDaysIndex = getInt(v, "total_days_index");
    haveCodeExchange = getInt(v, "have_code_exchange");
}

void PlayerManager::readRoleSection(const std::string& text) {
    roleProps[0] = roleProps[1] = 0.0f;
    Json::Value v;
    if (!prog::parseSection(text, v)) return;
    roleProps[kRoleId] = (float)getInt(v, "id");
    roleProps[kRoleHpMax] = (float)getInt(v, "hp_max");
}

void PlayerManager::readAllySection(const std::string& text) {
    // Clears the entries kept aside as well, so that reading twice does not double them.
    clearAllyData();
    // Named in the warning of a level held in range.
    const std::string file = savePath(true);
    prog::readListSection(text, [this, &file](const Json::Value& e, unsigned index) {
        CommonConfig* cfg = prog::config();
        int id = getInt(e, "id");
        TableRow* monsterRow = cfg->monsterTable.FindRowById(id);
        if (!monsterRow) {
            // An ally unknown to the monster table is kept aside with its position instead of
            // being dropped, and writeAllySection passes it back into the file.
            prog::keepEntry(keptAllies, index, e, "ally", file);
            return;
        }
        // The type is taken from the table, not from the saved entry, so a table change takes
        // effect on load.
        int type = prog::cellInt(monsterRow, "isAlly");
        TableRow* skillRow = nullptr;
        if (type < 3) {
            skillRow = cfg->skillTable.FindRowById(prog::cellInt(monsterRow, "skill"));
            // An ally whose skill row is gone is kept aside in the file; the allies after it
            // still load.
            if (!skillRow) {
                prog::keepEntry(keptAllies, index, e, "ally", file);
                return;
            }
        }
        auto ally = std::make_unique<AllyData>();
        ally->id = id;
        ally->level = prog::savedCount(e, "level", file);
        ally->type = type;
        ally->isUse = getInt(e, "isUse") >= 1;
        // The granted mark is not part of the saved fields, so a loaded ally starts without it.
        ally->flag = false;
        ally->isNewUnlock = getInt(e, "isNewUnlock") >= 1;
        ally->monsterRow = monsterRow;
        ally->skillRow = skillRow;
        allyList.push_back(std::move(ally));
    });
}

void PlayerManager::readRoleListSection(const std::string& text) {
    clearRoleListData();
    int savedRoleId = (int)roleProps[kRoleId];
    int lastRead = 0;
    bool anyRead = false;
    const std::string file = savePath(true);
    prog::readListSection(text, [&](const Json::Value& e, unsigned index) {
        int id = getInt(e, "id");
        TableRow* row = prog::config()->roleTable.FindRowById(id);
        if (!row) {
            prog::keepEntry(keptRoles, index, e, "hero role", file);
            return;
        }
        auto role = std::make_unique<RoleData>();
        role->id = id;
        role->isUse = getInt(e, "isUse") >= 1;
        role->isNewUnlock = getInt(e, "isNewUnlock") >= 1;
        role->roleRow = row;
        roleList.push_back(std::move(role));
        lastRead = id;
        anyRead = true;
    });
    // With no role read, the id from the role section stays untouched.
    if (!anyRead) return;
    // The current role is the one the shop shows as equipped; else the saved current role
    // when it is owned; else the last one read.
    int current = lastRead;
    bool found = false;
    // The first role marked as used wins if several are. For roles 1, 2 and 3 with none marked, a
    // saved id of 2 gives 2, while a saved id of 9 is not owned and gives the last one read, 3.
    for (const auto& role : roleList) {
        if (role->isUse) {
            current = role->id;
            found = true;
            break;
        }
    }
    if (!found && getRoleData(savedRoleId)) current = savedRoleId;
    roleProps[kRoleId] = (float)current;
}

void PlayerManager::readCodeSection(const std::string& text) {
    clearCodeData();
    prog::readListSection(text,
                          [this](const Json::Value& e) { codeList.push_back(engine::json::toString(e)); });
}

// ---- what the player file holds: one field list for the save and for its print

namespace {

// Written as a functor with a template call so that the same list can feed the JSON writer and the
// print. Flags go out as 1 or 0, and the reader takes 1 or more as true.
struct AllyFields {
    template <class Out>
    void operator()(Out& out, const AllyData& ally) const {
        out("id", ally.id);
        out("level", ally.level);
        out("type", ally.type);
        out("isUse", ally.isUse ? 1 : 0);
        out("isNewUnlock", ally.isNewUnlock ? 1 : 0);
    }
};

struct RoleListFields {
    template <class Out>
    void operator()(Out& out, const RoleData& role) const {
        out("id", role.id);
        out("isUse", role.isUse ? 1 : 0);
        out("isNewUnlock", role.isNewUnlock ? 1 : 0);
    }
};

}  // namespace

// A field added here reaches both the file and the print that autosave compares. To come back on
// load it must also be read in readPlayerSection, and its key belongs in sectionShapes.
template <class Out>
void PlayerManager::playerFields(Out& out) const {
    out("nickname", nickname);
    out("guide", guide);
    out("guide_next", guideNext);
    out("coin", props[kCoin]);
    out("gold", props[kGold]);
    out("exp", props[kExp]);
    out("energy", props[kEnergy]);
    out("energy_max", props[kEnergyMax]);
    out("level", props[kLevel]);
    out("reborn", props[kRevive]);
    out("anger", props[kAnger]);
    out("is_gm", isGm ? 1 : 0);
    // While the energy is full the regeneration stamp follows the clock (Tick).
    out.stamp("last_energy_add_time", lastEnergyAddTime, props[kEnergy] >= props[kEnergyMax]);
    out("last_get_reward_time", lastGetRewardTime);
    out("total_days_num", totalDaysNum);
    out("total_days_index", totalDaysIndex);
    out("have_code_exchange", haveCodeExchange);
}

template <class Out>
void PlayerManager::roleFields(Out& out) const {
    // The role values are floats in memory and are read back with getInt, so a fraction does not
    // survive a save and load.
    out("id", (double)roleProps[kRoleId]);
    out("hp_max", (double)roleProps[kRoleHpMax]);
}

std::string PlayerManager::writePlayerSection() const {
    return prog::writeSection(prog::objectOf([this](auto& out) { playerFields(out); }));
}

std::string PlayerManager::writeRoleSection() const {
    return prog::writeSection(prog::objectOf([this](auto& out) { roleFields(out); }));
}

std::string PlayerManager::writeAllySection() const {
    // The kept entries are handed over with the live ones, so allies that the current tables do
    // not know stay in the player's file.
    return prog::writeFieldList(allyList, AllyFields{}, keptAllies);
}

std::string PlayerManager::writeRoleListSection() const {
    return prog::writeFieldList(roleList, RoleListFields{}, keptRoles);
}

std::string PlayerManager::writeCodeSection() const {
    return prog::writeListSection(codeList, [](const std::string& code) { return Json::Value(code); });
}

SaveMark::Print PlayerManager::savedPrint() const {
    SaveMark::Print print;
    // The print must cover what saveData writes, or autosave would miss a change. The entries kept
    // aside are counted by number alone, since they change just when their section is read or
    // cleared.
    print.add(playerId);
    playerFields(print);
    roleFields(print);
    print.list(allyList, keptAllies.size(), AllyFields{});
    print.list(roleList, keptRoles.size(), RoleListFields{});
    print.add(codeList.size());
    for (const std::string& code : codeList) print.add(code);
    return print;
}

void PlayerManager::autosave() {
    // Skips the write when nothing differs from the last successful save. Before Init the call
    // goes on to saveData, which logs and returns.
    if (initialized && mark.unchanged(savedPrint())) return;
    saveData();
}

void PlayerManager::saveData() {
    if (!initialized) {
        // Before Init nothing has been read: writing now would put an empty profile over the
        // player's file.
        engine::log("PlayerManager::saveData: not started yet, the player file is left as it is");
        return;
    }
    engine::plist::Dict dict;
    dict[kPlayerKey] = writePlayerSection();
    dict[kRoleKey] = writeRoleSection();
    dict[kAllyKey] = writeAllySection();
    dict[kRoleListKey] = writeRoleListSection();
    dict[kCodeKey] = writeCodeSection();
    const std::string path = savePath(false);
    // The mark moves on just after a successful write. After a failed one it still describes the
    // older file, so the next autosave sees the difference and tries again.
    if (writeSaveFile(path, dict)) mark.saved(savedPrint(), path);
}

void PlayerManager::setGuide(int id, bool clearNext) {
    guide = id;
    // GuideManager passes true when a step is completed, which uses up the parked next id, and
    // false when it restores the step at start.
    if (clearNext) guideNext = 0;
    saveData();
}

void PlayerManager::setGuideNext(int next) {
    guideNext = next;
    saveData();
}

void PlayerManager::clearPlayerData() {
    playerId = 0;
    nickname.clear();
    guide = 0;
    guideNext = 0;
    for (int32_t& p : props) p = 0;
}

void PlayerManager::clearRoleData() {
    roleProps[0] = roleProps[1] = 0.0f;
}

void PlayerManager::clearAllyData() {
    allyList.clear();
    keptAllies.clear();
}

void PlayerManager::clearRoleListData() {
    roleList.clear();
    keptRoles.clear();
}

void PlayerManager::clearCodeData() {
    codeList.clear();
}

void PlayerManager::clearData() {
    clearPlayerData();
    clearRoleData();
    clearAllyData();
}

bool PlayerManager::Destroy() {
    // Clears memory without saving, so the file keeps the last saved state.
    clearData();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Props and rewards

int PlayerManager::getProp(int type) const {
    return validProp(type) ? props[type] : 0;
}

bool PlayerManager::checkProp(int type, int amount) const {
    // An unknown type counts as not affordable, so a row with a bad cost type is refused. An
    // amount of 0 or less passes for any balance that is not negative, which is why the purchase
    // methods refuse costs below 1 first.
    return validProp(type) && props[type] >= amount;
}

void PlayerManager::addProp(int type, int amount, int /*source*/) {
    // The sum is clamped, so a large gift cannot overflow the counter into a negative balance.
    if (validProp(type)) props[type] = prog::addClamped(props[type], amount);
    if (type == kAnger) {
        int max = prog::iniInt("anger_max");
        // An anger_max below 1 in the settings means no cap.
        if (max >= 1 && props[kAnger] > max) props[kAnger] = max;
    }
    saveData();
}

void PlayerManager::subProp(int type, int amount) {
    // Energy spent from a full bar starts the regeneration clock afresh.
    if (type == kEnergy && props[kEnergy] >= props[kEnergyMax]) lastEnergyAddTime = prog::now();
    // Widened before the sign change, because negating the smallest int would overflow.
    if (validProp(type)) props[type] = prog::addClamped(props[type], -(int64_t)amount);
    saveData();
    // The events follow the change and the save, so listeners read the new balance.
    PUSH_EVENT(GameEvent::PropsChanged, true);
    PUSH_EVENT(GameEvent::PropSpent, type);
}

void PlayerManager::setProp(int type, int value) {
    if (validProp(type)) props[type] = value;
    saveData();
    PUSH_EVENT(GameEvent::PropsChanged, true);
}

ShopResult PlayerManager::payLevelUp(TableRow* row, const char* costTypeColumn, int32_t& level, int& cost) {
    // The price is that of the current level: going from 4 to 5 costs the formula's value at 4.
    // The cost is written even when the purchase is refused, so the caller can show it.
    cost = prog::levelValue(row, "upgrade_cost", level);
    if (cost < 1) return SHOP_INVALID;
    int costType = prog::cellInt(row, costTypeColumn);
    // Currency is tested before the level limit, so an item at its maximum reports SHOP_MAX_LEVEL
    // just to a player who could pay.
    if (!checkProp(costType, cost)) return SHOP_NO_CURRENCY;
    int maxLevel = prog::cellInt(row, "max_level");
    if (level >= maxLevel) {
        level = maxLevel;
        return SHOP_MAX_LEVEL;
    }
    // subProp saves at once, while the level is still the old one. The caller has to save again
    // after this returns, as upgradeAlly does.
    subProp(costType, cost);
    level += 1;
    return SHOP_DONE;
}

float PlayerManager::getRoleProp(int index) const {
    return validRoleProp(index) ? roleProps[index] : 0.0f;
}

bool PlayerManager::checkRoleProp(int index, float value) const {
    return validRoleProp(index) && value <= roleProps[index];
}

void PlayerManager::addRoleProp(int index, float value) {
    if (validRoleProp(index)) roleProps[index] += value;
    // The events go out for an invalid index too. Nothing is saved here; receiveItem saves after
    // its call.
    PUSH_EVENT(GameEvent::RolePropChanged, index);
    PUSH_EVENT(GameEvent::RolePropGrew, index);
}

void PlayerManager::subRoleProp(int index, float value) {
    if (validRoleProp(index)) roleProps[index] -= value;
    PUSH_EVENT(GameEvent::RolePropChanged, index);
    PUSH_EVENT(GameEvent::RolePropShrank, index);
}

void PlayerManager::setRoleProp(int index, float value) {
    if (validRoleProp(index)) roleProps[index] = value;
    PUSH_EVENT(GameEvent::RolePropChanged, index);
}

void PlayerManager::receiveItem(int type, int id, int num) {
    switch (type) {
        // Rage has its own case because of the cap. It does not go through addProp, which would
        // save a second time.
        case ItemType::Rage: {
            props[kAnger] = prog::addClamped(props[kAnger], num);
            int max = prog::iniInt("anger_max");
            if (max >= 1 && props[kAnger] > max) props[kAnger] = max;
            break;
        }
        case ItemType::HeroProp:
            // For a hero property the id is the index into roleProps and num is the amount added.
            addRoleProp(id, (float)num);
            break;
        case ItemType::Ally:
            // One ally at level 1 whatever num says. An ally already owned is left as it is, since
            // addAlly ignores duplicates.
            addAlly(id, 1, true, true);
            break;
        default:
            // The remaining kinds use the item code directly as the index into props, so the two
            // numberings must stay aligned. ItemGrant pushes the props-changed event after this
            // returns.
            if (validProp(type)) props[type] = prog::addClamped(props[type], num);
            break;
    }
    saveData();
}

void PlayerManager::fillAnger() {
    // Adds a whole bar and relies on the cap in addProp: with a maximum of 100, 40 becomes 140 and
    // is then cut to 100.
    addProp(kAnger, prog::iniInt("anger_max"), 2);
}

int PlayerManager::useAnger() {
    BattlePort& battle = BattlePort::get();
    // Returns 1 if the hero is already angry, so a second press costs nothing, -1 if there is too
    // little rage, and 0 once it is paid and switched on.
    if (battle.isRoleAngry()) return 1;
    int price = prog::iniInt("anger_max");
    if (!checkProp(kAnger, price)) return -1;
    subProp(kAnger, price);
    battle.setRoleAngry(true);
    return 0;
}

int PlayerManager::reborn() {
    int price = prog::iniInt("ui_reborn_breadnum");
    // Returns 1 when no price is set, 2 when the player has too few, and 0 once the price is paid
    // and the revive event is out.
    if (price < 1) return 1;
    if (props[kRevive] < price) return 2;
    subProp(kRevive, price);
    prog::reportUseProp(ItemType::Bread, 0, 1, 1.0);
    PUSH_EVENT(GameEvent::HeroRevived);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Energy and daily sign-in

void PlayerManager::Tick(float /*dt*/) {
    addPlayerEnergyByTime();
}

void PlayerManager::addPlayerEnergyByTime() {
    double now = prog::now();
    if (props[kEnergy] >= props[kEnergyMax]) {
        // While the bar is full the stamp follows the clock, so no waiting time builds up to be
        // paid out after the next spending.
        lastEnergyAddTime = now;
        return;
    }
    int elapsed = BaseFunction::GetTimeDiff(prog::wholeSeconds(lastEnergyAddTime), prog::wholeSeconds(now));
    int interval = prog::iniInt("player_energy_interval");
    // Also protects the division below from an interval of 0.
    if (interval < 1) return;
    int n = elapsed / interval;
    // Also ends the call when the clock was set back and the elapsed time is negative.
    if (n < 1) return;
    // The stamp moves by the intervals paid, not to now, so the remainder counts toward the next
    // point. With an interval of 300, 700 seconds elapsed and energy 10 of 30, 2 points are added,
    // the stamp moves 600 and 100 seconds carry over. The sum is widened because a long absence
    // can give a large n.
    if ((int64_t)props[kEnergy] + n < props[kEnergyMax]) {
        lastEnergyAddTime += (double)n * interval;
    } else {
        // The bar fills up: at 29 of 30 with 2 points due, n is cut to 1. The rest of the time is
        // dropped, as a full bar does not regenerate.
        n = prog::addClamped(props[kEnergyMax], -(int64_t)props[kEnergy]);
        lastEnergyAddTime = now;
    }
    addProp(kEnergy, n, 2);
}

bool PlayerManager::checkSignIn() const {
    // Both times are whole seconds. The result is true while checkTimePassDay counts no day
    // between the last reward and now.
    int d = BaseFunction::checkTimePassDay(lastGetRewardTime, prog::wholeSeconds(prog::now()));
    return d <= 0;
}

void PlayerManager::updateLastSignTime() {
    lastGetRewardTime = prog::wholeSeconds(prog::now());
    saveData();
}

void PlayerManager::addTotalDaysNum() {
    totalDaysNum = prog::addClamped(totalDaysNum, 1);
    saveData();
}

void PlayerManager::updateTotalDaysNum() {
    // Resets the count to 0, unlike addTotalDaysNum, which raises it by one.
    totalDaysNum = 0;
    saveData();
}

void PlayerManager::addTotalDaysIndex() {
    totalDaysIndex = prog::addClamped(totalDaysIndex, 1);
    saveData();
}

// ---------------------------------------------------------------------------------------------
// Allies, boats and roles

AllyData* PlayerManager::getAllyData(int id) const {
    // The list holds unique_ptr entries, so the returned pointer stays valid when other allies are
    // added. It ends when the list is cleared or read again.
    for (const auto& ally : allyList) {
        if (ally->id == id) return ally.get();
    }
    return nullptr;
}

AllyData* PlayerManager::getAllyByType(int type) const {
    // Several allies may share a type; the first in list order is returned.
    for (const auto& ally : allyList) {
        if (ally->type == type) return ally.get();
    }
    return nullptr;
}

// Decides ownership by the table alone. A type below 1 is not an ally, types 1 and 2 need their
// skill row, which is returned through skillRow, and from type 3 on no skill is needed and
// skillRow stays null.
bool PlayerManager::canOwnAlly(TableRow* monsterRow, TableRow** skillRow) const {
    *skillRow = nullptr;
    if (!monsterRow) return false;
    int type = prog::cellInt(monsterRow, "isAlly");
    if (type < 1) return false;
    if (type < 3) {
        *skillRow = prog::config()->skillTable.FindRowById(prog::cellInt(monsterRow, "skill"));
        if (!*skillRow) return false;
    }
    return true;
}

void PlayerManager::addAlly(int id, int level, bool granted, bool isNew) {
    // Duplicates and rows that cannot be owned are ignored without a result, so callers that take
    // payment must check both beforehand. The list is not saved here.
    if (getAllyData(id)) return;
    TableRow* monsterRow = prog::config()->monsterTable.FindRowById(id);
    TableRow* skillRow = nullptr;
    if (!canOwnAlly(monsterRow, &skillRow)) return;
    auto ally = std::make_unique<AllyData>();
    ally->id = id;
    // A level below 1, as a table entry may give, becomes 1.
    ally->level = level < 1 ? 1 : level;
    ally->type = prog::cellInt(monsterRow, "isAlly");
    ally->isUse = prog::cellInt(monsterRow, "is_puton_self") >= 1;
    ally->flag = granted;
    ally->isNewUnlock = isNew;
    ally->monsterRow = monsterRow;
    ally->skillRow = skillRow;
    allyList.push_back(std::move(ally));
    // Every way a boat is had (defaults, rewards, the pack, unlocks) raises the hero's hp.
    updateRoleMaxHp();
}

bool PlayerManager::useAlly(int id, bool on) {
    AllyData* ally = getAllyData(id);
    if (!ally) return false;
    ally->isUse = on;
    // Returns the new state, so switching an ally off gives false just as an unowned id does.
    // Nothing is saved here, but the flag is part of the print, so autosave notices it.
    return on;
}

ShopResult PlayerManager::upgradeAlly(int id) {
    AllyData* ally = getAllyData(id);
    if (!ally || !ally->monsterRow) return SHOP_INVALID;
    TableRow* row = ally->monsterRow;
    int cost = 0;
    ShopResult result = payLevelUp(row, "costtype", ally->level, cost);
    if (result != SHOP_DONE) return result;
    // The level changed in place through the reference given to payLevelUp, so the boat bonus is
    // recounted before the save that stores the new level.
    updateRoleMaxHp();
    saveData();
    prog::reportBuy(ItemType::Ally, 0, 1, cost);
    return SHOP_DONE;
}

ShopResult PlayerManager::unlockAlly(TableRow* row) {
    if (!row) return SHOP_INVALID;
    int id = prog::cellInt(row, "id");
    // Refused before anything is paid: an ally already owned, a row that cannot be owned
    // (not an ally, or its skill row is missing), and the boat of type 101 without a boat of
    // type 100.
    TableRow* skillRow = nullptr;
    if (getAllyData(id) || !canOwnAlly(row, &skillRow)) return SHOP_INVALID;
    if (prog::cellInt(row, "isAlly") == 101 && !getAllyByType(100)) return SHOP_INVALID;
    int cost = prog::cellInt(row, "unlock_cost");
    int costType = prog::cellInt(row, "unlock_cost_type");
    if (cost < 1) return SHOP_INVALID;
    if (!checkProp(costType, cost)) return SHOP_NO_CURRENCY;
    // The same conditions that addAlly tests were checked above, so the ally is added once the
    // price has been taken.
    subProp(costType, cost);
    addAlly(id, 1, false, false);
    updateRoleMaxHp();
    saveData();
    prog::reportBuy(ItemType::Ally, id, 1, cost);
    return SHOP_DONE;
}

ShopResult PlayerManager::unlockMage(TableRow* row) {
    if (!row) return SHOP_INVALID;
    int cost = prog::cellInt(row, "cost");
    int costType = prog::cellInt(row, "pay_type");
    if (cost < 1) return SHOP_INVALID;
    if (!checkProp(costType, cost)) return SHOP_NO_CURRENCY;
    // Paid first; then come the ally, the items of the prop cell and the event. The final save
    // covers an ally that addAlly put in the list without saving.
    subProp(costType, cost);

    DataTable& monsters = prog::config()->monsterTable;
    for (int i = 1; i < monsters.GetRowCount(); ++i) {
        TableRow* monster = monsters.GetRow(i);
        // The first monster with can_unlock 2 is the one this purchase gives, and the search stops
        // there. haveChangeSheep looks for the same mark among the owned allies.
        if (prog::cellInt(monster, "can_unlock") == 2) {
            int mageId = prog::cellInt(monster, "id");
            addAlly(mageId, 1, false, false);
            prog::reportGainProp(ItemType::Ally, mageId, 1, 0);
            break;
        }
    }
    // These items go through ItemGrant, so they can land in other stores as well as in this one
    // through receiveItem.
    ItemGrant::grantText(prog::cellText(row, "prop"), 1);
    PUSH_EVENT(GameEvent::SpecialAllyObtained);
    saveData();
    return SHOP_DONE;
}

bool PlayerManager::haveChangeSheep() const {
    for (const auto& ally : allyList) {
        if (prog::cellInt(ally->monsterRow, "can_unlock") == 2) return true;
    }
    return false;
}

bool PlayerManager::haveAllyIsNew() const {
    for (const auto& ally : allyList) {
        // Types 1 to 3 are counted here and types 100 to 200 in haveBoatIsNew, so the two "new"
        // marks do not affect each other.
        if (ally->type >= 1 && ally->type <= 3 && ally->isNewUnlock) return true;
    }
    return false;
}

void PlayerManager::haveShowAlly() {
    for (const auto& ally : allyList) {
        // Changes memory alone; isNewUnlock is part of the print, so the next autosave writes it.
        if (ally->type >= 1 && ally->type <= 3) ally->isNewUnlock = false;
    }
}

bool PlayerManager::haveBoatIsNew() const {
    for (const auto& ally : allyList) {
        if (ally->type >= 100 && ally->type <= 200 && ally->isNewUnlock) return true;
    }
    return false;
}

void PlayerManager::haveShowBoat() {
    for (const auto& ally : allyList) {
        if (ally->type >= 100 && ally->type <= 200) ally->isNewUnlock = false;
    }
}

void PlayerManager::updateRoleMaxHp() {
    // Recounted from zero instead of adjusted, so repeated calls cannot add a boat twice. Boats of
    // type 100 and 101 with hp 50 and 70 at their levels give 120, whether in use or not. Types
    // from 110 up, such as 200, do not count. The result replaces the whole value, including
    // anything addRoleProp put there.
    int64_t sum = 0;
    for (const auto& ally : allyList) {
        if (ally->type >= 100 && ally->type <= 109)
            sum += prog::levelValue(ally->monsterRow, "hp", ally->level);
    }
    roleProps[kRoleHpMax] = (float)sum;
}

RoleData* PlayerManager::getRoleData(int id) const {
    for (const auto& role : roleList) {
        if (role->id == id) return role.get();
    }
    return nullptr;
}

void PlayerManager::addRole(int id, bool isUse, bool isNew) {
    // An owned role or an id missing from the table changes nothing, and the caller is not told.
    // Saving is left to the caller.
    if (getRoleData(id)) return;
    TableRow* row = prog::config()->roleTable.FindRowById(id);
    if (!row) return;
    auto role = std::make_unique<RoleData>();
    role->id = id;
    role->isUse = isUse;
    role->isNewUnlock = isNew;
    role->roleRow = row;
    roleList.push_back(std::move(role));
}

void PlayerManager::useRole(int id, bool /*flag*/) {
    // One pass switches the chosen role on and the rest off, so at most one stays equipped.
    // readRoleListSection takes the first equipped role it finds as the current one.
    for (const auto& role : roleList) {
        if (role->id == id) {
            role->isUse = true;
            roleProps[kRoleId] = (float)id;
        } else {
            role->isUse = false;
        }
    }
    saveData();
}

ShopResult PlayerManager::unlockRole(TableRow* row) {
    if (!row) return SHOP_INVALID;
    int id = prog::cellInt(row, "id");
    // An owned role is refused before anything is paid; so is a row unknown to role.txt.
    if (getRoleData(id) || !prog::config()->roleTable.FindRowById(id)) return SHOP_INVALID;
    int cost = prog::cellInt(row, "unlock_cost");
    int costType = prog::cellInt(row, "unlock_cost_type");
    if (cost < 1) return SHOP_INVALID;
    if (!checkProp(costType, cost)) return SHOP_NO_CURRENCY;
    subProp(costType, cost);
    // The role is added as new but not equipped; useRole does that separately. addRole does not
    // save, so the save below is what stores the role.
    addRole(id, false, true);
    saveData();
    return SHOP_DONE;
}

// ---------------------------------------------------------------------------------------------
// Gift codes. The typed text is only ever compared with the table's codes.

bool PlayerManager::getCodeReceive(const std::string& code) const {
    for (const std::string& c : codeList) {
        if (c == code) return true;
    }
    return false;
}

int PlayerManager::getCodeResult(const std::string& code) const {
    // Used codes are tested first, so a code the player redeemed still answers -1 after its row
    // has left the table. -2 means an unknown code, and 0 one that can be redeemed.
    if (getCodeReceive(code)) return -1;
    return getCodeConfig(code) ? 0 : -2;
}

TableRow* PlayerManager::getCodeConfig(const std::string& code) const {
    DataTable& codes = prog::config()->codeExchangeTable;
    // The search starts at row 1, as in unlockMage, and stops at the first row whose code matches
    // exactly.
    for (int i = 1; i < codes.GetRowCount(); ++i) {
        TableRow* row = codes.GetRow(i);
        if (prog::cellText(row, "code") == code) return row;
    }
    return nullptr;
}

void PlayerManager::addCode(const std::string& code) {
    // A code already in the list is not added twice, and no save is made for it.
    if (getCodeReceive(code)) return;
    codeList.push_back(code);
    saveData();
}

void PlayerManager::setCodeExchange() {
    haveCodeExchange = 1;
    saveData();
}

// ---- descriptions, composed by ItemDescriptions ----

std::string PlayerManager::getAllyAtkDes(int id) {
    // An owned ally is described at its own level. One not owned yet is previewed at level 1 from
    // the tables, and its skill row may be null, which allyAtkDes accepts.
    if (AllyData* ally = getAllyData(id))
        return ItemDescriptions::allyAtkDes(ally->monsterRow, ally->skillRow, ally->level);
    CommonConfig* config = prog::config();
    TableRow* row = config->monsterTable.FindRowById(id);
    if (!row) return std::string();
    TableRow* skill = config->skillTable.FindRowById(prog::cellInt(row, "skill"));
    return ItemDescriptions::allyAtkDes(row, skill, 1);
}

std::string PlayerManager::getAllyUpgradeDes(int id) {
    AllyData* ally = getAllyData(id);
    // An upgrade text needs a level the player has reached, so an ally not owned gives an empty
    // text instead of a preview.
    if (!ally) return std::string();
    return ItemDescriptions::allyUpgradeDes(ally->monsterRow, ally->skillRow, ally->level);
}

void PlayerManager::setBuffAtkDes(int buffId, int level, std::string& text, bool fillAttack) {
    ItemDescriptions::setBuffAtkDes(buffId, level, text, fillAttack);
}

void PlayerManager::setBuffUpgradeDes(int buffId, int level, std::string& text) {
    ItemDescriptions::setBuffUpgradeDes(buffId, level, text);
}
