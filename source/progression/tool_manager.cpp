/*
 * Keeps the player's owned tools in memory and rewrites the whole tool section of the save after
 * nearly every change. setDefaultData fills the list, from the file through readData or else from
 * the "default_tool" text, and until it has run saveData refuses to write. Grants, purchases and
 * unlocks all end in addToolData, which tops up an owned entry or appends a new one. The ToolData
 * pointers handed out point into toolList, so they are dead once clearData or a new readData has
 * run.
 */
#include "tool_manager.h"

#include <json/json.h>

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "item_descriptions.h"
#include "item_grant.h"
#include "item_types.h"
#include "player_manager.h"
#include "prog_common.h"
#include "save_file.h"
#include "save_mark.h"

namespace {

constexpr const char* kToolsKey = "tools";

PlayerManager* player() {
    return Singleton<PlayerManager>::GetSingleton();
}

// A tool row that the game lists and adds: its "cost_type" is 1 or more.
bool listable(TableRow* row) {
    // A null row counts as not listed, so callers can pass the result of FindRowById straight in.
    return row && prog::cellInt(row, "cost_type") >= 1;
}

// What every saved tool holds, as writeData writes it.
std::string savedToolsCheck(const Json::Value& list) {
    // These names must stay in step with ToolFields below: a key listed here that the save does
    // not write would make a file with tools in it count as damaged at its next load.
    static const prog::SavedKeys keys = {{"id"}, {"level"}, {"realNum"}, {"isuse"}, {"num"}, {"isNewUnlock"}};
    return prog::missingInEntries(list, keys);
}

}  // namespace

ToolManager::ToolManager() {
    // A granted tool comes in at level 1, flagged as a reward and as newly unlocked; when it is
    // owned already, only its count grows.
    ItemGrant::keepKinds(this, {ItemType::Tool},
                         [this](int, int id, int num) { addToolData(id, 1, num, true, true); });
}

ToolManager::~ToolManager() {
    // The grant callback captures this, so it must not outlive the manager.
    ItemGrant::dropKinds(this);
    clearData();
}

bool ToolManager::Init() {
    setDefaultData();
    return true;
}

std::string ToolManager::savePath(bool forReading) const {
    int playerId = player()->getPlayerId();
    return prog::savePath(playerId, 2, forReading);
}

void ToolManager::setDefaultData() {
    // Set before loading, since the save callback and addToolData below both go through saveData,
    // which writes nothing while this is false.
    initialized = true;
    std::string path = savePath(true);
    engine::logf(engine::LogLevel::Info, "----ToolManager::setDefaultData--------------------path--------%s",
                 path.c_str());
    if (loadSaveSectionInto(
            path, kToolsKey, SectionShape::ArrayOrNull, [this](const std::string& text) { readData(text); },
            [this] { saveData(); }, savedToolsCheck)) {
        return;
    }
    std::vector<IdNum> tools;
    CellParser::readStringData(prog::iniText("default_tool"), tools);
    // On an empty list the first tool that can be added starts in use and the others do not. An id
    // without a listable row is passed over.
    for (const IdNum& tool : tools) addToolData(tool.id, 1, tool.num, false, false);
    // Covers the case where no default could be added, as addToolData then never saved.
    saveData();
}

void ToolManager::readData(const std::string& text) {
    // Cleared first, so a second load replaces the tools instead of adding to them.
    clearData();
    // Named in the warning of a count held in range.
    const std::string file = savePath(true);
    prog::readListSection(text, [this, &file](const Json::Value& e, unsigned index) {
        int id = engine::json::getInt(e, "id");
        TableRow* row = prog::config()->toolTable.FindRowById(id);
        if (!row) {
            // Leaving the entry out of toolList keeps toolRow non-null for the tools in it;
            // expendTool and the description methods pass that row on without a check.
            prog::keepEntry(keptTools, index, e, "tool", file);
            return;
        }
        auto tool = std::make_unique<ToolData>();
        tool->id = id;
        tool->level = prog::savedCount(e, "level", file);
        tool->realNum = prog::savedCount(e, "realNum", file);
        tool->num = prog::savedCount(e, "num", file);
        if (tool->realNum > 0) {
            // Written while the saucer held the goods: the stash is the count.
            tool->num = tool->realNum;
            tool->realNum = 0;
        }
        tool->isUse = engine::json::getInt(e, "isuse") >= 1;
        tool->flag = false;
        tool->isNewUnlock = engine::json::getInt(e, "isNewUnlock") >= 1;
        tool->toolRow = row;
        toolList.push_back(std::move(tool));
    });
}

