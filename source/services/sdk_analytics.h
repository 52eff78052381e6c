#pragma once

#include <string>

#include "core/singleton.h"
#include "engine/base/ref.h"

// Play reports to the analytics service: level starts and ends, coins and items
// gained, used and bought. Every report is dropped while reporting is off.
class SdkAnalytics : public Singleton<SdkAnalytics>, public engine::Ref {
public:
    static constexpr const char* kChannel = "pemrik";

    SdkAnalytics() = default;
    ~SdkAnalytics() override = default;

    // The application key: ZAVEL_ANALYTICS_KEY from the environment, else the build
    // setting. Never logged.
    static std::string applicationKey();

    void tjStart(bool on) { reportingOn = on; }
    bool isReporting() const { return reportingOn; }
    // Starts the library with the key and channel and signs the player in.
    void tjDoSDKinit(const char* key, const char* channel);
    void userLogin();
    // Asks the Java side for the device id (it answers through onDeviceId).
    void setDeviceId();
    // The device id while reporting is on, else "".
    std::string getDeviceId() const;
    // The Java side's answer.
    void onDeviceId(const std::string& id) { deviceId = id; }

    void tjApplicationDidEnterBackground();
    void tjApplicationWillEnterForeground();
    // Signs off, ends the library and switches reporting off.
    void tjClose();

    void startLevel(int level);
    void winLevel(int level);
    void loseLevel(int level);

    // The item name: a type prefix and the id ("weapon_12"), "" for other types.
    static std::string getStr(int type, int id);
    void gainProp(int type, int id, int count, int source);
    void gainCoin(double coins, int source);
    void useProp(int type, int id, int count, double price);
    void buyPropByCoin(int type, int id, int count, double price);

    // The device id for logs: its last 4 characters, the rest masked.
    static std::string maskedId(const std::string& id);

private:
    std::string deviceId;
    bool reportingOn = false;
};
