/*
 * Converts strings between the game and Java through ModifiedUtf8, and turns a pending exception
 * into text. The functions clear exceptions raised by their own JNI calls, so a failure shows in
 * the result alone.
 */
#include "jni/JniStrings.h"

#include "jni/ModifiedUtf8.h"

namespace nubo {

LocalRef<jstring> JniStrings::toJava(JNIEnv* env, std::string_view text) {
    std::string encoded = ModifiedUtf8::fromUtf8(text);
    // NewStringUTF stops at the first NUL byte. The encoded form writes U+0000 as two non-zero
    // bytes, so the text is not cut short.
    jstring made = env->NewStringUTF(encoded.c_str());
    if (!made) {
        env->ExceptionClear();
    }
    return LocalRef<jstring>(env, made);
}

std::optional<std::string> JniStrings::fromJava(JNIEnv* env, jstring text) {
    if (!text) {
        return std::nullopt;
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::nullopt;
    }
    // The machine's length in bytes: its encoding has no NUL inside a string.
    std::string copy = ModifiedUtf8::toUtf8(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

std::string JniStrings::takeException(JNIEnv* env) {
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    if (!thrown) {
        return "";
    }
    // Cleared before the lookups below, which may not run with an exception pending; the reference
    // in thrown keeps the object alive.
    env->ExceptionClear();
    LocalRef<jclass> type(env, env->GetObjectClass(thrown.get()));
    jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return "an exception";
    }
    LocalRef<jstring> said(env,
                           static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception whose toString() threw";
    }
    // toString() may also return null, which fromJava reports as no value.
    return fromJava(env, said.get()).value_or("an exception");
}

}  // namespace nubo
