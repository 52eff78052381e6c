#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle_port.h"
#include "core/singleton.h"
#include "save_mark.h"

class TableRow;
struct WeaponData;
struct ToolData;

// One level's saved flags.
struct PveData {
    int32_t id = 0;
    bool chat1 = false;              // opening dialogue shown
    bool chat2 = false;              // closing dialogue shown
    bool checknew = false;           // new-monster note shown
    TableRow* gameRow = nullptr;  // the level's game.txt row (not owned)
};

// One counted store item: othertype 1 day-counted coin bonus (num = days left),
// 2 ammunition refill, 3 tool refill, 4 rage refill.
struct OtherToolData {
    int32_t othertype = 0;
    int32_t num = 0;
    TableRow* storeRow = nullptr;  // none when the saved kind matched no store row
};

// The level manager: the highest level the player may start, per-level flags, counted store
// items, the slot machine's counters and lent guns and tools, and the level save file.
class PveManager : public Singleton<PveManager> {
public:
    using WeaponList = std::vector<std::unique_ptr<WeaponData>>;
    using ToolList = std::vector<std::unique_ptr<ToolData>>;

    PveManager();
    virtual ~PveManager();

    bool Init();
    void setDefaultData();
    void readData(const std::string& text);
    std::string writeData() const;
    void saveData();
    // The ten-second autosave: saves only when something saved changed since the last save
    // (or the file no longer holds it).
    void autosave();
    void clearData();
    bool Destroy();
    void Tick(float dt);

    int getCurLevel() const { return curLevel; }
    // Records a battle with what the battle port tells of it (BattlePort::battleStats).
    void setCurLevelData(int level, bool win);
    void setCurLevelData(int level, bool win, const PveBattleStats& stats);
    bool getIsFirstWin() const { return isFirstWin; }
    int getSheepDays() const { return sheepDays; }

    PveData* getPveDataById(int id);
    PveData* addPveData(int id);
    bool needShowChat(int id, int which);
    void setChatShowed(int id, int which);
    int needShowNewMonster(int id);
    void setNewMonsterShowed(int id);

    void takeAllThings();
    void returnAllThings();
    bool isGoodsTaken() const { return goodsTaken; }

    // Counted store items.
    OtherToolData* getOtherDataByType(int othertype);
    bool useOtherItem(int othertype, int n);
    void addOtherData(TableRow* row);
    std::vector<std::unique_ptr<OtherToolData>>& getOtherList() { return otherList; }

    // Day change and slot machine.
    void checkSheepDays();
    int getRandTickTime() const;
    int getRandLeftTimes() const { return randLeft; }
    bool checkUnlock(int kind, bool show);
    int getRandomGameId();
    // A bonus battle that getRandomGameId started but that could not begin (the battle manager
    // refused its level): the play comes back and the lent guns and tools go.
    void giveBackRandomPlay();
    bool isHaveThisWeapon(int id) const;
    bool isHaveThisTool(int id) const;
    WeaponList& getLotteryWeapons() { return lotteryWeapons; }
    ToolList& getLotteryTools() { return lotteryTools; }

    const std::vector<std::unique_ptr<PveData>>& getLevelList() const { return levelList; }
    int getRandLeftAdd() const { return randLeftAdd; }
    int getLastRandAddTime() const { return lastRandAddTime; }
    int getLastSheepChangeTime() const { return lastSheepChangeTime; }

private:
    // The plain values of the level file, given to out(key, value).
    template <class Out>
    void scalarFields(Out& out) const;
    // The print of everything the level file holds (SaveMark).
    SaveMark::Print savedPrint() const;
    // Loads the level file. With allowDefaults false (the constructor, which may run before
    // the configuration is read) nothing is created or written when there is no file.
    void loadFile(bool allowDefaults);
    std::string filePath(bool forReading) const;
    void releaseLent();

    int curLevel = 1;
    std::vector<std::unique_ptr<PveData>> levelList;
    // Saved entries whose table row is missing (a replaced table that lacks it): kept in the
    // file as they were (their place in the list, compact JSON), not offered in play, back in
    // play when the row is.
    std::vector<std::pair<unsigned, std::string>> keptLevels;
    std::vector<std::unique_ptr<OtherToolData>> otherList;
    int sheepDays = 0;
    int lastSheepChangeTime = 0;
    WeaponList lotteryWeapons;
    ToolList lotteryTools;
    int randLeft = 0;
    int randLeftAdd = 0;
    int lastRandAddTime = 0;
    bool goodsTaken = false;
    bool isFirstWin = false;
    bool initialized = false;
    SaveMark mark;  // the last save handed over
};
