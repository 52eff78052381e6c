/*
 * Answers from one fixed table, built on the first call, which columns identify a saved record's
 * row.
 */
#include "core/saved_columns.h"

#include <map>

namespace SavedColumns {

const std::vector<const char*>& matchedBy(const std::string& table) {
    static const std::map<std::string, std::vector<const char*>> columns = {
        {"role", {"id"}},
        {"monster", {"id", "isAlly", "skill"}},
        {"weapon", {"id", "bulletid"}},
        {"bullet", {"id"}},
        {"game", {"id"}},
        {"tool", {"id"}},
        {"skill", {"id"}},
        {"store", {"id", "othertype"}},
    };
    // Static, so the returned reference outlives the call for an unlisted table.
    static const std::vector<const char*> none;
    auto it = columns.find(table);
    return it == columns.end() ? none : it->second;
}

}  // namespace SavedColumns
