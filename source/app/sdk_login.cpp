#include "sdk_login.h"

#include <string>

#include "battle_port.h"
#include "core/common_config.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/java_bridge.h"
#include "game_manager.h"
#include "progression/save_file.h"
#include "services/sdk_analytics.h"
#include "ui/common/window_manager.h"
#include "window_ids.h"

#ifdef ZAVEL_HAVE_JNI
#include <jni.h>

#include "engine/platform/jni_text.h"
#endif

namespace {

// Calls the static "()V" method of the Java class when it exists.
bool callJava(const char* method) {
    engine::jni::MethodInfo info;
    if (!engine::jni::getStaticMethodInfo(&info, SdkLogin::kJavaClass, method, "()V")) return false;
    return engine::jni::callStaticVoidMethod(info);
}

}  // namespace

void SdkLogin::isSdkMusic() {
    if (!callJava("isSdkMusic")) onMusicCallBack(1);
}

void SdkLogin::onMusicCallBack(int value) {
    GameManager* game = GameManager::GetSingleton();
    game->setMusic(value > 0);
    game->setSound(value > 0);
}

void SdkLogin::doSdkMoreGame(engine::Ref* target, std::function<void()> callback) {
    (void)target;
    (void)callback;
    callJava("doSdkMoreGame");
}

void SdkLogin::doSdkLogOut() {
    if (quitPending) return;
    quitPending = true;
    BattlePort& battle = BattlePort::get();
    if (battle.isBattleStart()) battle.pauseBattle(true);
    if (!callJava("doSdkQuit")) onLogOutCallBack(3);
}

void SdkLogin::onLogOutCallBack(int answer) {
    if (answer == 1) {
        logOutSureCallback(true);
    } else if (answer == 3) {
        askPlayer();
    } else {
        dropQuit();
    }
}

void SdkLogin::askPlayer() {
    CommonConfig* config = CommonConfig::GetSingleton();
    std::string title = config->getMsgString("ui_notice");
    std::string question = config->getMsgString("ui_quit_sure");
    if (!Singleton<ui::WindowManager>::GetSingleton()->open<WindowId::Alert>(
            title.c_str(), question.c_str(), this, &SdkLogin::logOutSureCallback)) {
        // No box means no answer would ever come: drop the quit rather than leave
        // the back key dead and the battle paused.
        engine::logf(engine::LogLevel::Warning, "the quit confirm box could not be shown; quit dropped");
        dropQuit();
    }
}

void SdkLogin::dropQuit() {
    quitPending = false;
    BattlePort& battle = BattlePort::get();
    if (battle.isBattleStart()) battle.pauseBattle(false);
}

void SdkLogin::logOutSureCallback(bool sure) {
    quitPending = false;
    if (!sure) {
        onLogOutCallBack(0);
        return;
    }
    Singleton<ui::WindowManager>::GetSingleton()->closeAll();
    GameManager::GetSingleton()->saveAll();
    flushSaves();  // the process may end as soon as the director does: the four files first
    SdkAnalytics::GetSingleton()->tjClose();
    engine::Director::getInstance()->end();
}

#ifdef ZAVEL_HAVE_JNI

extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onMusciResult(JNIEnv*, jclass, jint value) {
    SdkLogin::GetSingleton()->onMusicCallBack(static_cast<int>(value));
}

extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onQuitResult(JNIEnv*, jclass, jint answer) {
    SdkLogin::GetSingleton()->onLogOutCallBack(static_cast<int>(answer));
}

// The game has no account of its own: the text is taken over and nothing else is
// done with it.
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onLoginResult(JNIEnv* env, jclass, jint code,
                                                                             jstring text) {
    std::string message = engine::jni::textFromJava(env, text);
    SdkLogin::GetSingleton()->onLoginCallBack(static_cast<int>(code), message.c_str());
}

#endif  // ZAVEL_HAVE_JNI
