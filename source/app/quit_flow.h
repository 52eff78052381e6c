#pragma once

#include "core/singleton.h"
#include "engine/base/ref.h"

// The quit of the back key, and the quit-and-save every way out of the game takes (the
// confirm box, the Java side's "quit now", the desktop's end of a run): the Java side
// decides to quit at once (answer 1), to let the game ask the player (answer 3) or to
// cancel (any other answer).
class QuitFlow : public Singleton<QuitFlow>, public engine::Ref {
public:
    QuitFlow() = default;
    ~QuitFlow() override = default;

    // The back key: ignored while a quit is pending; pauses a started battle (through
    // BattlePort) and asks the Java side how to quit (no Java method: the confirm box).
    void doSdkLogOut();
    // The Java side's quit answer.
    void onLogOutCallBack(int answer);
    // The confirm box's answer (true: quit now: every window closed without closing events,
    // the four save files written, analytics ended, the director ended).
    void logOutSureCallback(bool sure);

    bool isQuitPending() const { return quitPending; }

private:
    void dropQuit();
    void askPlayer();

    bool quitPending = false;
};
