#pragma once

#include <jni.h>

namespace nubo {

class HostPackage;

// The native methods of the host's four callback classes (ADBannerManager, ADInterstialManager,
// ADRewardVideoManager, APPListManager), bound in the host's package. Each one reaches the
// game's entry point on the frame-loop thread. A callback made while no game runs waits like
// any other for the next frame: a run started by then hears it (an advertisement the host had
// ready early is not lost); without one it is logged and dropped.
class HostCallbackNatives {
public:
    static constexpr const char* kNotRunningLog = "jni: callback ignored, the game is not running";

    // How many native methods were bound.
    static int bind(JNIEnv* env, const HostPackage& package);
};

}  // namespace nubo
