/*
 * Keeps a table of callable handlers keyed by class, method and signature, together with a log of
 * calls and failed lookups. A caller first asks getStaticMethodInfo, then passes the filled info
 * to callStaticVoidMethod, which looks the key up again and runs the handler. One mutex guards
 * both table and log, and is released before a handler runs.
 */
#include "engine/platform/java_bridge.h"

#include <map>
#include <mutex>
#include <tuple>

#include "engine/base/log.h"
#include "engine/director/director.h"

namespace engine::jni {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

struct Registry {
    std::mutex mutex;
    // The signature is part of the key, so overloads of one name are separate entries.
    std::map<Key, Handler> methods;
    std::vector<std::string> log;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string describe(const std::string& c, const std::string& m, const std::string& s) {
    return c + "." + m + " " + s;
}

}  // namespace

bool getStaticMethodInfo(MethodInfo* info, const char* className, const char* methodName,
                         const char* signature) {
    if (className == nullptr || methodName == nullptr || signature == nullptr) return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    bool found = r.methods.count(Key{className, methodName, signature}) != 0;
    if (!found) {
        // Only a failed lookup is logged here; a successful one leaves no entry until the method
        // is called.
        r.log.push_back(describe(className, methodName, signature) + " (missing)");
        logf(LogLevel::Debug, "jni: no static method %s.%s %s", className, methodName, signature);
        return false;
    }
    if (info) *info = MethodInfo{className, methodName, signature};
    return true;
}

bool callStaticVoidMethod(const MethodInfo& info) {
    Handler handler;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.methods.find(Key{info.className, info.methodName, info.signature});
        // The entry may have been removed since the lookup; nothing is logged then.
        if (it == r.methods.end()) return false;
        // A copy, so the handler survives even if it removes or redefines its own entry while
        // running.
        handler = it->second;
        // Logged before the handler runs, so calls made from inside it come later in the log.
        r.log.push_back(describe(info.className, info.methodName, info.signature));
    }
    // Outside the lock: a handler may define methods or call the bridge again.
    if (handler) handler();
    // Also true for an empty handler: such a method exists but does nothing.
    return true;
}

void defineStaticMethod(const std::string& className, const std::string& methodName,
                        const std::string& signature, Handler handler) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Replaces an earlier handler under the same key.
    r.methods[Key{className, methodName, signature}] = std::move(handler);
}

void removeStaticMethod(const std::string& className, const std::string& methodName,
                        const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods.erase(Key{className, methodName, signature});
}

void clearStaticMethods() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods.clear();
}

bool hasStaticMethod(const std::string& className, const std::string& methodName,
                     const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.methods.count(Key{className, methodName, signature}) != 0;
}

Handler answerOnNextFrame(std::function<void()> answer) {
    // Passes on a copy of answer and keeps its own, so the handler can be called repeatedly,
    // posting once per call.
    return [answer = std::move(answer)]() { runOnNextFrame(answer); };
}

std::vector<std::string> callLog() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.log;
}

void clearCallLog() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.log.clear();
}

}  // namespace engine::jni
