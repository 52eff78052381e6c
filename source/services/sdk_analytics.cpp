/*
 * Passes play events on to the statistics client, with one flag, reportingOn, guarding every
 * report. tjStart has to switch the flag on before tjDoSDKinit, which otherwise only logs and
 * returns. The start-up then runs in a fixed order: main-loop hook, client start, request for the
 * device id, sign-in. The id comes from the Java side through a separate native callback and is
 * held in deviceId. tjClose ends the session and clears the flag, after which the report methods
 * do nothing.
 */
#include "sdk_analytics.h"

#include "core/type_conv.h"
#include "engine/analytics/stats_client.h"
#include "engine/base/log.h"
#include "engine/platform/java_bridge.h"
#include "item_types.h"

#ifdef ZAVEL_HAVE_JNI
#include "engine/platform/jni_text.h"
#endif

#ifndef ZAVEL_ANALYTICS_KEY_DEFAULT
#define ZAVEL_ANALYTICS_KEY_DEFAULT ""
#endif

std::string SdkAnalytics::applicationKey() {
    return analytics::applicationKey(ZAVEL_ANALYTICS_KEY_DEFAULT);
}

void SdkAnalytics::tjDoSDKinit(const char* key, const char* channel) {
    if (!reportingOn) {
        engine::log("SdkAnalytics======================false");
        return;
    }
    analytics::StatsClientDelegate::installMainLoop();
    // Null arguments are replaced with empty strings before they reach the client.
    analytics::StatsClient::start(key != nullptr ? key : "", channel != nullptr ? channel : "");
    userLogin();
    engine::log("SdkAnalytics======================true");
}

void SdkAnalytics::userLogin() {
    if (!reportingOn) return;
    // Asked for before the id is read on the next line. If the answer has not arrived by then, the
    // sign-in uses whatever deviceId already holds, which is empty the first time.
    setDeviceId();
    std::string id = getDeviceId();
    engine::log("deviceId==========================%s", maskedId(id).c_str());
    analytics::StatsClient::profileSignIn(id, nullptr);
}

void SdkAnalytics::setDeviceId() {
    if (!reportingOn) return;
    engine::jni::MethodInfo info;
    // Without the Java method nothing is called and deviceId keeps its value.
    if (engine::jni::getStaticMethodInfo(&info, "com/tavuno/sdk/SdkAnalyze", "getDeviceId", "()V"))
        engine::jni::callStaticVoidMethod(info);
}

// An id stored while reporting is off is kept but not handed out here.
std::string SdkAnalytics::getDeviceId() const {
    return reportingOn ? deviceId : std::string();
}

void SdkAnalytics::tjApplicationDidEnterBackground() {
    if (reportingOn) analytics::StatsClient::applicationDidEnterBackground();
}

void SdkAnalytics::tjApplicationWillEnterForeground() {
    if (reportingOn) analytics::StatsClient::applicationWillEnterForeground();
}

void SdkAnalytics::tjClose() {
    if (!reportingOn) return;
    analytics::StatsClient::profileSignOff();
    analytics::StatsClient::end();
    // Cleared last, so a second tjClose returns at once and does not end the client twice.
    reportingOn = false;
}

void SdkAnalytics::startLevel(int level) {
    if (reportingOn) analytics::StatsClient::startLevel(TypeConv(level).toString());
}

void SdkAnalytics::winLevel(int level) {
    if (reportingOn) analytics::StatsClient::finishLevel(TypeConv(level).toString());
}

void SdkAnalytics::loseLevel(int level) {
    // The service gets the same report for a lost level as for a won one.
    if (reportingOn) analytics::StatsClient::finishLevel(TypeConv(level).toString());
}

// Builds the name under which an item is reported, so changing a prefix splits that item's figures
// between two names. For example, ItemType::Tool with id 3 gives "tool_3".
std::string SdkAnalytics::getStr(int type, int id) {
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
            // Returns before the id is joined on, so an unlisted type gives an empty name and not
            // a bare number.
            return std::string();
    }
    return std::string(prefix) + std::to_string(id);
}

void SdkAnalytics::gainProp(int type, int id, int count, int source) {
    if (reportingOn) analytics::StatsClient::bonus(getStr(type, id), count, 1.0, source);
}

void SdkAnalytics::gainCoin(double coins, int source) {
    if (reportingOn) analytics::StatsClient::bonus(coins, source);
}

void SdkAnalytics::useProp(int type, int id, int count, double price) {
    if (reportingOn) analytics::StatsClient::use(getStr(type, id), count, price);
}

void SdkAnalytics::buyPropByCoin(int type, int id, int count, double price) {
    if (reportingOn) analytics::StatsClient::buy(getStr(type, id), count, price);
}

std::string SdkAnalytics::maskedId(const std::string& id) {
    // Short ids are masked whole, since their last 4 characters would be all of them. The check
    // also keeps size() - 4 below from wrapping around. For example, "abcdef12" becomes
    // "****ef12".
    if (id.size() <= 4) return std::string(id.size(), '*');
    return std::string(id.size() - 4, '*') + id.substr(id.size() - 4);
}

#ifdef ZAVEL_HAVE_JNI
// The Java side's answer to getDeviceId.
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkAnalyze_getDeviceID(JNIEnv* env, jclass,
                                                                             jstring text) {
    // The native method is spelled getDeviceID, unlike the static getDeviceId that setDeviceId
    // calls; each spelling has to match its Java counterpart.
    SdkAnalytics::GetSingleton()->onDeviceId(engine::jni::textFromJava(env, text));
}
#endif
