/*
 * Keeps level progress, counted store items and the slot machine's plays, and stores them as one
 * JSON section of the current player's level file. Loading has two stages: the constructor only
 * reads, while Init loads again, may fall back to defaults and opens the way for writing. Tick
 * handles the day change and then the regeneration of plays. A finished battle enters through
 * setCurLevelData, which pays the coins and may raise curLevel. One set of field lists feeds both
 * the saved JSON and the print that autosave compares, and saveData is the single place that
 * writes.
 */
#include "pve_manager.h"

#include <algorithm>
#include <cstdlib>

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "core/type_conv.h"
#include "engine/base/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"
#include "item_grant.h"
#include "item_types.h"
#include "player_manager.h"
#include "prog_common.h"
#include "save_file.h"
#include "save_mark.h"
#include "services/sdk_analytics.h"
#include "tool_manager.h"
#include "ui_port.h"
#include "weapon_manager.h"

namespace {

// Analytics reports of the level results.
void reportWinLevel(int level) {
    Singleton<SdkAnalytics>::GetSingleton()->winLevel(level);
}
void reportLoseLevel(int level) {
    Singleton<SdkAnalytics>::GetSingleton()->loseLevel(level);
}

CommonConfig* cfg() {
    return Singleton<CommonConfig>::GetSingleton();
}

int iniInt(const char* key) {
    return (int)cfg()->ini[key];
}
float iniFloat(const char* key) {
    return (float)cfg()->ini[key];
}
std::string iniText(const char* key) {
    return (const char*)cfg()->ini[key];
}

int cellInt(TableRow* row, const char* col) {
    return row ? (int)(*row)[col] : 0;
}
std::string cellText(TableRow* row, const char* col) {
    return row ? std::string((const char*)(*row)[col]) : std::string();
}

double nowTime() {
    return engine::Clock::now();
}

std::string decimal(int v) {
    return TypeConv(v).toString();
}

int jsonInt(const Json::Value& obj, const char* key) {
    return engine::json::getInt(obj, key);
}

constexpr const char* kPveKey = "pve";

// What the level section holds, as writeData writes it.
std::string savedLevelsCheck(const Json::Value& root) {
    // These keys must stay in step with scalarFields and the two field structs. A key added here
    // makes files saved without it fail the check.
    static const prog::SavedKeys rootKeys = {
        {"last_sheep_change_time"}, {"rand_left_add"}, {"rand_left"}, {"last_rand_add_time"}};
    static const prog::SavedKeys levelKeys = {{"id"}, {"chat1"}, {"chat2"}, {"checknew"}};
    static const prog::SavedKeys otherKeys = {{"id"}, {"num"}};
    std::string why = prog::missingSavedKeys(root, rootKeys);
    if (why.empty()) why = prog::missingSavedKeys(engine::json::member(root, "curLevel"), {{"level"}});
    // Leaving here on any failure also guarantees that root is an object before isMember is called
    // on it below.
    if (!why.empty()) return why;
    for (const char* list : {"levelList", "otherList"}) {
        // A null list is valid and means empty, so a list that is absent altogether has to be
        // caught separately.
        if (!root.isMember(list)) return std::string("\"") + list + "\" is missing";
        why = prog::missingInEntries(root[list], std::string(list) == "levelList" ? levelKeys : otherKeys);
        if (!why.empty()) return std::string("\"") + list + "\" " + why;
    }
    return std::string();
}

}  // namespace

PveManager::PveManager() {
    // The granted id is a row id of the store table, while the records in otherList are keyed by
    // the row's othertype. The handler captures this, so it must be dropped before the object goes
    // away.
    ItemGrant::keepKinds(this, {ItemType::Store}, [this](int, int id, int) {
        if (TableRow* row = cfg()->storeTable.FindRowById(id)) addOtherData(row);
    });
    loadFile(false);
}

PveManager::~PveManager() {
    ItemGrant::dropKinds(this);
    Destroy();
}