namespace {

// What the file holds of each entry: one field list for the save and for its print.
struct ToolFields {
    // Out is the JSON writer in writeData and a SaveMark::Print in savedPrint, so a field added
    // here enters both; readData and savedToolsCheck have to be extended by hand. The order counts
    // for the print, whose hash depends on it. flag is left out because it only concerns the
    // current run.
    template <class Out>
    void operator()(Out& out, const ToolData& entry) const {
        out("id", entry.id);
        out("level", entry.level);
        out("realNum", entry.realNum);
        out("isuse", entry.isUse ? 1 : 0);
        out("num", entry.num);
        out("isNewUnlock", entry.isNewUnlock ? 1 : 0);
    }
};

}  // namespace

std::string ToolManager::writeData() const {
    return prog::writeFieldList(toolList, ToolFields{}, keptTools);
}

SaveMark::Print ToolManager::savedPrint() const {
    SaveMark::Print print;
    // The player id selects the file in savePath, so a change of player changes the print even
    // when both tool lists are equal.
    print.add(player()->getPlayerId());
    print.list(toolList, keptTools.size(), ToolFields{});
    return print;
}

void ToolManager::autosave() {
    if (initialized && mark.unchanged(savedPrint())) return;
    saveData();
}

void ToolManager::saveData() {
    if (!initialized) {
        // Before Init nothing has been read: writing now would empty the player's file.
        engine::log("ToolManager::saveData: not started yet, the tool file is left as it is");
        return;
    }
    const std::string path = savePath(false);
    // Only a save that was taken is marked. After a refused one the old mark stays, so the next
    // autosave still sees the changed list as unsaved and tries again.
    if (writeSaveSection(path, kToolsKey, writeData())) mark.saved(savedPrint(), path);
}

void ToolManager::clearData() {
    toolList.clear();
    keptTools.clear();
}

ToolData* ToolManager::getToolData(int id) const {
    for (const auto& tool : toolList) {
        if (tool->id == id) return tool.get();
    }
    return nullptr;
}

void ToolManager::addToolData(int id, int level, int count, bool flag, bool isNewUnlock) {
    // For an owned tool the level and both flags passed in are ignored, and its row is not
    // checked, so a tool that is no longer listed can still gain pieces.
    if (ToolData* owned = getToolData(id)) {
        owned->num = prog::addClamped(owned->num, count);
        saveData();
        return;
    }
    TableRow* row = prog::config()->toolTable.FindRowById(id);
    if (!listable(row)) return;
    auto tool = std::make_unique<ToolData>();
    tool->id = id;
    tool->level = level;
    tool->num = count;
    tool->isUse = toolList.empty();
    tool->flag = flag;
    tool->isNewUnlock = isNewUnlock;
    tool->toolRow = row;
    toolList.push_back(std::move(tool));
    saveData();
}

ShopResult ToolManager::buyToolNum(int id) {
    ToolData* tool = getToolData(id);
    // Buying only tops up an owned tool; the first pieces come from the defaults, a grant or
    // unlockTool. Every refusal comes before subProp, so it costs the player nothing.
    if (!tool) return SHOP_INVALID;
    TableRow* row = prog::config()->toolTable.FindRowById(id);
    if (!row) return SHOP_INVALID;
    int price = prog::cellInt(row, "price");
    if (price < 1) return SHOP_INVALID;
    int costType = prog::cellInt(row, "cost_type");
    if (!player()->checkProp(costType, price)) return SHOP_NO_CURRENCY;
    player()->subProp(costType, price);
    addToolData(id, 1, 1, false, false);
    prog::reportBuy(ItemType::Tool, prog::cellInt(row, "id"), 1, price);
    return SHOP_DONE;
}

ShopResult ToolManager::upgradeTool(int id) {
    ToolData* tool = getToolData(id);
    if (!tool) return SHOP_INVALID;
    TableRow* row = prog::config()->toolTable.FindRowById(id);
    if (!row) return SHOP_INVALID;
    int cost = 0;
    ShopResult result = player()->payLevelUp(row, "cost_type", tool->level, cost);
    // Any other result goes back to the caller as it is, with nothing saved or reported.
    if (result != SHOP_DONE) return result;
    saveData();
    prog::reportBuy(ItemType::Tool, 0, 1, cost);
    return SHOP_DONE;
}

