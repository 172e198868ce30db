/*
 * Carries the host's callbacks into the game through FrameThread::runOrQueue. Callbacks without
 * arguments share the deliver template, while the one with text has its own function because it
 * must copy the text first. Either way the check for a running game is part of the queued work, so
 * it sees the state at delivery and not at the time of the call. One table per Java class feeds
 * bind().
 */
#include "jni/HostCallbackNatives.h"

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "game/host/NativeEntryPoints.h"
#include "jni/FrameThread.h"
#include "jni/HostPackage.h"
#include "jni/JniStrings.h"
#include "jni/NativeGame.h"
#include "jni/NativeRegistrar.h"

namespace nubo {
namespace {

constexpr const char* kVoid = "()V";

// Delivers a callback to the game on its thread, once it runs.
template <auto EntryPoint>
void JNICALL deliver(JNIEnv*, jclass) {
    // The entry point is a template argument, so each one yields a distinct native function with
    // the plain JNI signature, and the lambda has nothing to capture.
    FrameThread::getInstance().runOrQueue([] {
        if (!NativeGame::running()) {
            Log::print("%s", HostCallbackNatives::kNotRunningLog);
            return;
        }
        EntryPoint();
    });
}

void JNICALL setAppList(JNIEnv* env, jclass, jstring list) {
    // The text is copied now: the Java string is only valid during this call.
    std::optional<std::string> copy = JniStrings::fromJava(env, list);
    // The copy moves into the work, which owns it until it has run, perhaps a frame later on
    // another thread.
    FrameThread::getInstance().runOrQueue([copy = std::move(copy)] {
        if (!NativeGame::running()) {
            Log::print("%s", HostCallbackNatives::kNotRunningLog);
        } else if (!copy) {
            // No copy means a null reference or characters that could not be read. An empty list
            // is still a value and goes through to the game.
            Log::print("jni: APPListManager.setAppList without a list: ignored");
        } else {
            native::APPListManager_setAppList(*copy);
        }
    });
}

// A template argument that does not belong to the Java name beside it would still compile, as
// these entry points all fit the same template, so check the pairs by eye when adding a row.
const NativeMethod kBannerManager[] = {
    {"onBannerSuccess", kVoid, nativeFunction(deliver<native::ADBannerManager_onBannerSuccess>)},
    {"onBannerClose", kVoid, nativeFunction(deliver<native::ADBannerManager_onBannerClose>)},
};

const NativeMethod kInterstitialManager[] = {
    {"onInterstitialSuccess", kVoid,
     nativeFunction(deliver<native::ADInterstialManager_onInterstitialSuccess>)},
    {"onInterstitialCloseComplete", kVoid,
     nativeFunction(deliver<native::ADInterstialManager_onInterstitialCloseComplete>)},
};

const NativeMethod kRewardVideoManager[] = {
    {"onRewardVideoSuccess", kVoid,
     nativeFunction(deliver<native::ADRewardVideoManager_onRewardVideoSuccess>)},
    {"onRewardVideoClose", kVoid,
     nativeFunction(deliver<native::ADRewardVideoManager_onRewardVideoClose>)},
    {"onRewardVideoCloseComplete", kVoid,
     nativeFunction(deliver<native::ADRewardVideoManager_onRewardVideoCloseComplete>)},
    {"noNetwork", kVoid, nativeFunction(deliver<native::ADRewardVideoManager_noNetwork>)},
    {"isNetwork", kVoid, nativeFunction(deliver<native::ADRewardVideoManager_isNetwork>)},
};

const NativeMethod kAppListManager[] = {
    {"setAppList", "(Ljava/lang/String;)V", nativeFunction(setAppList)},
};

}  // namespace

int HostCallbackNatives::bind(JNIEnv* env, const HostPackage& package) {
    // Each class is bound separately and the counts are added up.
    return NativeRegistrar::bind(env, package.classPath("ADBannerManager"), kBannerManager) +
           NativeRegistrar::bind(env, package.classPath("ADInterstialManager"),
                                 kInterstitialManager) +
           NativeRegistrar::bind(env, package.classPath("ADRewardVideoManager"),
                                 kRewardVideoManager) +
           NativeRegistrar::bind(env, package.classPath("APPListManager"), kAppListManager);
}

}  // namespace nubo
