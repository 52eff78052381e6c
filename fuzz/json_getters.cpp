// Feeds arbitrary text to the JSON parser and walks the result with the typed
// getters the save readers use: nothing may throw or crash, and what parses must
// survive the compact writer and a second parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/json.h"

namespace {

const char* const kKeys[] = {"id",        "level", "amm", "isUse", "nickname", "last_energy_add_time",
                             "levelList", ""};

void walk(const Json::Value& v, int depth) {
    if (depth > 64 || (!v.isObject() && !v.isArray())) {
        (void)engine::json::toInt(v);
        (void)engine::json::toDouble(v);
        (void)engine::json::toString(v);
        (void)engine::json::getInt(v, "id");
        return;
    }
    for (const char* key : kKeys) {
        (void)engine::json::getInt(v, key);
        (void)engine::json::getInt64(v, key);
        (void)engine::json::getDouble(v, key);
        (void)engine::json::getBool(v, key);
        (void)engine::json::getString(v, key);
        walk(engine::json::member(v, key), depth + 1);
    }
    (void)engine::json::toInt(v);
    (void)engine::json::toDouble(v);
    (void)engine::json::toString(v);
    Json::ArrayIndex n = engine::json::size(v);
    for (Json::ArrayIndex i = 0; i <= n && i < 16; ++i) walk(engine::json::element(v, i), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Json::Value v;
    if (!engine::json::parse(text, &v)) {
        if (!v.isNull()) std::abort();
        return 0;
    }
    walk(v, 0);
    std::string written = engine::json::writeCompact(v);
    if (written.empty() || written.back() != '\n') std::abort();
    Json::Value again;
    if (!engine::json::parse(written, &again)) std::abort();
    return 0;
}