ShopResult ToolManager::unlockTool(TableRow* row) {
    if (!row) return SHOP_INVALID;
    int id = prog::cellInt(row, "id");
    // A tool that is not owned and could not be added (its row is not listed, "cost_type"
    // below 1) is refused before anything is paid. An owned tool gets 3 more pieces.
    if (!getToolData(id) && !listable(prog::config()->toolTable.FindRowById(id))) return SHOP_INVALID;
    int cost = prog::cellInt(row, "unlock_cost");
    if (cost < 1) return SHOP_INVALID;
    int costType = prog::cellInt(row, "unlock_cost_type");
    if (!player()->checkProp(costType, cost)) return SHOP_NO_CURRENCY;
    // Paying before adding relies on the check above: without it addToolData could return with
    // nothing added after the currency is gone.
    player()->subProp(costType, cost);
    addToolData(id, 1, 3, false, false);
    prog::reportBuy(ItemType::Tool, id, 1, cost);
    return SHOP_DONE;
}

void ToolManager::expendTool(int id) {
    ToolData* tool = getToolData(id);
    if (!tool) return;
    // A count of 1, 0 or less ends at 0, so using a tool never leaves a negative count.
    tool->num = tool->num <= 1 ? 0 : tool->num - 1;
    prog::reportUseProp(ItemType::Tool, id, 1, prog::cellDouble(tool->toolRow, "price"));
    saveData();
}

void ToolManager::addToolByOther(ToolData* tool) {
    if (!tool) return;
    TableRow* row = prog::config()->toolTable.FindRowById(tool->id);
    // Replaces the count instead of adding to it: with 2 pieces left and a "store_count" of 5, the
    // tool ends at 5.
    tool->num = prog::cellInt(row, "store_count");
    saveData();
}

void ToolManager::useTool(int id, bool on) {
    ToolData* tool = getToolData(id);
    if (!tool) return;
    // No other tool is switched off here, so several can be in use at once.
    tool->isUse = on;
    saveData();
}

void ToolManager::getUseToolList(std::vector<ToolData*>& list) const {
    for (const auto& tool : toolList) {
        if (tool->isUse) list.push_back(tool.get());
    }
}

bool ToolManager::haveToolIsNew() const {
    for (const auto& tool : toolList) {
        if (tool->isNewUnlock) return true;
    }
    return false;
}

void ToolManager::haveShowTool() {
    // Nothing is saved here, but isNewUnlock is one of the ToolFields, so the next autosave finds
    // a different print and writes the change.
    for (const auto& tool : toolList) tool->isNewUnlock = false;
}

void ToolManager::removeAllTools() {
    for (const auto& tool : toolList) {
        if (!tool->isUse) continue;
        // A tool in use with 7 pieces becomes num 0 and realNum 7. Saving that state lets readData
        // give the 7 back if the game stops before addAllTools runs.
        tool->realNum = tool->num;
        tool->num = 0;
    }
    saveData();
}

void ToolManager::addAllTools() {
    for (const auto& tool : toolList) {
        if (!tool->isUse) continue;
        tool->num = tool->realNum;
        tool->realNum = 0;
    }
    saveData();
}

ToolData* ToolManager::lotteryOneTool(int& id, int& count) {
    int index = prog::pickIndex((int)toolList.size());
    if (index < 0) {
        id = -1;
        count = 0;
        return nullptr;
    }
    ToolData* tool = toolList[(size_t)index].get();
    id = tool->id;
    IdNum range;
    CellParser::readStringData(prog::iniText("pve_lottery_tool_num"), range);
    // IdNum serves as a plain pair here: id holds the first bound and num the second, not a tool
    // and its count.
    count = BaseFunction::Random(range.id, range.num);
    return tool;
}

int ToolManager::getDropToolRandomId() const {
    std::vector<int> candidates;
    for (const auto& tool : toolList) {
        if (tool->isUse) candidates.push_back(tool->id);
    }
    int pick = prog::pickCandidate((int)candidates.size());
    // pick is a position in candidates, not a tool id. The negative value has to be caught before
    // the cast, which would turn it into a huge index.
    return pick < 0 ? -1 : candidates[(size_t)pick];
}

int ToolManager::getBoxToolRandomId() const {
    std::vector<int> candidates;
    for (const auto& tool : toolList) candidates.push_back(tool->id);
    int pick = prog::pickCandidate((int)candidates.size());
    return pick < 0 ? -1 : candidates[(size_t)pick];
}

// ---- descriptions, composed by ItemDescriptions ----

std::string ToolManager::getToolAtkDes(int id) {
    if (ToolData* tool = getToolData(id)) return ItemDescriptions::toolAtkDes(tool->toolRow, tool->level);
    return ItemDescriptions::toolAtkDes(prog::config()->toolTable.FindRowById(id), 1);
}

std::string ToolManager::getToolUpgradeDes(int id) {
    ToolData* tool = getToolData(id);
    if (!tool) return std::string();
    return ItemDescriptions::toolUpgradeDes(tool->toolRow, tool->level);
}
