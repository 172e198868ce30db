/*
 * Looks up a host class and registers its native methods singly, clearing the exception after each
 * failed lookup or registration.
 */
#include "jni/NativeRegistrar.h"

#include "engine/base/Log.h"
#include "jni/LocalRef.h"

namespace nubo {

int NativeRegistrar::bind(JNIEnv* env, const std::string& classPath,
                          std::span<const NativeMethod> methods, Presence presence) {
    LocalRef<jclass> found(env, env->FindClass(classPath.c_str()));
    if (!found) {
        // A failed FindClass leaves an exception pending, and most JNI calls are not allowed until
        // it is cleared.
        env->ExceptionClear();
        if (presence == Presence::Required) {
            Log::print("jni: host class not found: %s; its native methods are not bound",
                       classPath.c_str());
        }
        return 0;
    }
    int bound = 0;
    for (const NativeMethod& method : methods) {
        // The machine's structure predates const; it reads the texts only.
        JNINativeMethod native{const_cast<char*>(method.name), const_cast<char*>(method.signature),
                               method.function};
        // RegisterNatives gets a count of one, so a failure concerns this method alone and the
        // loop goes on.
        if (env->RegisterNatives(found.get(), &native, 1) == JNI_OK) {
            ++bound;
            continue;
        }
        env->ExceptionClear();
        Log::print("jni: %s declares no native %s %s; skipped", classPath.c_str(), method.name,
                   method.signature);
    }
    return bound;
}

}  // namespace nubo
