#pragma once

#include <jni.h>

namespace nubo {

class HostPackage;

// The native methods of an optional inspection class (HostPackage::kProbeClass) that a host
// declares for its own tests and diagnostics; an application without it loses nothing:
//   static native String state(String field);     // null for an unknown field
//   static native boolean changeScene(int scene);  // the scene switch the game's buttons make
//   static native String nodeCenter(String name);  // "x,y" from the top-left, null when absent
//   static native String sdk(String operation, byte[] argument);  // a NuboSDKManager operation
//   static native String callHost(String method, String signature, byte[] argument);
//   static native int logCount(String text);       // log lines containing the text
// `state` knows every NuboData field by its getter's name and Scene, MainLayerY, BannerStrip,
// MusicVolume, SoundSwitch, Frames and Queued (calls waiting for the next frame). Arguments
// are raw bytes so that a test can hand the game text that is not valid UTF-8; answers are null
// when the operation or method does not exist.
class ProbeNatives {
public:
    static int bind(JNIEnv* env, const HostPackage& package);
};

}  // namespace nubo
