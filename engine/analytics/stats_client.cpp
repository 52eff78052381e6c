/*
 * Keeps an in-memory list of reported analytics calls and can mirror each one to a log file. The
 * reporting methods pack their arguments into a JSON array and hand it to record(), which does the
 * storing and writing. State sits in one Recorder behind one mutex, which is not recursive, so
 * code that holds it must release it before calling record(). Recording does not depend on the
 * started flag, so calls made before start or after end are kept too.
 */
#include "engine/analytics/stats_client.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/base/log.h"
#include "engine/director/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/json.h"

namespace analytics {

namespace {

// How many calls the recorder keeps in memory at most.
constexpr std::size_t kKeptCalls = 1024;

struct Recorder {
    std::mutex mutex;
    std::vector<Call> calls;
    std::string appKey;
    bool started = false;
    bool mainLoop = false;
    std::FILE* file = nullptr;
    std::string filePath;
    // Set after the first failed write so that a full disk, say, logs one error rather than one
    // per call; closing the file clears it.
    bool fileFailed = false;
};

Recorder& rec() {
    static Recorder r;
    return r;
}

// The caller must already hold r.mutex. Also works with no file open.
void closeFileLocked(Recorder& r) {
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    r.filePath.clear();
    r.fileFailed = false;
}

void record(const char* name, Json::Value args) {
    Recorder& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    Call call{name, std::move(args)};
    if (r.file) {
        Json::Value line;
        line["call"] = call.name;
        line["args"] = call.args;
        line["time"] = engine::Clock::now();
        // The text already ends in a newline, which is what puts each call on its own line in the
        // file.
        std::string text = engine::json::writeCompact(line);
        // Flushing after every call means that lines already written survive a crash of the
        // process.
        if ((std::fwrite(text.data(), 1, text.size(), r.file) != text.size() || std::fflush(r.file) != 0) &&
            !r.fileFailed) {
            r.fileFailed = true;
            engine::logf(engine::LogLevel::Error, "analytics: cannot write '%s': %s", r.filePath.c_str(),
                         std::strerror(errno));
        }
    }
    // The 1025th call takes the list over the limit, the oldest 512 are dropped and 513 remain.
    // Dropping half at once avoids shifting the whole vector on every later call.
    r.calls.push_back(std::move(call));
    // Only the latest calls are kept in memory, so a long session does not grow without end
    // (the log file, when there is one, keeps every call).
    if (r.calls.size() > kKeptCalls) r.calls.erase(r.calls.begin(), r.calls.begin() + kKeptCalls / 2);
}

template <typename... T>
Json::Value args(const T&... values) {
    // Typed as an array from the start, so args() without values gives [] and not null.
    Json::Value out(Json::arrayValue);
    (out.append(Json::Value(values)), ...);
    return out;
}

}  // namespace

std::string Call::text() const {
    std::string out = name + "(";
    bool first = true;
    for (const auto& a : args) {
        if (!first) out += ",";
        first = false;
        std::string v = engine::json::writeCompact(a);
        v.pop_back();  // the newline
        out += v;
    }
    return out + ")";
}

void StatsClient::start(const std::string& appKey, const std::string& channel) {
    {
        // This inner block ends the lock before record() takes the same mutex; without it start
        // would deadlock.
        Recorder& r = rec();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.appKey = appKey;
        r.started = true;
    }
    if (appKey.empty()) engine::log("analytics: started without an application key");
    record("start", args(channel));
}

void StatsClient::profileSignIn(const std::string& userId, const char* provider) {
    Json::Value a = args(userId);
    // A missing provider is stored as JSON null, so the array has two elements either way.
    a.append(provider ? Json::Value(provider) : Json::Value());
    record("profileSignIn", a);
}

void StatsClient::profileSignOff() {
    record("profileSignOff", args());
}

void StatsClient::end() {
    // Recorded before the lock below is taken, since record() locks too.
    record("end", args());
    Recorder& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.started = false;
}

void StatsClient::applicationDidEnterBackground() {
    record("applicationDidEnterBackground", args());
}
void StatsClient::applicationWillEnterForeground() {
    record("applicationWillEnterForeground", args());
}
void StatsClient::startLevel(const std::string& level) {
    record("startLevel", args(level));
}
void StatsClient::finishLevel(const std::string& level) {
    record("finishLevel", args(level));
}
void StatsClient::failLevel(const std::string& level) {
    record("failLevel", args(level));
}

void StatsClient::bonus(const std::string& item, int amount, double price, int source) {
    record("bonus", args(item, amount, price, source));
}

void StatsClient::bonus(double coins, int source) {
    record("bonus", args(coins, source));
}

void StatsClient::use(const std::string& item, int amount, double price) {
    record("use", args(item, amount, price));
}

void StatsClient::buy(const std::string& item, int amount, double price) {
    record("buy", args(item, amount, price));
}

bool StatsClient::started() {
    std::lock_guard<std::mutex> lock(rec().mutex);
    return rec().started;
}

bool StatsClient::hasAppKey() {
    std::lock_guard<std::mutex> lock(rec().mutex);
    return !rec().appKey.empty();
}

std::vector<Call> StatsClient::calls() {
    std::lock_guard<std::mutex> lock(rec().mutex);
    return rec().calls;
}

std::vector<std::string> StatsClient::callTexts() {
    std::vector<std::string> out;
    // calls() returns a copy made under the lock, so the texts are built without holding it.
    for (const auto& c : calls()) out.push_back(c.text());
    return out;
}

void StatsClient::clearCalls() {
    std::lock_guard<std::mutex> lock(rec().mutex);
    rec().calls.clear();
}

bool StatsClient::setLogFile(const std::string& path) {
    Recorder& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The old file is closed first, so a failed open leaves no log file at all, and an empty path
    // simply stops logging.
    closeFileLocked(r);
    if (path.empty()) return true;
    // Append mode keeps what earlier runs wrote.
    r.file = std::fopen(path.c_str(), "ae");
    if (r.file == nullptr) {
        engine::logf(engine::LogLevel::Error, "analytics: cannot open the log '%s': %s", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    r.filePath = path;
    return true;
}

void StatsClient::resetForTests() {
    Recorder& r = rec();
    std::lock_guard<std::mutex> lock(r.mutex);
    closeFileLocked(r);
    r.calls.clear();
    r.appKey.clear();
    r.started = false;
    r.mainLoop = false;
}

void StatsClientDelegate::installMainLoop() {
    {
        std::lock_guard<std::mutex> lock(rec().mutex);
        rec().mainLoop = true;
    }
    record("installMainLoop", args());
}

bool StatsClientDelegate::mainLoopInstalled() {
    std::lock_guard<std::mutex> lock(rec().mutex);
    return rec().mainLoop;
}

std::string applicationKey(const char* builtIn) {
    const std::string variable = engine::Application::environmentName("ANALYTICS_KEY");
    const char* env = variable.empty() ? nullptr : std::getenv(variable.c_str());
    // A variable that is set but empty counts as unset, and a null builtIn becomes an empty
    // string.
    if (env && *env) return env;
    return builtIn ? builtIn : "";
}

}  // namespace analytics
