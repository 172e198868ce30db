/*
 * Maps the host's static Java calls onto NativeGame and picks for each the FrameThread entry that
 * suits it. Starting and running a frame claim the calling thread, input and life-cycle calls run
 * now or wait in the queue, and stopping runs at once under the game lock. bind() registers the
 * table that ties Java names to these functions.
 */
#include "jni/GameNatives.h"

#include "jni/FrameThread.h"
#include "jni/HostPackage.h"
#include "jni/JniStrings.h"
#include "jni/NativeGame.h"
#include "jni/NativeRegistrar.h"

namespace nubo {
namespace {

jboolean JNICALL start(JNIEnv* env, jclass, jstring contentDir, jstring dataDir, jint width,
                       jint height, jint safeTop, jint safeBottom, jint safeLeft, jint safeRight) {
    // Both strings are copied before the game lock is taken; a null one becomes an empty path.
    NativeGame::Start values{JniStrings::fromJava(env, contentDir).value_or(""),
                             JniStrings::fromJava(env, dataDir).value_or(""),
                             width,
                             height,
                             safeTop,
                             safeBottom,
                             safeLeft,
                             safeRight};
    bool started = false;
    // runStart returns after the work has run, so capturing locals by reference is sound here.
    FrameThread::getInstance().runStart([&] { started = NativeGame::start(values); });
    return started ? JNI_TRUE : JNI_FALSE;
}

void JNICALL frame(JNIEnv*, jclass, jfloat dt) {
    FrameThread::getInstance().runFrame([dt] { NativeGame::frame(dt); });
}

void JNICALL touch(JNIEnv*, jclass, jint action, jint id, jfloat x, jfloat y) {
    // Captured by value, because queued work outlives this call.
    FrameThread::getInstance().runOrQueue([=] { NativeGame::touch(action, id, x, y); });
}

template <void (*Operation)()>
void JNICALL onFrameThread(JNIEnv*, jclass) {
    FrameThread::getInstance().runOrQueue(Operation);
}

void JNICALL stop(JNIEnv*, jclass) {
    FrameThread& thread = FrameThread::getInstance();
    // Taking the game lock first waits out a frame in progress. The reset follows, so that calls
    // still queued are dropped and do not reach a later run.
    thread.runHeld(NativeGame::stop);
    thread.reset();
}

constexpr const char* kVoid = "()V";

// Name and signature must match the Java declaration exactly: "(IIFF)V" is two ints and two
// floats, returning void.
const NativeMethod kGameMethods[] = {
    {"start", "(Ljava/lang/String;Ljava/lang/String;IIIIII)Z", nativeFunction(start)},
    {"frame", "(F)V", nativeFunction(frame)},
    {"touch", "(IIFF)V", nativeFunction(touch)},
    {"back", kVoid, nativeFunction(onFrameThread<NativeGame::back>)},
    {"background", kVoid, nativeFunction(onFrameThread<NativeGame::background>)},
    {"foreground", kVoid, nativeFunction(onFrameThread<NativeGame::foreground>)},
    {"stop", kVoid, nativeFunction(stop)},
};

}  // namespace

int GameNatives::bind(JNIEnv* env, const HostPackage& package) {
    return NativeRegistrar::bind(env, package.classPath(HostPackage::kGameClass), kGameMethods);
}

}  // namespace nubo
