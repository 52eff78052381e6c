#pragma once

#include <string>
#include <vector>

#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "core/ini_file.h"

// Short ways to the loaded configuration for the battle code: INI values by key (a missing
// key reads as 0 or empty text) and the tables.
namespace BattleConfig {

inline CommonConfig* config() { return CommonConfig::GetSingleton(); }
inline int iniInt(const char* key) { return (int)config()->ini[key]; }
inline float iniFloat(const char* key) { return (float)config()->ini[key]; }
inline std::string iniText(const char* key) { return std::string((const char*)config()->ini[key]); }

// A cell of a row by column name; a missing row reads as 0 or empty text.
inline int cellInt(TableRow* row, const char* column) { return row ? row->Get(column).toInt() : 0; }
inline float cellFloat(TableRow* row, const char* column) { return row ? row->Get(column).toFloat() : 0.0f; }
inline std::string cellText(TableRow* row, const char* column) { return row ? row->Get(column).str() : std::string(); }

// A column the battle reads every tick or at every hit. A lookup by name walks the header's
// names; a Column finds its place once and keeps it while the rows come from the same header
// (checked against the name there, so a table read again is looked up again). Missing rows and
// columns read as the empty cell, as a lookup by name does. Kept at namespace scope, one per
// column a file reads often.
class Column {
public:
    constexpr explicit Column(const char* columnName) : name(columnName) {}

    TableCell& of(TableRow* row) const {
        TableRow* header = row != nullptr ? row->header() : nullptr;
        if (header == nullptr) return TableCell::NIL();
        if (header != knownHeader || index < 0 || !sameName(header->GetValue(index).c_str())) {
            knownHeader = header;
            index = header->String2Index(name);
        }
        return row->GetValue(index);
    }

private:
    // The names are a few letters: compared in place rather than through a call.
    bool sameName(const char* text) const {
        const char* n = name;
        while (*n != '\0' && *n == *text) ++n, ++text;
        return *n == *text;
    }

    const char* name;
    mutable TableRow* knownHeader = nullptr;
    mutable int index = -1;
};

inline int cellInt(TableRow* row, const Column& column) { return column.of(row).toInt(); }
inline float cellFloat(TableRow* row, const Column& column) { return column.of(row).toFloat(); }

// A level formula cell of a row at a level (0 without a row). Bursts and strikes read their
// row's formula many times a second: each row's cell is parsed once, and again only when its
// text is no longer what was parsed.
inline double levelCell(TableRow* row, const char* column, int level) {
    if (row == nullptr) return 0.0;
    struct Parsed {
        TableRow* row;
        std::string column;
        std::string text;
        LevelData formula;
    };
    static std::vector<Parsed> parsed;
    const std::string& text = row->Get(column).str();
    Parsed* found = nullptr;
    for (Parsed& p : parsed) {
        if (p.row == row && p.column == column) {
            found = &p;
            break;
        }
    }
    if (found == nullptr) {
        parsed.push_back({row, column, text, LevelData()});
        found = &parsed.back();
        CellParser::readStringData(text, found->formula);
    } else if (found->text != text) {
        found->text = text;
        CellParser::readStringData(text, found->formula);
    }
    return CellParser::calcLevelData(found->formula, level);
}

}  // namespace BattleConfig
