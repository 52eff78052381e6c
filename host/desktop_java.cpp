/*
 * Registers static methods that answer the game through the given callbacks; an empty callback
 * leaves its method undefined.
 */
#include "host/desktop_java.h"

#include <cstdlib>

#include "engine/platform/java_bridge.h"

namespace host {

void installDesktopJavaSide(const DesktopJavaAnswers& answers) {
    namespace jni = engine::jni;
    if (answers.musicResult) {
        // Copied because the lambda runs after this call returns, when a temporary answers is
        // gone.
        auto music = answers.musicResult;
        jni::defineStaticMethod("com/tavuno/sdk/SdkLogin", "isSdkMusic", "()V",
                                jni::answerOnNextFrame([music] { music(1); }));
    }
    if (answers.deviceId) {
        auto device = answers.deviceId;
        jni::defineStaticMethod("com/tavuno/sdk/SdkAnalyze", "getDeviceId", "()V", [device] {
            const char* env = std::getenv("ZAVEL_DEVICE_ID");
            // An empty ZAVEL_DEVICE_ID counts as unset.
            device(env && *env ? env : "desktop");
        });
    }
}

}  // namespace host