bool PveManager::Init() {
    // Set before loading because the load may call saveData, which refuses to write while this is
    // false.
    initialized = true;
    setDefaultData();
    return true;
}

// Built anew on each call from the current player id, so the path follows a change of player.
std::string PveManager::filePath(bool forReading) const {
    int playerId = Singleton<PlayerManager>::GetSingleton()->getPlayerId();
    return prog::savePath(playerId, 3, forReading);
}

void PveManager::setDefaultData() {
    loadFile(true);
}

void PveManager::loadFile(bool allowDefaults) {
    std::string path = filePath(true);
    engine::logf(engine::LogLevel::Info, "----PveManager::setDefaultData--------------------path--------%s",
                 path.c_str());
    if (!allowDefaults) {
        // The early load may run before the configuration is read: it only reads (the file,
        // or its backup when the file is damaged) and leaves moving, defaults and writing
        // to Init.
        std::string text;
        if (peekSaveSection(path, kPveKey, SectionShape::Object, text)) readData(text);
        return;
    }
    // The section is one object; anything else is damage, as for text that is not JSON.
    if (loadSaveSectionInto(
            path, kPveKey, SectionShape::Object, [this](const std::string& text) { readData(text); },
            [this] { saveData(); }, savedLevelsCheck)) {
        return;
    }
    // Reached when the section could not be loaded. The starting values come from the
    // configuration and are written at once.
    curLevel = iniInt("default_curlevel");
    randLeft = iniInt("rand_times");
    randLeftAdd = iniInt("rand_add_times");
    lastRandAddTime = (int)nowTime();
    lastSheepChangeTime = 0;
    saveData();
}

void PveManager::readData(const std::string& text) {
    // The constructor and Init both read the file, so without clearing, the second read would
    // append every level, kept entry and store item again. Text that is not a JSON object
    // therefore leaves the lists empty and the single values as they were.
    clearData();
    Json::Value root;
    if (!engine::json::parse(text, &root) || !root.isObject()) return;

    CommonConfig* config = cfg();
    const Json::Value& levels = engine::json::member(root, "levelList");
    if (levels.isArray()) {
        unsigned index = 0;
        for (const Json::Value& item : levels) {
            // Counted before any entry is skipped, so a kept entry remembers its position in the
            // file and not its position in levelList.
            unsigned at = index++;
            if (!item.isObject()) continue;
            int id = jsonInt(item, "id");
            TableRow* row = config->gameTable.FindRowById(id);
            if (!row) {
                prog::keepEntry(keptLevels, at, item, "level", filePath(true));
                continue;
            }
            auto data = std::make_unique<PveData>();
            data->id = id;
            data->chat1 = jsonInt(item, "chat1") >= 1;
            data->chat2 = jsonInt(item, "chat2") >= 1;
            data->checknew = jsonInt(item, "checknew") >= 1;
            data->gameRow = row;
            levelList.push_back(std::move(data));
        }
    }
    const Json::Value& cur = engine::json::member(root, "curLevel");
    const std::string file = filePath(true);
    curLevel = prog::savedCount(cur, "level", file);

    const Json::Value& others = engine::json::member(root, "otherList");
    if (others.isArray()) {
        for (const Json::Value& item : others) {
            if (!item.isObject()) continue;
            auto data = std::make_unique<OtherToolData>();
            data->othertype = jsonInt(item, "id");
            data->num = prog::savedCount(item, "num", file);
            // An item whose row is not found stays in the list and is saved with its count, but
            // useOtherItem refuses to spend it. That is why this list needs no kept entries.
            data->storeRow = config->storeTable.FindRow("othertype", decimal(data->othertype).c_str());
            otherList.push_back(std::move(data));
        }
    }
    lastSheepChangeTime = jsonInt(root, "last_sheep_change_time");
    randLeftAdd = prog::savedCount(root, "rand_left_add", file);
    randLeft = prog::savedCount(root, "rand_left", file);
    lastRandAddTime = jsonInt(root, "last_rand_add_time");
}

