#pragma once

#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/ini_file.h"
#include "core/singleton.h"

enum StringConvType { StringConvNone = 0, StringConvGb2312ToUtf8 = 1 };

// Converts a GB2312 text (a table cell) to UTF-8, and tests texts for UTF-8.
class StringConv {
public:
    static constexpr int kRoom = 4096;

    StringConv(const char* text, StringConvType type = StringConvGb2312ToUtf8);
    StringConv(const std::string& text, StringConvType type = StringConvGb2312ToUtf8)
        : StringConv(text.c_str(), type) {}

    // The text in UTF-8, held by this object. When the conversion fails (bytes that
    // are not GB2312, a result over 4096 bytes) the text comes back as it was.
    const char* ToUtf8();

    // buffer holding the converted text and its zero, or null on failure.
    static char* ConvStr(const char* from, const char* to, const char* text, char* buffer, int room);
    // The converter for the pair (cached for the run), or -1. Both names null
    // closes every cached converter.
    static int GetConvTable(const char* from, const char* to);
    static bool IsUtf8(const char* text);
    static bool IsUtf8(const std::string& text) { return IsUtf8(text.c_str()); }

    StringConvType type() const { return convType; }

private:
    std::string sourceText;
    char outputBuffer[kRoom + 1];
    StringConvType convType;
};

// The game's data: "gameconfig.ini" and the 22 tables under "datas/", read once at
// start, and the message texts.
class CommonConfig : public Singleton<CommonConfig> {
public:
    // How one file of the data set was read (for the data check and the log).
    struct FileReport {
        std::string name;  // e.g. "datas/monster.txt"
        bool found = false;
        bool complete = false;  // read to its end (a table's trailing empty line counts as its end),
                                // with at least one setting or row; a table the saves are matched
                                // against also with the columns they are matched by, every column
                                // of the file it replaces, and every id a number
        int rows = 0;           // tables: data rows taken
        bool savesMatch = false;  // the save files are matched against it (see below)
    };

    // Reads the INI file and every table through the search paths. True when every
    // file was found and read to its end.
    bool LoadConfig();
    // The files of the last LoadConfig that the save files depend on and that did not load
    // completely, such as "datas/weapon.txt", joined by ", "; "" when every one did. The
    // saves depend on the INI (the defaults of a new player) and on the tables their
    // records are looked up in when a file loads: monster, skill and role (allies and hero
    // roles), weapon and bullet (guns), tool, game (levels) and store (store items). A
    // record whose row is missing is dropped on load, so saving after such a load would
    // lose it for good. Such a table counts as incomplete too when a column they are matched
    // by (or one of the shipped file a replacement stands in for) is missing, or an id does
    // not read as a number.
    std::string incompleteSaveData() const;

    // The message with that key ("name" column) or id, as UTF-8 with '|' turned
    // into line breaks; "" when no row has it. By key a text that is UTF-8 already
    // passes unchanged; by id the text is always converted from GB2312.
    std::string getMsgString(const char* key);
    std::string getMsgString(const std::string& key) { return getMsgString(key.c_str()); }
    std::string getMsgString(int id);
    // '|' turned into line breaks, converted from GB2312 unless already UTF-8.
    std::string getWrapString(const std::string& text);

    const std::vector<FileReport>& loadReports() const { return reports; }

    IniFile ini;
    DataTable resourceTable;
    DataTable effectTable;
    DataTable msgTable;
    DataTable informationTable;
    DataTable avatarTable;
    DataTable monsterTable;
    DataTable roleTable;
    DataTable weaponTable;
    DataTable gameTable;
    DataTable bulletTable;
    DataTable toolTable;
    DataTable buffTable;
    DataTable skillTable;
    DataTable soundTable;
    DataTable guideTable;
    DataTable perbattlebuffTable;
    DataTable storeTable;
    DataTable loginRewardTable;
    DataTable chatRoleTable;
    DataTable changeTable;
    DataTable codeExchangeTable;
    DataTable bossRewardTable;

private:
    std::vector<FileReport> reports;
};
