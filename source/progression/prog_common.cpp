/*
 * Turns table cells, random draws and saved JSON into values the progression managers can use
 * without overflow. Loading goes through the check functions, which return an empty string for
 * sound data or else the first reason it fails, and through savedCount, which holds numbers inside
 * the int range. List entries without a table row pass through keepEntry when read and through
 * appendKept when written, so a load followed by a save returns them to their places. The
 * remaining functions forward to the resource manager and the analytics service.
 */
#include "prog_common.h"

#include <cmath>
#include <mutex>
#include <set>

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/game_random.h"
#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "services/resource_manager.h"
#include "services/sdk_analytics.h"

namespace prog {

int levelValue(TableRow* row, const char* column, int level) {
    double v = CellParser::calcLevelData(cellText(row, column), level);
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. The bounds are those of the value after cutting: 2147483647.9 passes and gives
    // 2147483647.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
    return (int)v;
}

int pickCandidate(int n) {
    if (n < 1) return -1;
    int r = BaseFunction::Random(0, n);
    // With n = 3 a draw of 3 becomes 2, so the result is always a valid index.
    return r >= n ? n - 1 : r;
}

int pickIndex(int n) {
    if (n < 1) return -1;
    return GameRandom::next() % n;
}

int32_t savedCount(const Json::Value& object, const char* key, const std::string& file) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Json::Value& v = engine::json::member(object, key);
    int32_t count = 0;
    bool outside = false;
    switch (v.type()) {
        case Json::intValue: {
            std::int64_t n = v.asInt64();
            outside = n < 0 || n > kMax;
            count = n < 0 ? 0 : n > kMax ? kMax : static_cast<int32_t>(n);
            break;
        }
        case Json::uintValue: {
            std::uint64_t n = v.asUInt64();
            outside = n > static_cast<std::uint64_t>(kMax);
            count = outside ? kMax : static_cast<int32_t>(n);
            break;
        }
        case Json::realValue: {
            double d = v.asDouble();
            // Written as a negation so that NaN, which fails both comparisons, counts as outside
            // and then reads as 0. A fraction is cut without a warning: 12.7 gives 12.
            outside = !(d >= 0.0 && d < 2147483648.0);
            count = d >= 2147483648.0 ? kMax : d > 0.0 ? static_cast<int32_t>(d) : 0;
            break;
        }
        default:
            count = engine::json::toInt(v);
            break;
    }
    if (outside) {
        // The set lives for the whole run and is shared by all callers, hence the lock. Values in
        // range never get here, so ordinary reads do not take it.
        static std::mutex mutex;
        static std::set<std::string> told;
        std::lock_guard<std::mutex> lock(mutex);
        if (told.insert(file + '\n' + key).second) {
            std::string shown = engine::json::writeCompact(v);
            if (!shown.empty() && shown.back() == '\n') shown.pop_back();
            engine::logf(engine::LogLevel::Warning,
                         "save: '%s': \"%s\" holds %s, outside 0 to %d; read as %d (and any other such value "
                         "of it in this file held the same way)",
                         file.c_str(), key, shown.c_str(), kMax, count);
        }
    }
    return count;
}

std::string missingSavedKeys(const Json::Value& object, const SavedKeys& keys) {
    if (!object.isObject()) return "not an object";
    for (const SavedKey& k : keys) {
        // Membership is tested apart from the type so that an absent key and a key holding null
        // give different reasons.
        if (!object.isMember(k.key)) return std::string("\"") + k.key + "\" is missing";
        Json::ValueType type = object[k.key].type();
        bool fits = k.text ? type == Json::stringValue
                           : type == Json::intValue || type == Json::uintValue || type == Json::realValue;
        if (!fits) return std::string("\"") + k.key + "\" is not " + (k.text ? "a text" : "a number");
    }
    return std::string();
}

std::string missingInEntries(const Json::Value& list, const SavedKeys& keys) {
    // Null passes because an empty list is written as null.
    if (list.isNull()) return std::string();
    if (!list.isArray()) return "not a list";
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        std::string why = missingSavedKeys(list[i], keys);
        if (!why.empty()) return "entry " + std::to_string(i + 1) + ": " + why;
    }
    return std::string();
}

std::string notAllTexts(const Json::Value& list) {
    if (list.isNull()) return std::string();
    if (!list.isArray()) return "not a list";
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        if (!list[i].isString()) return "entry " + std::to_string(i + 1) + " is not a text";
    }
    return std::string();
}

void keepEntry(KeptEntries& kept, unsigned index, const Json::Value& entry, const char* what,
               const std::string& file) {
    // Kept as compact JSON text without the trailing newline, which also keeps the log message on
    // one line.
    std::string text = engine::json::writeCompact(entry);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // A few lines name the entries; a file of thousands does not flood the log.
    constexpr std::size_t kNamed = 8;
    // The size is read before this entry is added: entries one to eight are named, the ninth gives
    // the closing line, and later ones are kept silently.
    if (kept.size() < kNamed) {
        engine::logf(engine::LogLevel::Warning,
                     "save: '%s': the %s %s has no row in the game data; kept in the file as it is, not "
                     "offered in play",
                     file.c_str(), what, text.c_str());
    } else if (kept.size() == kNamed) {
        engine::logf(engine::LogLevel::Warning, "save: '%s': more entries without a row are kept the same way",
                     file.c_str());
    }
    kept.emplace_back(index, std::move(text));
}

void appendKept(Json::Value& v, const KeptEntries& kept) {
    if (kept.empty()) return;
    // The kept entries are in the order read, so each goes back to its own index.
    Json::Value merged(Json::arrayValue);
    // Example: the file held [A, X, B, Y], X and Y were kept with indexes 1 and 3, and v is [A,
    // B]. A fills place 0, X follows at 1, B fills 2, Y follows at 3. Items added since the load
    // come after these through the last loop.
    Json::ArrayIndex next = 0;
    Json::ArrayIndex count = v.isArray() ? v.size() : 0;
    for (const auto& entry : kept) {
        while (next < count && merged.size() < entry.first) merged.append(v[next++]);
        Json::Value value;
        if (engine::json::parse(entry.second, &value)) merged.append(value);
    }
    while (next < count) merged.append(v[next++]);
    v = merged;
}

bool parseSection(const std::string& text, Json::Value& out) {
    return engine::json::parse(text, &out);
}

std::string writeSection(const Json::Value& value) {
    return engine::json::writeCompact(value);
}

std::string savePath(int playerId, int kind, bool forReading) {
    return Singleton<ResourceManager>::GetSingleton()->getLocalDataPath(playerId, kind, forReading);
}

// This and the three functions below only report; changing the player's balance or counts is left
// to the caller.
void reportGainCoin(double coins, int source) {
    Singleton<SdkAnalytics>::GetSingleton()->gainCoin(coins, source);
}

void reportGainProp(int type, int id, int count, int source) {
    Singleton<SdkAnalytics>::GetSingleton()->gainProp(type, id, count, source);
}

void reportUseProp(int type, int id, int count, double price) {
    Singleton<SdkAnalytics>::GetSingleton()->useProp(type, id, count, price);
}

void reportBuy(int type, int id, int count, double price) {
    Singleton<SdkAnalytics>::GetSingleton()->buyPropByCoin(type, id, count, price);
}

}  // namespace prog
