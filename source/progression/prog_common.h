#pragma once

// Small helpers shared by the player, gun and tool managers: configuration lookups,
// cells of table rows, JSON of the save sections, the clock and event pushes.

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <json/json.h>

#include "core/common_config.h"
#include "core/data_table.h"
#include "core/events_dispatcher.h"
#include "engine/platform/clock.h"
#include "engine/platform/json.h"
#include "shop_result.h"

namespace prog {

inline CommonConfig* config() {
    return Singleton<CommonConfig>::GetSingleton();
}

inline int iniInt(const char* key) {
    return (int)config()->ini[key];
}
inline std::string iniText(const char* key) {
    const char* text = (const char*)config()->ini[key];
    return text ? std::string(text) : std::string();
}

inline int cellInt(TableRow* row, const char* column) {
    return row ? (int)(*row)[column] : 0;
}
inline double cellDouble(TableRow* row, const char* column) {
    return row ? (double)(*row)[column] : 0.0;
}
inline std::string cellText(TableRow* row, const char* column) {
    return row ? row->Get(column).str() : std::string();
}

// A level formula of the row's column at level, cut toward zero to an int (0 when the value
// does not fit an int).
int levelValue(TableRow* row, const char* column, int level);

// The save file of a progression kind (0 player, 1 guns, 2 tools) for the player id.
std::string savePath(int playerId, int kind, bool forReading);

// Now, as the game's clock gives it (seconds since the epoch).
inline double now() {
    return engine::Clock::now();
}

// Seconds cut toward zero to an int; values outside the int range (a damaged file) are
// held at its ends, and a value that is not a number reads as 0.
inline int32_t wholeSeconds(double seconds) {
    if (!(seconds == seconds)) return 0;
    if (seconds >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (seconds <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return (int32_t)seconds;
}

// a + b without overflowing: the result is held at the int range.
inline int32_t addClamped(int32_t a, int64_t b) {
    int64_t sum = (int64_t)a + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return (int32_t)sum;
}

// The pick of drops and reward boxes among n candidates: Random(0, n), a draw of n counting
// as n - 1, so the last candidate comes twice as often as each other one. -1 when n is 0.
int pickCandidate(int n);
// The index of a uniform draw over n records (the random source modulo n); -1 when n is 0.
int pickIndex(int n);

// A count or a currency (coins, gold, energy, ammunition, tool counts, levels) read from the
// member key of a save file's JSON object: held at 0 and the int maximum. A number outside
// (an edited or damaged file) is logged with the file and the key, once for each pair in a
// run; a value of another kind reads as 0, as before.
int32_t savedCount(const Json::Value& object, const char* key, const std::string& file);

// A key the game always writes into an object of a save section, and the kind of its value.
struct SavedKey {
    const char* key;
    bool text = false;  // a JSON string; else a JSON number
};
using SavedKeys = std::vector<SavedKey>;
// Why object is not an object holding every key of keys with a value of its kind; "" when it is.
// A key missing or of another kind (a gun level that is text, a null) is damage: reading it as
// 0 would lose what it held.
std::string missingSavedKeys(const Json::Value& object, const SavedKeys& keys);
// The same for every entry of a list section (an array, or null for none); texts: every entry
// is a JSON string instead.
std::string missingInEntries(const Json::Value& list, const SavedKeys& keys);
std::string notAllTexts(const Json::Value& list);

// JSON helpers for the save sections.
bool parseSection(const std::string& text, Json::Value& out);
std::string writeSection(const Json::Value& value);

// Puts the fields a store's field list names into a JSON object: the same list also gives the
// store's SaveMark::Print, so what is saved and what the autosave compares are one list.
struct JsonFields {
    Json::Value& object;
    template <class T>
    void operator()(const char* key, const T& value) {
        object[key] = value;
    }
    // A time stamp, written whatever it follows (SaveMark::Print::stamp).
    template <class T>
    void stamp(const char* key, const T& value, bool /*followsClock*/) {
        object[key] = value;
    }
};
// The JSON object of fields(out) for one entry or section.
template <class Fields>
Json::Value objectOf(Fields fields) {
    Json::Value v(Json::objectValue);
    JsonFields out{v};
    fields(out);
    return v;
}

// A list section (owned guns, tools, allies, roles, used codes) is a JSON array, written as
// null when the list is empty.
// Calls each(entry) for every entry of the list in text, in order; nothing when text is empty
// or not JSON.
template <class Each>
void readListSection(const std::string& text, Each each) {
    Json::Value v;
    if (text.empty() || !parseSection(text, v)) return;
    for (Json::ArrayIndex i = 0; i < engine::json::size(v); ++i) {
        if constexpr (std::is_invocable_v<Each, const Json::Value&, unsigned>) {
            each(engine::json::element(v, i), static_cast<unsigned>(i));
        } else {
            each(engine::json::element(v, i));
        }
    }
}
// Entries of a list section whose table row is missing, each with its place in the list as
// read, kept to be written back as they were.
using KeptEntries = std::vector<std::pair<unsigned, std::string>>;
// Keeps entry, the index-th of its list; told in the log (what: "gun", "tool", ...).
void keepEntry(KeptEntries& kept, unsigned index, const Json::Value& entry, const char* what,
               const std::string& file);
// Puts the kept entries back into the list value v at their places.
void appendKept(Json::Value& v, const KeptEntries& kept);

// The JSON value of a list of items, entry(item) giving each one's value, then the kept entries
// (as they were read): an array, or null when there are none.
template <class List, class Entry>
Json::Value listValue(const List& items, Entry entry, const KeptEntries& kept = {}) {
    Json::Value v(Json::nullValue);
    for (const auto& item : items) v.append(entry(item));
    appendKept(v, kept);
    return v;
}
// The same with each item an object of the values fields(out, item) names: the field list a
// store shares with its SaveMark::Print.
template <class List, class Fields>
Json::Value fieldListValue(const List& items, Fields fields, const KeptEntries& kept = {}) {
    return listValue(
        items, [&fields](const auto& item) { return objectOf([&](auto& out) { fields(out, *item); }); }, kept);
}
// The list section of items, entry(item) giving each one's JSON value, then the kept entries.
template <class List, class Entry>
std::string writeListSection(const List& items, Entry entry, const KeptEntries& kept = {}) {
    return writeSection(listValue(items, entry, kept));
}
template <class List, class Fields>
std::string writeFieldList(const List& items, Fields fields, const KeptEntries& kept = {}) {
    return writeSection(fieldListValue(items, fields, kept));
}

}  // namespace prog

namespace prog {

// Analytics reports of gains, uses and purchases.
void reportGainCoin(double coins, int source);
void reportGainProp(int type, int id, int count, int source);
void reportUseProp(int type, int id, int count, double price);
void reportBuy(int type, int id, int count, double price);

}  // namespace prog
