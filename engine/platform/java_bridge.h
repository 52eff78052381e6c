#pragma once

// The bridge to the app's Java side: static methods are looked up by class, name
// and signature and, when they exist, called. On the desktop there is no JVM: the
// Java side is a registry of our own, where the host or a test defines which
// methods exist and how they answer. A handler runs inside the call; an answer
// the app gives "later" is posted to the next frame (answerOnNextFrame).

#include <functional>
#include <string>
#include <vector>

namespace engine::jni {

struct MethodInfo {
    std::string className;   // "com/tavuno/sdk/SdkLogin"
    std::string methodName;  // "isSdkMusic"
    std::string signature;   // "()V"
};

// True, with info filled in, when the Java side has the static method.
// A missing method is not an error (nothing is logged at warning level).
bool getStaticMethodInfo(MethodInfo* info, const char* className, const char* methodName,
                         const char* signature);
// Calls a method found by getStaticMethodInfo; false when it has gone since.
bool callStaticVoidMethod(const MethodInfo& info);

// ---- the desktop Java side ----

using Handler = std::function<void()>;
void defineStaticMethod(const std::string& className, const std::string& methodName,
                        const std::string& signature, Handler handler);
void removeStaticMethod(const std::string& className, const std::string& methodName,
                        const std::string& signature);
void clearStaticMethods();
bool hasStaticMethod(const std::string& className, const std::string& methodName,
                     const std::string& signature);

// A handler that posts answer to the next frame (engine::runOnNextFrame), the
// way the app answers asynchronously.
Handler answerOnNextFrame(std::function<void()> answer);

// Every call made, in order, as "class.method signature", missing methods
// included with a " (missing)" suffix on their lookup. For tests.
std::vector<std::string> callLog();
void clearCallLog();

}  // namespace engine::jni
