/*
 * Forwards game events to the analytics client, with reportingOn as the gate in front of every
 * report. tjDoSDKinit starts the client and then signs the player in under a device id, which is
 * requested from Java and held in deviceId. Item reports name their item through getStr, and
 * tjClose signs off and shuts the gate.
 */
#include "sdkanalyze.h"

#include "core/typeconv.h"
#include "engine/analytics/stats_client.h"
#include "engine/base/log.h"
#include "engine/platform/java_bridge.h"
#include "itemtypes.h"

#ifdef ZAVEL_HAVE_JNI
#include "engine/platform/jni_text.h"
#endif

#ifndef ZAVEL_ANALYTICS_KEY_DEFAULT
// Used only when the build has not defined the key itself.
#define ZAVEL_ANALYTICS_KEY_DEFAULT ""
#endif

std::string CSdkAnalyze::applicationKey() {
    return analytics::applicationKey(ZAVEL_ANALYTICS_KEY_DEFAULT);
}

void CSdkAnalyze::tjDoSDKinit(const char* key, const char* channel) {
    if (!reportingOn) {
        engine::log("CSdkAnalyze======================false");
        return;
    }
    // The delegate is installed before start, so it is in place when the client begins.
    analytics::StatsClientDelegate::installMainLoop();
    // A null key or channel is passed on as empty text.
    analytics::StatsClient::start(key != nullptr ? key : "", channel != nullptr ? channel : "");
    userLogin();
    engine::log("CSdkAnalyze======================true");
}

void CSdkAnalyze::userLogin() {
    if (!reportingOn) return;
    // The request has to come before the read, because getDeviceId only returns what deviceId
    // holds at that moment.
    setDeviceId();
    std::string id = getDeviceId();
    // Only the masked form goes to the log; the sign-in below uses the full id.
    engine::log("deviceId==========================%s", maskedId(id).c_str());
    analytics::StatsClient::profileSignIn(id, nullptr);
}

void CSdkAnalyze::setDeviceId() {
    if (!reportingOn) return;
    engine::jni::MethodInfo info;
    // The Java method returns nothing ("()V"), so the id cannot be taken from this call. If the
    // method is not found, deviceId stays as it was.
    if (engine::jni::getStaticMethodInfo(&info, "com/tavuno/sdk/SdkAnalyze", "getDeviceId", "()V"))
        engine::jni::callStaticVoidMethod(info);
}

std::string CSdkAnalyze::getDeviceId() const {
    return reportingOn ? deviceId : std::string();
}

void CSdkAnalyze::tjApplicationDidEnterBackground() {
    if (reportingOn) analytics::StatsClient::applicationDidEnterBackground();
}

void CSdkAnalyze::tjApplicationWillEnterForeground() {
    if (reportingOn) analytics::StatsClient::applicationWillEnterForeground();
}

void CSdkAnalyze::tjClose() {
    // A second close does nothing, because the first one turned reportingOn off. The sign-off is
    // sent before the client ends.
    if (!reportingOn) return;
    analytics::StatsClient::profileSignOff();
    analytics::StatsClient::end();
    reportingOn = false;
}

void CSdkAnalyze::startLevel(int level) {
    if (reportingOn) analytics::StatsClient::startLevel(CTypeConv(level).toString());
}

void CSdkAnalyze::winLevel(int level) {
    if (reportingOn) analytics::StatsClient::finishLevel(CTypeConv(level).toString());
}

void CSdkAnalyze::loseLevel(int level) {
    // The service gets the same report for a lost level as for a won one.
    if (reportingOn) analytics::StatsClient::finishLevel(CTypeConv(level).toString());
}

// Builds the item name for reports: a Gun with id 7 gives "weapon_7". Some prefixes differ from
// the type's name, such as "reborn_" for Bread and "anger_" for Rage; changing one would make the
// service see a different item.
std::string CSdkAnalyze::getStr(int type, int id) {
    const char* prefix = nullptr;
    switch (type) {
        case ItemType::Coin:
            prefix = "coin_";
            break;
        case ItemType::Energy:
            prefix = "energy_";
            break;
        case ItemType::Bread:
            prefix = "reborn_";
            break;
        case ItemType::Rage:
            prefix = "anger_";
            break;
        case ItemType::Tool:
            prefix = "tool_";
            break;
        case ItemType::Gun:
            prefix = "weapon_";
            break;
        case ItemType::Ammo:
            prefix = "bullet_";
            break;
        case ItemType::Ally:
            prefix = "ally_";
            break;
        case ItemType::HealthDrop:
            prefix = "blood_pack_";
            break;
        case ItemType::Store:
            prefix = "other_";
            break;
        case ItemType::Role:
            prefix = "role_";
            break;
        default:
            // A type without a prefix gives an empty name, and the id is dropped too.
            return std::string();
    }
    return std::string(prefix) + std::to_string(id);
}

void CSdkAnalyze::gainProp(int type, int id, int count, int source) {
    if (reportingOn) analytics::StatsClient::bonus(getStr(type, id), count, 1.0, source);
}

void CSdkAnalyze::gainCoin(double coins, int source) {
    if (reportingOn) analytics::StatsClient::bonus(coins, source);
}

void CSdkAnalyze::useProp(int type, int id, int count, double price) {
    if (reportingOn) analytics::StatsClient::use(getStr(type, id), count, price);
}

void CSdkAnalyze::buyPropByCoin(int type, int id, int count, double price) {
    if (reportingOn) analytics::StatsClient::buy(getStr(type, id), count, price);
}

std::string CSdkAnalyze::maskedId(const std::string& id) {
    // Ids of up to four characters are hidden entirely. This also keeps the unsigned size() - 4
    // below from wrapping. "ABCDEFGH" becomes "****EFGH".
    if (id.size() <= 4) return std::string(id.size(), '*');
    return std::string(id.size() - 4, '*') + id.substr(id.size() - 4);
}

#ifdef ZAVEL_HAVE_JNI
// The Java side's answer to getDeviceId.
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkAnalyze_getDeviceID(JNIEnv* env, jclass,
                                                                             jstring text) {
    // The Java string is turned into a C++ one here, while env and the reference are valid for
    // this call.
    CSdkAnalyze::GetSingleton()->onDeviceId(engine::jni::textFromJava(env, text));
}
#endif
