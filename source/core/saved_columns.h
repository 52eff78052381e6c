#pragma once

#include <string>
#include <vector>

// The tables the save files depend on and the columns a saved record finds its row by (a
// saved gun by the weapon's id and bullet, a saved ally by the monster's id, kind and
// skill). The configuration holds the saves when such a table did not load completely,
// and the data check requires those columns in every row.
namespace SavedColumns {

// The columns of the table by name ("weapon") that the save files are matched by; empty
// for a table the saves are not matched against.
const std::vector<const char*>& matchedBy(const std::string& table);

}  // namespace SavedColumns
