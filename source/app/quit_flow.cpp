/*
 * Carries a quit from the back key to the end of the director, or back into the game. doSdkLogOut
 * pauses a started battle and asks the Java side, onLogOutCallBack sorts the answer, and
 * logOutSureCallback either saves and ends or drops the quit. quitPending blocks a second back key
 * request until the first is settled, so each way out must clear it.
 */
#include "app/quit_flow.h"

#include <string>

#include "app/game_manager.h"
#include "battle_port.h"
#include "core/common_config.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "progression/save_file.h"
#include "services/sdk_analytics.h"
#include "services/sdk_login.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

#ifdef ZAVEL_HAVE_JNI
#include <jni.h>
#endif

void QuitFlow::doSdkLogOut() {
    if (quitPending) return;
    // Set before the Java side is asked, so an answer that comes during the call finds the quit
    // already pending and can clear it.
    quitPending = true;
    BattlePort& battle = BattlePort::get();
    if (battle.isBattleStart()) battle.pauseBattle(true);
    // False means the request did not reach Java, so the game asks the player itself, as for
    // answer 3.
    if (!SdkLogin::GetSingleton()->doSdkQuit()) onLogOutCallBack(3);
}

void QuitFlow::onLogOutCallBack(int answer) {
    if (answer == 1) {
        logOutSureCallback(true);
    } else if (answer == 3) {
        askPlayer();
    } else {
        dropQuit();
    }
}

void QuitFlow::askPlayer() {
    CommonConfig* config = CommonConfig::GetSingleton();
    std::string title = config->getMsgString("ui_notice");
    std::string question = config->getMsgString("ui_quit_sure");
    if (!ui::WindowManager::GetSingleton()->open<WindowId::Alert>(title.c_str(), question.c_str(), this,
                                                                  &QuitFlow::logOutSureCallback)) {
        // No box means no answer would ever come: drop the quit rather than leave
        // the back key dead and the battle paused.
        engine::logf(engine::LogLevel::Warning, "the quit confirm box could not be shown; quit dropped");
        dropQuit();
    }
}

void QuitFlow::dropQuit() {
    quitPending = false;
    BattlePort& battle = BattlePort::get();
    if (battle.isBattleStart()) battle.pauseBattle(false);
}

void QuitFlow::logOutSureCallback(bool sure) {
    quitPending = false;
    if (!sure) {
        // Any answer but 1 and 3 leads to dropQuit, which lets a started battle run on.
        onLogOutCallBack(0);
        return;
    }
    ui::WindowManager::GetSingleton()->closeAll();
    // saveAll must come before flushSaves, which can only write out what the managers have already
    // handed over.
    GameManager::GetSingleton()->saveAll();
    flushSaves();  // the process may end as soon as the director does: the four files first
    SdkAnalytics::GetSingleton()->tjClose();
    engine::Director::getInstance()->end();
}

#ifdef ZAVEL_HAVE_JNI

// Entry point for the Java side's answer. The JVM finds it by its name, which spells out the Java
// package, class and method, so renaming either side alone breaks the link.
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onQuitResult(JNIEnv*, jclass, jint answer) {
    QuitFlow::GetSingleton()->onLogOutCallBack(static_cast<int>(answer));
}

#endif  // ZAVEL_HAVE_JNI
