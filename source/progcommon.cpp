#include "progcommon.h"

#include <cmath>

#include "core/basefunction.h"
#include "core/gamerandom.h"
#include "core/strparse.h"
#include "engine/platform/json.h"
#include "engine/platform/files.h"

namespace prog {

int levelValue(RecoderItem* row, const char* column, int level) {
    double v = CStrParse::calcLevelData(cellText(row, column), level);
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
    return (int)v;
}

int pickCandidate(int n) {
    if (n < 1) return -1;
    int r = BaseFunction::Random(0, n);
    return r >= n ? n - 1 : r;
}

int pickIndex(int n) {
    if (n < 1) return -1;
    return GameRandom::next() % n;
}

bool parseSection(const std::string& text, Json::Value& out) {
    return engine::json::parse(text, &out);
}

std::string writeSection(const Json::Value& value) {
    return engine::json::writeCompact(value);
}

std::string savePath(int playerId, int kind, bool /*forReading*/) {
    static const char* const prefixes[] = {"data_player_", "data_weapon_", "data_tool_", "data_pve_"};
    if (kind < 0 || kind > 3) return std::string();
    std::string folder = engine::files::writableFolder() + "data/";
    engine::files::makeDirs(folder);
    return folder + prefixes[kind] + std::to_string(playerId) + ".dat";
}

void reportGainCoin(double coins, int source) {
    (void)coins, (void)source;
}

void reportGainProp(int type, int id, int count, int source) {
    (void)type, (void)id, (void)count, (void)source;
}

void reportUseProp(int type, int id, int count, double price) {
    (void)type, (void)id, (void)count, (void)price;
}

void reportBuy(int type, int id, int count, double price) {
    (void)type, (void)id, (void)count, (void)price;
}

}  // namespace prog
