#pragma once

#include <functional>

#include "core/singleton.h"
#include "engine/base/ref.h"

// The game's side of the bridge to the app's Java side (analytics aside): whether
// music is on, showing other games, and the quit flow of the back key, in which the
// Java side decides to quit at once (answer 1), to let the game ask the player
// (answer 3) or to cancel (any other answer).
class SdkLogin : public Singleton<SdkLogin>, public engine::Ref {
public:
    static constexpr const char* kJavaClass = "com/tavuno/sdk/SdkLogin";

    SdkLogin() = default;
    ~SdkLogin() override = default;

    // Asks the Java side whether music is on; without its method, music and sound go
    // on at once.
    void isSdkMusic();
    // The Java side's music answer: both switches follow value > 0.
    void onMusicCallBack(int value);
    // Asks the Java side to show other games (nothing when it cannot).
    void doSdkMoreGame(engine::Ref* target = nullptr, std::function<void()> callback = {});
    // The game has no account of its own: these do nothing.
    void doSdkLogin() {}
    void doSdkSwitchAccount() {}
    void onLoginCallBack(int code, const char* text) { (void)code, (void)text; }

    // The back key: ignored while a quit is pending; pauses a started battle (through
    // BattlePort) and asks the Java side how to quit (no Java method: the confirm box).
    void doSdkLogOut();
    // The Java side's quit answer.
    void onLogOutCallBack(int answer);
    // The confirm box's answer (true: quit now, saving everything first).
    void logOutSureCallback(bool sure);

    bool isQuitPending() const { return quitPending; }

private:
    void dropQuit();
    void askPlayer();

    bool quitPending = false;
};
