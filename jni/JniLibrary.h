#pragma once

#include <jni.h>

#include <memory>

namespace nubo {

class JniHostBackend;

// What loading the library into a virtual machine sets up: the host's package from its system
// properties, the bridge class behind the game's host calls, and the native methods of the
// callback classes, the game class and the optional probe class. JNI_OnLoad calls load(); a
// program that embeds the machine itself may call it directly.
class JniLibrary {
public:
    static constexpr jint kVersion = JNI_VERSION_1_6;

    // The JNI version the library needs, or JNI_ERR when the machine gives no environment.
    static jint load(JavaVM* vm);
};

}  // namespace nubo
