#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "jni/LocalRef.h"

namespace nubo {

// Strings across the boundary, always in the machine's own encoding (see ModifiedUtf8).
class JniStrings {
public:
    // A new Java string from the game's UTF-8 text, made valid first; empty (with the pending
    // exception cleared) only when the machine is out of memory.
    static LocalRef<jstring> toJava(JNIEnv* env, std::string_view text);
    // A copy of a Java string as UTF-8, the machine's characters released at once; nothing for
    // a null reference or when the machine cannot give the characters.
    static std::optional<std::string> fromJava(JNIEnv* env, jstring text);
    // What a pending exception says (its toString()), cleared; "" when none is pending.
    static std::string takeException(JNIEnv* env);
};

}  // namespace nubo
