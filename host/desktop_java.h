#pragma once

// The desktop stand-in for the app's Java side: which static methods exist and
// how they answer. The game wires the answers to its native callbacks.

#include <functional>
#include <string>

namespace host {

struct DesktopJavaAnswers {
    // "isSdkMusic" of "com/tavuno/sdk/SdkLogin": answered on the next frame with
    // 1 (music and sound on), as the app answers later.
    std::function<void(int value)> musicResult;
    // "getDeviceId" of "com/tavuno/sdk/SdkAnalyze": answered inside the call, as the
    // game reads the id right after asking.
    std::function<void(const std::string& deviceId)> deviceId;
};

// Defines the two methods above. "doSdkQuit" and "doSdkMoreGame" stay missing, so
// the back key shows the game's own confirm box. The device id is
// ZAVEL_DEVICE_ID from the environment when set, else "desktop".
void installDesktopJavaSide(const DesktopJavaAnswers& answers);

}  // namespace host
