/*
 * Wires the library to a virtual machine at load time. It reads the host's names from system
 * properties, puts a new JniHostBackend behind HostCalls, and then binds the three groups of
 * native methods. The names come first because both the bridge lookup and the binding build class
 * paths from them.
 */
#include "jni/JniLibrary.h"

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "game/host/NuboSDKManager.h"
#include "jni/FrameThread.h"
#include "jni/GameNatives.h"
#include "jni/HostCallbackNatives.h"
#include "jni/HostPackage.h"
#include "jni/JniHostBackend.h"
#include "jni/JniStrings.h"
#include "jni/LocalRef.h"
#include "jni/ProbeNatives.h"

namespace nubo {
namespace {

std::unique_ptr<JniHostBackend>& backend() {
    // Owns the backend for the life of the process, while HostCalls is handed just a raw pointer
    // to it.
    static std::unique_ptr<JniHostBackend> instance;
    return instance;
}

// A Java system property, or nothing when it is not set.
std::optional<std::string> systemProperty(JNIEnv* env, const char* key) {
    LocalRef<jclass> system(env, env->FindClass("java/lang/System"));
    jmethodID getProperty = system
                                ? env->GetStaticMethodID(system.get(), "getProperty",
                                                         "(Ljava/lang/String;)Ljava/lang/String;")
                                : nullptr;
    // Covers a missing class as well as a missing method; either lookup leaves an exception
    // pending.
    if (!getProperty) {
        env->ExceptionClear();
        return std::nullopt;
    }
    LocalRef<jstring> name = JniStrings::toJava(env, key);
    LocalRef<jstring> value(env, static_cast<jstring>(env->CallStaticObjectMethod(
                                     system.get(), getProperty, name.get())));
    // getProperty can throw, for instance on a null key if the name string could not be made. The
    // property then counts as unset.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::nullopt;
    }
    return JniStrings::fromJava(env, value.get());
}

}  // namespace

jint JniLibrary::load(JavaVM* vm) {
    void* raw = nullptr;
    if (vm->GetEnv(&raw, kVersion) != JNI_OK) {
        return JNI_ERR;
    }
    auto* env = static_cast<JNIEnv*>(raw);
    // runHeld keeps the game still during the setup without making the loading thread the
    // frame-loop thread.
    FrameThread::getInstance().runHeld([&] {
        HostPackage package =
            HostPackage::fromProperties(systemProperty(env, HostPackage::kPackageProperty),
                                        systemProperty(env, HostPackage::kBridgeProperty));
        HostCalls& calls = HostCalls::getInstance();
        // Detached first, because the assignment below destroys the backend of an earlier load,
        // and HostCalls would otherwise keep a pointer to it.
        calls.setBackend(nullptr);
        backend() = std::make_unique<JniHostBackend>(vm, env, NuboSDKManager::kBridgeClass,
                                                     package.bridgeClassPath());
        calls.setBackend(backend().get());
        // The count is just logged: loading succeeds even if no method was bound.
        int bound = HostCallbackNatives::bind(env, package) + GameNatives::bind(env, package) +
                    ProbeNatives::bind(env, package);
        Log::print("jni: loaded for package %s: bridge %s, %d native methods bound",
                   package.package().c_str(), package.bridgeClassPath().c_str(), bound);
    });
    return kVersion;
}

}  // namespace nubo
