// Natives the app's Java side calls, exported from the game's shared library.
#ifdef ZAVEL_HAVE_JNI

#include <jni.h>

#include <string>

#include "engine/platform/jni_text.h"

// The login answer: the text is taken over and nothing else is done with it (the
// game has no account of its own).
extern "C" JNIEXPORT void JNICALL Java_com_tavuno_sdk_SdkLogin_onLoginResult(JNIEnv* env, jclass, jint code,
                                                                             jstring text) {
    std::string message = engine::jni::textFromJava(env, text);
    (void)code;
    (void)message;
}

#endif  // ZAVEL_HAVE_JNI
