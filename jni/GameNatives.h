#pragma once

#include <jni.h>

namespace nubo {

class HostPackage;

// The native methods of the host's game class (HostPackage::kGameClass), which runs the game:
//   static native boolean start(String contentDir, String dataDir, int width, int height,
//                               int safeTop, int safeBottom, int safeLeft, int safeRight);
//   static native void frame(float dt);
//   static native void touch(int action, int pointerId, float x, float y);
//   static native void back();
//   static native void background();
//   static native void foreground();
//   static native void stop();
// start and frame make their thread the frame-loop thread; the others, on another thread, wait
// for the next frame; stop ends the run on whatever thread calls it.
class GameNatives {
public:
    static int bind(JNIEnv* env, const HostPackage& package);
};

}  // namespace nubo
