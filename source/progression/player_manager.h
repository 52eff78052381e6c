#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "item_types.h"
#include "save_mark.h"
#include "shop_result.h"

class TableRow;
struct TypeIdNum;

// One owned ally or boat: a monster.txt row. Types by the row's "isAlly": 1 and 2 allies
// that need a skill row, 3 the rage ally, 200 the stab trap; 100 and more boats, of which
// 100 to 109 raise the hero's max hp.
struct AllyData {
    int32_t id = 0;
    int32_t level = 0;
    int32_t type = 0;
    bool isUse = false;
    bool flag = false;  // granted by a reward and not yet shown by the battle-over banner; not saved
    bool isNewUnlock = false;
    TableRow* monsterRow = nullptr;  // not owned
    TableRow* skillRow = nullptr;    // for types below 3; not owned
};

// One owned hero role: a role.txt row.
struct RoleData {
    int32_t id = 0;
    bool isUse = false;
    bool isNewUnlock = false;
    TableRow* roleRow = nullptr;  // not owned
};

// The player's profile: props and currencies, energy and the daily sign-in counters, the
// owned allies, boats and hero roles, the redeemed gift codes and the tutorial position,
// kept in the player file ("data/data_player_0.dat" under the writable folder).
//
// Result codes of the buy, unlock and upgrade operations (ShopResult): 0 done, -1 invalid (no
// record, no row, a cost below 1, or nothing that could be delivered), -2 not enough currency,
// 1 already at the highest level.
class PlayerManager : public Singleton<PlayerManager> {
public:
    using AllyList = std::vector<std::unique_ptr<AllyData>>;
    using RoleList = std::vector<std::unique_ptr<RoleData>>;

    // Indices of props (item-type codes where they are one).
    enum Prop {
        kCoin = ItemType::Coin,
        kGold = ItemType::Gold,
        kEnergy = ItemType::Energy,
        kRevive = ItemType::Bread,
        kAnger = ItemType::Rage,
        kExp = ItemType::Exp,
        kEnergyMax = 7,  // not an item type: code 7 is a hero property
        kLevel = 8
    };
    static constexpr int kPropCount = 9;
    // Indices of roleProps.
    enum RoleProp { kRoleId = 0, kRoleHpMax = 1 };

    PlayerManager();
    ~PlayerManager();

    // ---- profile and save file ----
    bool Init();
    void setDefaultData();
    void saveData();
    // The ten-second autosave: saves only when something saved changed since the last save
    // (or the file no longer holds it).
    void autosave();
    int getPlayerId() const { return playerId; }
    const std::string& getNickname() const { return nickname; }
    int getGuide() const { return guide; }
    int getGuideNext() const { return guideNext; }
    void setGuide(int id, bool clearNext);
    void setGuideNext(int next);
    void clearData();
    void clearPlayerData();
    void clearRoleData();
    void clearAllyData();
    void clearRoleListData();
    void clearCodeData();
    // Description texts of allies and boats, and the buff parts of every description
    // (item_descriptions.cpp).
    std::string getAllyAtkDes(int id);
    std::string getAllyUpgradeDes(int id);
    void setBuffAtkDes(int buffId, int level, std::string& text, bool fillAttack);
    void setBuffUpgradeDes(int buffId, int level, std::string& text);

    bool Destroy();
    // The five section texts as they are written ("player", "role", "ally", "role_list", "code").
    std::string writePlayerSection() const;
    std::string writeRoleSection() const;
    std::string writeAllySection() const;
    std::string writeRoleListSection() const;
    std::string writeCodeSection() const;
    // Reads the sections of a loaded player file as Init does ("player", "role", "ally",
    // "role_list", "code"; a missing or empty one is skipped).
    void readSaveSections(const std::map<std::string, std::string>& sections);
    // The save file's path.
    std::string savePath(bool forReading) const;

    // ---- props, rewards ----
    int getProp(int type) const;
    bool checkProp(int type, int amount) const;
    void addProp(int type, int amount, int source);
    void subProp(int type, int amount);
    void setProp(int type, int value);
    // The shop's level-up of a gun, tool or ally whose table row is row, at level: the price is
    // the row's "upgrade_cost" formula at the current level, in the currency named by the row's
    // costTypeColumn. -1 when there is no price (below 1), -2 when the player cannot pay it, 1
    // when level is already at "max_level" (it is held there; nothing is paid); else the price
    // is paid, level goes up by one, cost tells the price and the result is 0.
    ShopResult payLevelUp(TableRow* row, const char* costTypeColumn, int32_t& level, int& cost);
    float getRoleProp(int index) const;
    bool checkRoleProp(int index, float value) const;
    void addRoleProp(int index, float value);
    void subRoleProp(int index, float value);
    void setRoleProp(int index, float value);
    void fillAnger();
    // Rage through the battle port: 0 done (the hero goes into rage), 1 the hero is already in
    // rage, -1 not enough rage.
    int useAnger();
    int reborn();    // 0 done, 1 no revive price is set, 2 not enough bread

