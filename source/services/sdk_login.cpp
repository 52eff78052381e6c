/*
 * Carries requests to static Java methods and brings the answers back through exported native
 * functions. A request returns no answer itself: Java calls the matching export later or during
 * the call, and that forwards to the singleton. When the music request cannot be made, the
 * callback is run directly with 1.
 */
#include "services/sdk_login.h"

#include <string>

#include "engine/platform/java_bridge.h"
#include "services/sound_manager.h"

#ifdef ZAVEL_HAVE_JNI
#include <jni.h>

#include "engine/platform/jni_text.h"
#endif

bool SdkLogin::callJava(const char* method) {
    engine::jni::MethodInfo info;
    if (!engine::jni::getStaticMethodInfo(&info, kJavaClass, method, "()V")) return false;
    return engine::jni::callStaticVoidMethod(info);
}

void SdkLogin::isSdkMusic() {
    if (!callJava("isSdkMusic")) onMusicCallBack(1);
}

void SdkLogin::onMusicCallBack(int value) {
    // 1 or more turns both switches on, 0 or less turns both off. The music call also starts,
    // resumes, pauses or stops playback at once; the sound call only stores its flag.
    SoundManager* sound = SoundManager::GetSingleton();
    sound->setMusicEnabled(value > 0);
    sound->setSoundEnabled(value > 0);
}

void SdkLogin::doSdkMoreGame(engine::Ref* target, std::function<void()> callback) {
    (void)target;
    (void)callback;
    callJava("doSdkMoreGame");
}

#ifdef ZAVEL_HAVE_JNI

// JNI finds this function by its exact name, so the spelling "onMusciResult" must stay the same as
// in the Java class.
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onMusciResult(JNIEnv*, jclass, jint value) {
    SdkLogin::GetSingleton()->onMusicCallBack(static_cast<int>(value));
}

// The game has no account of its own: the text is taken over and nothing else is
// done with it.
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onLoginResult(JNIEnv* env, jclass, jint code,
                                                                             jstring text) {
    // The local string keeps the c_str() pointer valid for the length of the callback.
    std::string message = engine::jni::textFromJava(env, text);
    SdkLogin::GetSingleton()->onLoginCallBack(static_cast<int>(code), message.c_str());
}

#endif  // ZAVEL_HAVE_JNI
