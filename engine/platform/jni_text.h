#pragma once

// Java text to our text. Only for code built with the JDK's jni.h (ZAVEL_HAVE_JNI).

#include <jni.h>
#include <string>

namespace engine::jni {

// The text of a Java string (modified UTF-8, which equals UTF-8 outside the NUL
// character and characters beyond the basic plane); "" for a null string or env.
inline std::string textFromJava(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return "";
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace engine::jni
