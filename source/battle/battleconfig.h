#pragma once

#include <string>

#include "core/commonconfig.h"
#include "core/inifile.h"
#include "core/tablefile.h"

// Short ways to the loaded configuration for the battle code: INI values by key (a missing
// key reads as 0 or empty text) and the tables.
namespace BattleConfig {

inline CCommonConfig* config() { return CCommonConfig::GetSingleton(); }
inline int iniInt(const char* key) { return (int)config()->ini[key]; }
inline float iniFloat(const char* key) { return (float)config()->ini[key]; }
inline std::string iniText(const char* key) { return std::string((const char*)config()->ini[key]); }

}  // namespace BattleConfig
