#pragma once

#include <jni.h>

#include <span>
#include <string>

namespace nubo {

// One native method of a host class: its name, its signature and the function behind it.
struct NativeMethod {
    const char* name;
    const char* signature;
    void* function;
};

// A JNI function as RegisterNatives takes it.
template <typename Function>
void* nativeFunction(Function* function) {
    return reinterpret_cast<void*>(function);
}

// Binds native methods to a host class with RegisterNatives, one method at a time, so that a
// class declaring only some of them still gets those; each one it lacks is logged and skipped.
class NativeRegistrar {
public:
    enum class Presence { Required, Optional };

    // How many methods were bound. A class that cannot be found is logged (unless optional) and
    // binds nothing; the pending exceptions are cleared either way.
    static int bind(JNIEnv* env, const std::string& classPath,
                    std::span<const NativeMethod> methods, Presence presence = Presence::Required);
};

}  // namespace nubo
