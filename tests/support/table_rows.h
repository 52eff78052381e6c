#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/commonconfig.h"
#include "core/tablefile.h"

// Editing the loaded configuration for one test.
namespace tablerows {

// Appends a row to a loaded table: the named cells, "0" in every other column (empty text
// when `blank` is set). Returns the new row.
inline RecoderItem* addRow(CTableFile& table, const std::map<std::string, std::string>& cells, bool blank = false) {
    RecoderItem* header = table.GetRecoder(0);
    std::string line;
    for (int i = 0; header && i < header->GetGirdCount(); ++i) {
        if (i) line += '\t';
        auto it = cells.find(header->GetValue(i).str());
        line += it != cells.end() ? it->second : (blank ? "" : "0");
    }
    EXPECT_TRUE(table.ParseRecoder(line)) << line;
    return table.GetRecoder(table.GetRecoderCount() - 1);
}

// Overrides a value of the INI section that is current now.
inline void setIni(const char* key, const std::string& value) {
    CCommonConfig::GetSingleton()->ini.current()->AddItem(key, value);
}

}  // namespace tablerows