namespace {

// What the level file holds of each level and each store item: one field list for the save
// and for its print.
struct LevelFields {
    // The flags go out as 1 or 0 because savedLevelsCheck accepts only numbers for these keys; a
    // JSON true would count as damage.
    template <class Out>
    void operator()(Out& out, const PveData& level) const {
        out("id", level.id);
        out("chat1", level.chat1 ? 1 : 0);
        out("chat2", level.chat2 ? 1 : 0);
        out("checknew", level.checknew ? 1 : 0);
    }
};

struct StoreItemFields {
    template <class Out>
    void operator()(Out& out, const OtherToolData& item) const {
        out("id", item.othertype);
        out("num", item.num);
    }
};

}  // namespace

// Runs with JsonFields to fill the root object and with SaveMark::Print to build the print. A
// value added here reaches both, but readData and the root keys of savedLevelsCheck need their own
// change.
template <class Out>
void PveManager::scalarFields(Out& out) const {
    out("last_sheep_change_time", lastSheepChangeTime);
    out("rand_left_add", randLeftAdd);
    out("rand_left", randLeft);
    // While the plays are full (or none is left to add) the stamp follows the clock (Tick).
    out.stamp("last_rand_add_time", lastRandAddTime, randLeft >= iniInt("rand_times") || randLeftAdd < 1);
}

std::string PveManager::writeData() const {
    Json::Value root(Json::objectValue);
    root["levelList"] = prog::fieldListValue(levelList, LevelFields{}, keptLevels);
    Json::Value cur(Json::objectValue);
    cur["level"] = curLevel;
    root["curLevel"] = cur;
    root["otherList"] = prog::fieldListValue(otherList, StoreItemFields{});
    prog::JsonFields out{root};
    scalarFields(out);
    return engine::json::writeCompact(root);
}

SaveMark::Print PveManager::savedPrint() const {
    SaveMark::Print print;
    // The player id is part of the print, so equal data under another player does not pass as
    // already saved.
    print.add(Singleton<PlayerManager>::GetSingleton()->getPlayerId());
    // The number of kept entries is enough here, since their text does not change between being
    // read and being cleared.
    print.list(levelList, keptLevels.size(), LevelFields{});
    print.add(curLevel);
    print.list(otherList, 0, StoreItemFields{});
    scalarFields(print);
    return print;
}

void PveManager::autosave() {
    // Before Init this falls through to saveData, which logs and leaves the file alone.
    if (initialized && mark.unchanged(savedPrint())) return;
    saveData();
}

void PveManager::saveData() {
    if (!initialized) {
        // Before Init the configuration may not be loaded yet: what is in memory could lack
        // records whose table rows were missing, so it never replaces the file.
        engine::log("PveManager::saveData: not initialised yet, level file left as it is");
        return;
    }
    const std::string path = filePath(false);
    // The mark moves only after a successful write, so after a failed one autosave still compares
    // against the last state that reached the file.
    if (writeSaveSection(path, kPveKey, writeData())) mark.saved(savedPrint(), path);
}

// The lists own their records, so pointers obtained from getPveDataById or getOtherDataByType are
// dead after this call.
void PveManager::clearData() {
    levelList.clear();
    keptLevels.clear();
    otherList.clear();
}

void PveManager::releaseLent() {
    lotteryWeapons.clear();
    lotteryTools.clear();
}

bool PveManager::Destroy() {
    // Only the lent items are released; progress stays in memory and nothing is written.
    releaseLent();
    return true;
}

