#pragma once

// The analytics library the game reports to. No analytics service is reachable
// from the desktop, so this one records the latest calls in order with their arguments
// and, when the host asks for it (--analytics-log FILE), appends each call to a
// file as one JSON line:
//   {"args":["pemrik"],"call":"start","time":1766738400.0}
// The application key is held in memory only: never recorded, logged or written.

#include <json/json.h>
#include <string>
#include <vector>

namespace analytics {

struct Call {
    std::string name;  // "start", "profileSignIn", "bonus", ...
    Json::Value args;  // an array of the arguments, in order
    // "name(arg,arg,...)" with the arguments in compact JSON, e.g.
    // bonus("weapon_12",1,1.0,3)
    std::string text() const;
};

class StatsClient {
public:
    // Starts the library with the application key and the distribution channel.
    // Recorded as start(channel); the key is not.
    static void start(const std::string& appKey, const std::string& channel);
    static void profileSignIn(const std::string& userId, const char* provider = nullptr);
    static void profileSignOff();
    static void end();
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void startLevel(const std::string& level);
    static void finishLevel(const std::string& level);
    static void failLevel(const std::string& level);
    // An item gained: name, amount, price of one, source code.
    static void bonus(const std::string& item, int amount, double price, int source);
    // Coins gained.
    static void bonus(double coins, int source);
    static void use(const std::string& item, int amount, double price);
    static void buy(const std::string& item, int amount, double price);

    // ---- the recorder ----
    static bool started();    // between start and end
    static bool hasAppKey();  // start was given a non-empty key
    // The calls in order: the latest 512 to 1024 of them (older ones are let go).
    static std::vector<Call> calls();
    static std::vector<std::string> callTexts();  // Call::text of each call
    static void clearCalls();
    // Appends every later call to path as a JSON line; "" stops. False (logged)
    // when the file cannot be opened.
    static bool setLogFile(const std::string& path);
    // Forgets everything (calls, key, started, log file). For tests.
    static void resetForTests();
};

class StatsClientDelegate {
public:
    // Hooks the library into the engine's main loop (recorded).
    static void installMainLoop();
    static bool mainLoopInstalled();
};

// The application key the game starts the library with: <NAME>_ANALYTICS_KEY (the game's
// name, see engine::Application::setGameName) from the environment when set and not
// empty, else builtIn (the build setting).
std::string applicationKey(const char* builtIn);

}  // namespace analytics
