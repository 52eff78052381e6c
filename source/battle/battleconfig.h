#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/commonconfig.h"
#include "core/inifile.h"
#include "core/strparse.h"
#include "core/tablefile.h"

// Short ways to the loaded configuration for the battle code: INI values by key (a missing
// key reads as 0 or empty text) and the tables.
namespace BattleConfig {

inline CCommonConfig* config() { return CCommonConfig::GetSingleton(); }
inline int iniInt(const char* key) { return (int)config()->ini[key]; }
inline float iniFloat(const char* key) { return (float)config()->ini[key]; }
inline std::string iniText(const char* key) { return std::string((const char*)config()->ini[key]); }

// A cell of a row by column name; a missing row reads as 0 or empty text.
inline int cellInt(RecoderItem* row, const char* column) { return row ? row->Get(column).toInt() : 0; }
inline float cellFloat(RecoderItem* row, const char* column) { return row ? row->Get(column).toFloat() : 0.0f; }
inline std::string cellText(RecoderItem* row, const char* column) { return row ? row->Get(column).str() : std::string(); }


// A level formula cell of a row at a level (0 without a row). Bursts and strikes read their
// row's formula many times a second: each row's cell is parsed once, and again only when its
// text is no longer what was parsed.
inline double levelCell(RecoderItem* row, const char* column, int level) {
    if (row == nullptr) return 0.0;
    struct Parsed {
        RecoderItem* row;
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
        CStrParse::readStringData(text, found->formula);
    } else if (found->text != text) {
        found->text = text;
        CStrParse::readStringData(text, found->formula);
    }
    return CStrParse::calcLevelData(found->formula, level);
}

}  // namespace BattleConfig