void PveManager::Tick(float) {
    // Runs first because a day change refills the plays, which decides whether the code below has
    // anything to regenerate.
    checkSheepDays();

    // Play regeneration.
    int maxTimes = iniInt("rand_times");
    int now = (int)nowTime();
    if (randLeft >= maxTimes || randLeftAdd < 1) {
        // Moving the stamp along while nothing is due makes the wait start when a play is spent.
        // Otherwise the idle time before it would count and the play would come back at once.
        lastRandAddTime = now;
        return;
    }
    int elapsed = (int)(nowTime() - lastRandAddTime);
    if (elapsed < iniInt("rand_tick_time")) return;
    // One play moves from the reserve per wait, however long the gap. With a tick time of 600, an
    // elapsed 1900 adds one play and the next wait starts from now.
    randLeft += 1;
    randLeftAdd -= 1;
    lastRandAddTime = now;
    saveData();
}

void PveManager::setCurLevelData(int level, bool win) {
    setCurLevelData(level, win, BattlePort::get().battleStats());
}

void PveManager::setCurLevelData(int level, bool win, const PveBattleStats& stats) {
    // Done before the result is looked at, so the weapon data is saved after a defeat too.
    Singleton<WeaponManager>::GetSingleton()->saveData();

    sheepDays = 0;
    int percent = 0;
    OtherToolData* bonusItem = getOtherDataByType(1);
    // Item type 1 gives a percentage bonus on coins while days of it remain. Without the item or
    // its store row, both the days and the percentage stay 0.
    if (bonusItem && bonusItem->storeRow) {
        sheepDays = bonusItem->num;
        percent = cellInt(bonusItem->storeRow, "prop");
    }
    isFirstWin = false;

    if (!win) {
        reportLoseLevel(level);
        return;
    }
    reportWinLevel(level);
    TableRow* row = cfg()->gameTable.FindRowById(level);
    if (!row) return;

    int coins = cellInt(row, "coin");
    // Example: coin 200, hp_reward_mod 0.5 and hpPercent 0.75 add 75, making 275. Pickups of 25
    // raise that to 300, and a bonus of 20 percent, taken on all of it, adds 60, so the player
    // receives 360.
    float healthBonus = (float)coins * iniFloat("hp_reward_mod") * stats.hpPercent;
    coins += (int)healthBonus;

    int pickups = stats.rewardNum;
    Singleton<SdkAnalytics>::GetSingleton()->gainCoin(pickups, 5);
    coins += pickups;

    int bonus = 0;
    if (sheepDays >= 1) {
        float scaled = (float)coins * (float)percent;
        bonus = (int)((double)scaled / 100.0);
    }

    // Only a win at or beyond curLevel advances it: with curLevel 5, winning level 5 gives 6,
    // while winning level 4 again changes nothing. A row with a negative isboss pays coins but
    // never advances progress.
    if (cellInt(row, "isboss") >= 0 && level + 1 > curLevel) {
        // Raised before the reward is granted because a store item in the reward comes back
        // through addOtherData, which saves; that write then already holds the new level.
        curLevel = level + 1;
        isFirstWin = true;
        ItemGrant::grantText(cellText(row, "reward"), 2);
        PUSH_EVENT(GameEvent::LevelFirstCleared);
    }

    Singleton<PlayerManager>::GetSingleton()->addProp(ItemType::Coin, coins + bonus, 2);
    // The pickups were reported above under source 5, so they are taken off here to be counted
    // once: 360 paid less 25 leaves 335.
    Singleton<SdkAnalytics>::GetSingleton()->gainCoin(coins + bonus - pickups, 1);
    saveData();
}

// Asking for a level that has no record yet creates one and saves the file, so even the needShow
// queries can write. Null means the game table has no such level.
PveData* PveManager::getPveDataById(int id) {
    for (auto& d : levelList) {
        if (d->id == id) return d.get();
    }
    return addPveData(id);
}

PveData* PveManager::addPveData(int id) {
    TableRow* row = cfg()->gameTable.FindRowById(id);
    if (!row) return nullptr;
    auto data = std::make_unique<PveData>();
    data->id = cellInt(row, "id");
    data->gameRow = row;
    // Taken before the move empties data. It stays valid while levelList grows, because the list
    // holds owning pointers and the record itself does not move.
    PveData* raw = data.get();
    levelList.push_back(std::move(data));
    saveData();
    return raw;
}

