#include "sdklogin.h"

#include <string>

#include "battleport.h"
#include "core/commonconfig.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/java_bridge.h"
#include "gamemgr.h"
#include "savefile.h"
#include "sdkanalyze.h"
#include "ui/WindowManager.h"
#include "windowids.h"

#ifdef ZAVEL_HAVE_JNI
#include <jni.h>

#include "engine/platform/jni_text.h"
#endif

namespace {

// Calls the static "()V" method of the Java class when it exists.
bool callJava(const char* method) {
    engine::jni::MethodInfo info;
    if (!engine::jni::getStaticMethodInfo(&info, CSdkLogin::kJavaClass, method, "()V")) return false;
    return engine::jni::callStaticVoidMethod(info);
}

}  // namespace

void CSdkLogin::isSdkMusic() {
    if (!callJava("isSdkMusic")) onMusciCallBack(1);
}

void CSdkLogin::onMusciCallBack(int value) {
    CGameManager* game = CGameManager::GetSingleton();
    game->setMusic(value > 0);
    game->setSound(value > 0);
}

void CSdkLogin::doSdkMoreGame(engine::Ref* target, std::function<void()> callback) {
    (void)target;
    (void)callback;
    callJava("doSdkMoreGame");
}

void CSdkLogin::doSdkLogOut() {
    if (quitPending) return;
    quitPending = true;
    CBattlePort& battle = CBattlePort::get();
    if (battle.isBattleStart()) battle.pauseBattle(true);
    if (!callJava("doSdkQuit")) onLogOutCallBack(3);
}

void CSdkLogin::onLogOutCallBack(int answer) {
    if (answer == 1) {
        logOutSureCallback(true);
    } else if (answer == 3) {
        askPlayer();
    } else {
        dropQuit();
    }
}

void CSdkLogin::askPlayer() {
    CCommonConfig* config = CCommonConfig::GetSingleton();
    std::string title = config->getMsgString("ui_notice");
    std::string question = config->getMsgString("ui_quit_sure");
    if (!CSingleton<_ui::WindowManager>::GetSingleton()->open<WindowId::Alert>(
            title.c_str(), question.c_str(), this, &CSdkLogin::logOutSureCallback)) {
        // No box means no answer would ever come: drop the quit rather than leave
        // the back key dead and the battle paused.
        engine::logf(engine::LogLevel::Warning, "the quit confirm box could not be shown; quit dropped");
        dropQuit();
    }
}

void CSdkLogin::dropQuit() {
    quitPending = false;
    CBattlePort& battle = CBattlePort::get();
    if (battle.isBattleStart()) battle.pauseBattle(false);
}

void CSdkLogin::logOutSureCallback(bool sure) {
    quitPending = false;
    if (!sure) {
        onLogOutCallBack(0);
        return;
    }
    CSingleton<_ui::WindowManager>::GetSingleton()->closeAll();
    CGameManager::GetSingleton()->saveAll();
    flushSaves();  // the process may end as soon as the director does: the four files first
    CSdkAnalyze::GetSingleton()->tjClose();
    engine::Director::getInstance()->end();
}

#ifdef ZAVEL_HAVE_JNI

extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onMusciResult(JNIEnv*, jclass, jint value) {
    CSdkLogin::GetSingleton()->onMusciCallBack(static_cast<int>(value));
}

extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onQuitResult(JNIEnv*, jclass, jint answer) {
    CSdkLogin::GetSingleton()->onLogOutCallBack(static_cast<int>(answer));
}

// The game has no account of its own: the text is taken over and nothing else is
// done with it.
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onLoginResult(JNIEnv* env, jclass, jint code,
                                                                             jstring text) {
    std::string message = engine::jni::textFromJava(env, text);
    CSdkLogin::GetSingleton()->onLoginCallBack(static_cast<int>(code), message.c_str());
}

#endif  // ZAVEL_HAVE_JNI
