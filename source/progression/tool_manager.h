#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "engine/base/ref.h"
#include "save_mark.h"
#include "shop_result.h"

class TableRow;

// One owned tool: a tool.txt row. `realNum` holds the count while the flying saucer has
// the goods.
struct ToolData {
    int32_t id = 0;
    int32_t level = 1;
    int32_t num = 0;
    int32_t realNum = 0;
    bool isUse = false;
    bool flag = false;  // granted by a reward during this run; cleared by the battle-over banner
    bool isNewUnlock = false;
    TableRow* toolRow = nullptr;  // not owned
};

// The tools the player owns, kept in the tool file ("data/data_tool_0.dat").
// Result codes (ShopResult): 0 done, -1 invalid, -2 not enough currency, 1 already at the highest
// level.
class ToolManager : public Singleton<ToolManager>, public engine::Ref {
public:
    using ToolList = std::vector<std::unique_ptr<ToolData>>;

    ToolManager();
    virtual ~ToolManager();

    bool Init();
    void setDefaultData();
    void readData(const std::string& text);
    std::string writeData() const;
    void saveData();
    // The ten-second autosave: saves only when something saved changed since the last save
    // (or the file no longer holds it).
    void autosave();
    void clearData();
    std::string savePath(bool forReading) const;

    ToolData* getToolData(int id) const;
    const ToolList& getToolList() const { return toolList; }
    void addToolData(int id, int level, int count, bool flag, bool isNewUnlock);
    ShopResult buyToolNum(int id);
    ShopResult upgradeTool(int id);
    ShopResult unlockTool(TableRow* row);
    void expendTool(int id);
    void addToolByOther(ToolData* tool);
    void useTool(int id, bool on);
    // Appends (without clearing) every equipped tool.
    void getUseToolList(std::vector<ToolData*>& list) const;
    bool haveToolIsNew() const;
    void haveShowTool();

    // The flying saucer's stash.
    void removeAllTools();
    void addAllTools();

    // A random owned tool and a random count ("pve_lottery_tool_num"); null, with id -1 and
    // count 0, when no tool is owned.
    // Description texts (item_descriptions.cpp): what the tool does at its level (also for a tool not
    // owned, at level 1); what its latest level added ("" when not owned).
    std::string getToolAtkDes(int id);
    std::string getToolUpgradeDes(int id);

    ToolData* lotteryOneTool(int& id, int& count);
    // A random equipped (drops) or owned (boxes) tool; -1 when none.
    int getDropToolRandomId() const;
    int getBoxToolRandomId() const;

private:
    // The print of everything the file holds (SaveMark).
    SaveMark::Print savedPrint() const;

    ToolList toolList;
    // Saved entries whose table row is missing (a replaced table that lacks it): kept in the
    // file as they were (their place in the list, compact JSON), not offered in play, back in
    // play when the row is.
    std::vector<std::pair<unsigned, std::string>> keptTools;
    bool initialized = false;  // Init has run: saves may write the file
    SaveMark mark;             // the last save handed over
};