bool PveManager::needShowChat(int id, int which) {
    PveData* d = getPveDataById(id);
    if (!d) return false;
    if (which == 1) return !d->chat1;
    if (which == 2) return !d->chat2;
    return false;
}

void PveManager::setChatShowed(int id, int which) {
    PveData* d = getPveDataById(id);
    if (!d) return;
    if (which == 1)
        d->chat1 = true;
    else
        d->chat2 = true;
    saveData();
}

// Returns the id of the first new-monster entry in the level's reward, or 0 when there is none or
// it was already shown. Asking does not mark it; setNewMonsterShowed does.
int PveManager::needShowNewMonster(int id) {
    PveData* d = getPveDataById(id);
    if (!d || d->checknew) return 0;
    std::vector<TypeIdNum> list;
    CellParser::readStringData(cellText(d->gameRow, "reward"), list);
    for (const TypeIdNum& e : list) {
        if (e.type == ItemType::NewMonster) return e.id;
    }
    return 0;
}

void PveManager::setNewMonsterShowed(int id) {
    PveData* d = getPveDataById(id);
    if (!d) return;
    d->checknew = true;
    saveData();
}

void PveManager::takeAllThings() {
    // A second take while the stash is full would overwrite the stash with the emptied
    // counts and lose the player's ammunition and tools.
    if (goodsTaken) return;
    goodsTaken = true;
    Singleton<WeaponManager>::GetSingleton()->removeAllBullet();
    Singleton<ToolManager>::GetSingleton()->removeAllTools();
}

void PveManager::returnAllThings() {
    // Does nothing without an earlier take, so a repeated return cannot add the stashed goods
    // twice.
    if (!goodsTaken) return;
    goodsTaken = false;
    Singleton<WeaponManager>::GetSingleton()->addAllBullet();
    Singleton<ToolManager>::GetSingleton()->addAllTools();
}

// ---- counted store items ----

OtherToolData* PveManager::getOtherDataByType(int othertype) {
    for (auto& d : otherList) {
        if (d->othertype == othertype) return d.get();
    }
    return nullptr;
}

bool PveManager::useOtherItem(int othertype, int n) {
    OtherToolData* d = getOtherDataByType(othertype);
    if (!d || !d->storeRow) return false;
    // Type 1 is spent as far as it goes: with 2 left, asking for 5 leaves 0 and succeeds. Other
    // types are all or nothing: with 2 left, asking for 3 fails and changes nothing.
    if (othertype == 1) {
        if (n > d->num) n = d->num;
    } else if (d->num < n) {
        return false;
    }
    d->num -= n;
    saveData();
    return true;
}

void PveManager::addOtherData(TableRow* row) {
    if (!row) return;
    if (cellInt(row, "type") != 5) return;
    int othertype = cellInt(row, "othertype");
    if (othertype < 1) return;
    int amount = cellInt(row, "goods") + cellInt(row, "expend");
    if (OtherToolData* d = getOtherDataByType(othertype)) {
        // An item already owned keeps its storeRow, so a different row of the same othertype adds
        // to the count without changing the bonus percentage.
        d->num = prog::addClamped(d->num, amount);
    } else {
        auto data = std::make_unique<OtherToolData>();
        data->othertype = othertype;
        data->num = amount;
        data->storeRow = row;
        otherList.push_back(std::move(data));
    }
    saveData();
}

// ---- day change and slot machine ----

void PveManager::checkSheepDays() {
    int now = (int)nowTime();
    // The absolute value makes a negative result count as well, so -1 is treated as one day
    // passed.
    int days = std::abs(BaseFunction::checkTimePassDay(lastSheepChangeTime, now));
    if (days == 0) return;
    lastSheepChangeTime = now;
    // The plays and the reserve are set, not added to, so what was left from the day before does
    // not carry over.
    randLeft = iniInt("rand_times");
    randLeftAdd = iniInt("rand_add_times");
    lastRandAddTime = now;
    // Spending the bonus days writes the file: last, so that write holds the whole day change.
    useOtherItem(1, days);
}

