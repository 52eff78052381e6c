/*
 * Small shared helpers that turn table cells into numbers, take the payment for a level-up, pick
 * random indexes, and pass save text and analytics reports on to the engine and the manager
 * singletons. They keep no state of their own.
 */
#include "progcommon.h"

#include <cmath>

#include "core/basefunction.h"
#include "core/gamerandom.h"
#include "core/strparse.h"
#include "engine/platform/json.h"
#include "playermgr.h"
#include "resourcemgr.h"
#include "sdkanalyze.h"

namespace prog {

int levelValue(RecoderItem* row, const char* column, int level) {
    double v = CStrParse::calcLevelData(cellText(row, column), level);
    // Converting a NaN or an out-of-range double to int is undefined, so such values become 0,
    // which payLevelUp then refuses as a cost below 1. Fractions are cut: 12.9 gives 12.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
    return (int)v;
}

ShopResult payLevelUp(CPlayerManager& payer, RecoderItem* row, const char* costTypeColumn, int32_t& level,
                      int& cost) {
    cost = levelValue(row, "upgrade_cost", level);
    if (cost < 1) return SHOP_INVALID;
    int costType = cellInt(row, costTypeColumn);
    // The balance is tested before the level, so a payer short of currency at the top level gets
    // SHOP_NO_CURRENCY, not SHOP_MAX_LEVEL.
    if (!payer.checkProp(costType, cost)) return SHOP_NO_CURRENCY;
    int maxLevel = cellInt(row, "max_level");
    if (level >= maxLevel) {
        level = maxLevel;
        return SHOP_MAX_LEVEL;
    }
    payer.subProp(costType, cost);
    level += 1;
    return SHOP_DONE;
}

int pickCandidate(int n) {
    if (n < 1) return -1;
    int r = BaseFunction::Random(0, n);
    // Folds a draw equal to n back onto the last index: for n = 3, a 3 becomes 2.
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

std::string savePath(int playerId, int kind, bool forReading) {
    return CSingleton<CResourceManager>::GetSingleton()->getLocalDataPath(playerId, kind, forReading);
}

void reportGainCoin(double coins, int source) {
    CSingleton<CSdkAnalyze>::GetSingleton()->gainCoin(coins, source);
}

void reportGainProp(int type, int id, int count, int source) {
    CSingleton<CSdkAnalyze>::GetSingleton()->gainProp(type, id, count, source);
}

void reportUseProp(int type, int id, int count, double price) {
    CSingleton<CSdkAnalyze>::GetSingleton()->useProp(type, id, count, price);
}

void reportBuy(int type, int id, int count, double price) {
    CSingleton<CSdkAnalyze>::GetSingleton()->buyPropByCoin(type, id, count, price);
}

}  // namespace prog
