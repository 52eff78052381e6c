#pragma once

#include <functional>

#include "core/singleton.h"
#include "engine/base/ref.h"

// The game's side of the bridge to the app's Java side (analytics aside): whether music is
// on, showing other games, and the ask of the quit flow (QuitFlow), in which the Java side
// decides to quit at once, to let the game ask the player or to cancel.
class SdkLogin : public Singleton<SdkLogin>, public engine::Ref {
public:
    static constexpr const char* kJavaClass = "com/tavuno/sdk/SdkLogin";

    SdkLogin() = default;
    ~SdkLogin() override = default;

    // Calls the static "()V" method of the Java class; false when it does not exist.
    static bool callJava(const char* method);

    // Asks the Java side whether music is on; without its method, music and sound go
    // on at once.
    void isSdkMusic();
    // The Java side's music answer: both switches follow value > 0.
    void onMusicCallBack(int value);
    // Asks the Java side to show other games (nothing when it cannot).
    void doSdkMoreGame(engine::Ref* target = nullptr, std::function<void()> callback = {});
    // Asks the Java side how to quit; false when it has no method for it.
    bool doSdkQuit() { return callJava("doSdkQuit"); }
    // The game has no account of its own: these do nothing.
    void doSdkLogin() {}
    void doSdkSwitchAccount() {}
    void onLoginCallBack(int code, const char* text) { (void)code, (void)text; }
};