int PveManager::getRandTickTime() const {
    if (randLeft >= iniInt("rand_times") || randLeftAdd < 1) return 0;
    // Seconds until the next play: with a tick time of 600 and 250 passed, 350. It can fall to 0
    // or below until the next Tick adds the play.
    return iniInt("rand_tick_time") - (int)(nowTime() - lastRandAddTime);
}

bool PveManager::checkUnlock(int kind, bool show) {
    int need = 1;
    // Kind 0 is the slot machine, with its level set in the configuration; every other kind needs
    // only level 1.
    if (kind == 0) need = iniInt("unlock_slot");
    if (curLevel >= need) return true;
    if (show) {
        std::string text = cfg()->getMsgString("ui_slot_error");
        BaseFunction::StringReplace(text, "_", decimal(need));
        UiPort::alert(2, text);
    }
    return false;
}

int PveManager::getRandomGameId() {
    if (randLeft < 1) {
        UiPort::alert(1, cfg()->getMsgString("ui_slot_no_times"));
        return 0;
    }
    if (!checkUnlock(0, true)) return 0;

    // The candidates: the player's guns (one is lent) and the levels of the slot range that
    // exist. Without either the battle could not start, so nothing is spent.
    WeaponManager* weapons = Singleton<WeaponManager>::GetSingleton();
    if (weapons->getWeaponList().empty()) {
        engine::log("PveManager::getRandomGameId: no gun to lend, slot machine refused");
        return 0;
    }
    IdNum range;
    // The two numbers of the range may stand in either order in the configuration.
    CellParser::readStringData(iniText("pve_lottery_id"), range);
    int lo = std::min(range.id, range.num);
    int hi = std::max(range.id, range.num);
    std::vector<int> levels;
    DataTable& games = cfg()->gameTable;
    for (int i = 1; i < games.GetRowCount(); ++i) {
        int id = cellInt(games.GetRow(i), "id");
        if (id >= lo && id <= hi) levels.push_back(id);
    }
    // Duplicate ids are removed so that a level listed twice does not get a double chance in the
    // draw.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    if (levels.empty()) {
        engine::log("PveManager::getRandomGameId: no level in the slot range, slot machine refused");
        return 0;
    }

    releaseLent();
    // The play is spent only after every refusal above has been ruled out. Once a level has been
    // returned, giveBackRandomPlay is the way to undo it.
    randLeft -= 1;

    int gunId = 0;
    int rounds = 0;
    WeaponData* pick = weapons->lotteryOneWeapon(gunId, rounds);
    if (pick) {
        // A copy is lent, so setting its ammunition, clip and use flag does not touch the player's
        // own gun. Lent guns are not part of writeData and exist only in memory.
        auto lent = std::make_unique<WeaponData>(*pick);
        lent->amm = rounds;
        lent->clip = 0;
        lent->isUse = true;
        lotteryWeapons.push_back(std::move(lent));
    }
    saveData();
    // Every level of the range exists in the shipped data, so this is Random(a, b).
    return levels[BaseFunction::Random(0, (int)levels.size() - 1)];
}

void PveManager::giveBackRandomPlay() {
    // Reverses what getRandomGameId did: one play back and the lent gun gone. The reserve
    // randLeftAdd was not touched there, so it stays as it is.
    randLeft += 1;
    releaseLent();
    saveData();
}

// Looks only among the lent guns, not those the player owns; isHaveThisTool does the same for
// tools.
bool PveManager::isHaveThisWeapon(int id) const {
    for (const auto& w : lotteryWeapons) {
        if (w->id == id) return true;
    }
    return false;
}

bool PveManager::isHaveThisTool(int id) const {
    for (const auto& t : lotteryTools) {
        if (t->id == id) return true;
    }
    return false;
}
