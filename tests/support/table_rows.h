#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/common_config.h"
#include "core/data_table.h"

// Editing the loaded configuration for one test.
namespace tablerows {

// Appends a row to a loaded table: the named cells, "0" in every other column (empty text
// when `blank` is set). Returns the new row.
inline TableRow* addRow(DataTable& table, const std::map<std::string, std::string>& cells, bool blank = false) {
    TableRow* header = table.GetRow(0);
    std::string line;
    for (int i = 0; header && i < header->GetCellCount(); ++i) {
        if (i) line += '\t';
        auto it = cells.find(header->GetValue(i).str());
        line += it != cells.end() ? it->second : (blank ? "" : "0");
    }
    EXPECT_TRUE(table.ParseRow(line)) << line;
    return table.GetRow(table.GetRowCount() - 1);
}

// Overrides a value of the INI section that is current now.
inline void setIni(const char* key, const std::string& value) {
    CommonConfig::GetSingleton()->ini.current()->AddItem(key, value);
}

}  // namespace tablerows