    // ---- energy and daily sign-in ----
    void Tick(float dt);
    void addPlayerEnergyByTime();
    double getLastAddEnergyTime() const { return lastEnergyAddTime; }
    int getLastGetRewardTime() const { return lastGetRewardTime; }
    bool checkSignIn() const;
    void updateLastSignTime();
    int getTotalDaysNum() const { return totalDaysNum; }
    void addTotalDaysNum();
    void updateTotalDaysNum();
    int getTotalDaysIndex() const { return totalDaysIndex; }
    void addTotalDaysIndex();

    // ---- allies, boats, roles ----
    const AllyList& getAllyList() const { return allyList; }
    AllyData* getAllyData(int id) const;
    AllyData* getAllyByType(int type) const;
    void addAlly(int id, int level, bool granted, bool isNew);
    bool useAlly(int id, bool on);
    ShopResult upgradeAlly(int id);
    ShopResult unlockAlly(TableRow* row);
    ShopResult unlockMage(TableRow* row);
    bool haveChangeSheep() const;
    bool haveAllyIsNew() const;
    void haveShowAlly();
    bool haveBoatIsNew() const;
    void haveShowBoat();
    // Recounts the hero's max-hp bonus (roleProps[kRoleHpMax]) from the owned boats of type
    // 100 to 109 at their levels. Runs whenever the owned allies change and after loading;
    // does not save.
    void updateRoleMaxHp();
    const RoleList& getRoleList() const { return roleList; }
    RoleData* getRoleData(int id) const;
    void addRole(int id, bool isUse, bool isNew);
    void useRole(int id, bool flag);
    ShopResult unlockRole(TableRow* row);

    // ---- gift codes ----
    bool getCodeReceive(const std::string& code) const;
    int getCodeResult(const std::string& code) const;  // -1 redeemed, 0 valid, -2 no such code
    TableRow* getCodeConfig(const std::string& code) const;
    void addCode(const std::string& code);
    const std::vector<std::string>& getCodeList() const { return codeList; }
    void setCodeExchange();
    int getHaveCodeExchange() const { return haveCodeExchange; }

private:
    // The fields of the "player" and "role" sections, given to out(key, value) in order.
    template <class Out>
    void playerFields(Out& out) const;
    template <class Out>
    void roleFields(Out& out) const;
    // The print of everything the player file holds (SaveMark).
    SaveMark::Print savedPrint() const;
    // The kinds the grant hands to the profile: currencies, rage (capped at "anger_max"), hero
    // properties and allies. Saves the player file.
    void receiveItem(int type, int id, int num);
    void readPlayerSection(const std::string& text);
    void readRoleSection(const std::string& text);
    void readAllySection(const std::string& text);
    void readRoleListSection(const std::string& text);
    void readCodeSection(const std::string& text);
    // The ally addAlly would create for the row, or -1 when it would refuse it.
    bool canOwnAlly(TableRow* monsterRow, TableRow** skillRow) const;

    int32_t props[kPropCount] = {};
    float roleProps[2] = {};
    int32_t playerId = 0;
    std::string nickname;
    bool isGm = false;
    double lastEnergyAddTime = 0;
    int32_t lastGetRewardTime = 0;
    int32_t guide = 0;
    int32_t guideNext = 0;
    int32_t totalDaysNum = 0;
    int32_t totalDaysIndex = 0;
    AllyList allyList;
    RoleList roleList;
    // Saved entries whose table row is missing (a replaced table that lacks it): kept in the
    // file as they were (their place in the list, compact JSON), not offered in play, back in
    // play when the row is.
    std::vector<std::pair<unsigned, std::string>> keptAllies;
    std::vector<std::pair<unsigned, std::string>> keptRoles;
    std::vector<std::string> codeList;
    int32_t haveCodeExchange = 0;
    bool initialized = false;  // Init has run: saves may write the file
    SaveMark mark;             // the last save handed over
};
