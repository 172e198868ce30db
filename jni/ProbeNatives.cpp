/*
 * Answers a host's questions about the running game and triggers some of its operations for tests.
 * Each native function converts its Java arguments on the calling thread, does its work on the
 * game inside FrameThread::runHeld, and builds the Java answer afterwards. The held blocks write
 * to the caller's locals by reference, so runHeld must not return before they have run. Two
 * tables, one of fields and one of operations, map the names a host passes to the code behind
 * them.
 */
#include "jni/ProbeNatives.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/frame/NuboStateFields.h"
#include "game/host/NuboSDKManager.h"
#include "jni/FrameThread.h"
#include "jni/HostPackage.h"
#include "jni/JniStrings.h"
#include "jni/NativeGame.h"
#include "jni/NativeRegistrar.h"

namespace nubo {
namespace {

// %g keeps six significant digits and drops trailing zeros: 640.0 becomes 640 and 1234.567 becomes
// 1234.57.
std::string decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The first node of that name, depth first, in the running scene.
Node* findNode(Node* node, const std::string& name) {
    // Accepting null here lets callers pass the running scene without checking that there is one.
    if (!node || node->getName() == name) {
        return node;
    }
    for (Node* child : node->getChildren()) {
        if (Node* found = findNode(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// False when no scene runs, when the scene has no strip among its direct children, or when the
// strip is hidden.
bool bannerStripShown() {
    Scene* scene = Director::getInstance().getRunningScene();
    Node* strip = scene ? scene->getChildByName(NuboSDKManager::kBannerBgName) : nullptr;
    return strip && strip->isVisible();
}

// The table is built once, on first use, but holds functions rather than values, so each lookup
// reads the game's current state.
const std::map<std::string, std::function<std::string()>>& probeFields() {
    static const std::map<std::string, std::function<std::string()>> fields = {
        {"Scene",
         [] { return NuboStateFields::sceneName(NuboScreenManager::getInstance().CurrentScene); }},
        {"MainLayerY", [] { return decimal(NuboMainLayer::getInstance()->getPositionY()); }},
        {"BannerStrip", [] { return NuboStateFields::text(bannerStripShown()); }},
        {"MusicVolume",
         [] { return decimal(AudioEngine::getInstance().getBackgroundMusicVolume()); }},
        {"SoundSwitch",
         [] { return NuboStateFields::text(NuboSoundManager::getInstance().getSoundSwitch()); }},
        {"Frames", [] { return std::to_string(Director::getInstance().getFrameCount()); }},
        {"Queued", [] { return std::to_string(FrameThread::getInstance().queued()); }},
    };
    return fields;
}

// The names in the table above win over those NuboStateFields knows, which are tried only when the
// table has no match.
std::optional<std::string> probe(const std::string& field) {
    auto it = probeFields().find(field);
    if (it != probeFields().end()) {
        return it->second();
    }
    return NuboStateFields::field(field);
}

// The answer as a new Java string, or null for none.
jstring answer(JNIEnv* env, const std::optional<std::string>& text) {
    // The reference is handed to the caller, who owns it from here.
    return text ? JniStrings::toJava(env, *text).release() : nullptr;
}

// A name that cannot be read leaves the value unset without entering the held block, and Java
// receives null.
jstring JNICALL state(JNIEnv* env, jclass, jstring field) {
    std::optional<std::string> name = JniStrings::fromJava(env, field);
    std::optional<std::string> value;
    if (name) {
        FrameThread::getInstance().runHeld([&] { value = probe(*name); });
    }
    return answer(env, value);
}

// The bytes of a Java byte array as they are, so that a test can hand the game broken UTF-8.
std::string bytesOf(JNIEnv* env, jbyteArray bytes) {
    if (!bytes) {
        return "";
    }
    // The length comes from the array and not from a terminator, so zero bytes inside the text
    // survive.
    std::string text(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                            reinterpret_cast<jbyte*>(text.data()));
    return text;
}

// The game's own host operations by name, so that what reaches the host is what the game sends.
const std::map<std::string, std::function<std::string(const std::string&)>>& sdkOperations() {
    using Operation = std::function<std::string(const std::string&)>;
    // Wraps an operation without arguments or result in the table's common shape. The argument is
    // ignored and an empty string returned, so Java can tell an operation that ran from an unknown
    // one, which gives null.
    auto plain = [](void (*operation)()) -> Operation {
        return [operation](const std::string&) {
            operation();
            return std::string();
        };
    };
    static const std::map<std::string, Operation> operations = {
        {"showBanner", plain(NuboSDKManager::showBanner)},
        {"hideBanner", plain(NuboSDKManager::hideBanner)},
        {"showInterstial", plain(NuboSDKManager::showInterstial)},
        {"showRewardVideo", plain(NuboSDKManager::showRewardVideo)},
        {"showSplash", plain(NuboSDKManager::showSplash)},
        {"onAllInit", plain(NuboSDKManager::onAllInit)},
        {"showCommon", plain(NuboSDKManager::showCommon)},
        {"onCommon", plain(NuboSDKManager::onCommon)},
        {"onExit", plain(NuboSDKManager::onExit)},
        {"getBannerHeight",
         [](const std::string&) { return std::to_string(NuboSDKManager::getBannerHeight()); }},
        {"isRewardVideoLoader",
         [](const std::string&) {
             return NuboStateFields::text(NuboSDKManager::isRewardVideoLoader());
         }},
        {"onApp",
         [](const std::string& link) {
             NuboSDKManager::onApp(link, false);
             return std::string();
         }},
        {"onAppDownload",
         [](const std::string& link) {
             NuboSDKManager::onApp(link, true);
             return std::string();
         }},
    };
    return operations;
}

jstring JNICALL sdk(JNIEnv* env, jclass, jstring operation, jbyteArray argument) {
    std::optional<std::string> name = JniStrings::fromJava(env, operation);
    std::string text = bytesOf(env, argument);
    std::optional<std::string> result;
    FrameThread::getInstance().runHeld([&] {
        auto it = name ? sdkOperations().find(*name) : sdkOperations().end();
        // Null also comes back while the game is not running, even for a known operation, and the
        // log line is the same in both cases.
        if (!NativeGame::running() || it == sdkOperations().end()) {
            Log::print("jni: probe: no game operation %s", name.value_or("").c_str());
            return;
        }
        result = it->second(text);
    });
    return answer(env, result);
}

jstring JNICALL callHost(JNIEnv* env, jclass, jstring method, jstring signature,
                         jbyteArray argument) {
    std::string name = JniStrings::fromJava(env, method).value_or("");
    std::string types = JniStrings::fromJava(env, signature).value_or("");
    std::vector<HostArg> args;
    // A null array means a call without arguments, whereas an array of length zero still passes
    // one argument. The signature given by the caller has to agree with that.
    if (argument) {
        args.emplace_back(bytesOf(env, argument));
    }
    HostCallResult result;
    FrameThread::getInstance().runHeld([&] {
        result = HostCalls::getInstance().call(NuboSDKManager::kBridgeClass, name, types, args);
    });
    // A host method that was found but returned an empty value gives an empty string; null is kept
    // for one that was not found.
    return answer(env, result.found ? std::optional<std::string>(result.value) : std::nullopt);
}

jint JNICALL logCount(JNIEnv* env, jclass, jstring text) {
    std::string wanted = JniStrings::fromJava(env, text).value_or("");
    jint count = 0;
    FrameThread::getInstance().runHeld([&] {
        for (const std::string& line : Log::history()) {
            // Counts lines, not occurrences: a line holding the text twice adds one.
            count += line.find(wanted) != std::string::npos ? 1 : 0;
        }
    });
    return count;
}

jboolean JNICALL changeScene(JNIEnv*, jclass, jint scene) {
    bool changed = false;
    FrameThread::getInstance().runHeld([&] {
        // A jint can hold any number, so the range is checked before the cast to the enum. CS_NONE
        // itself is refused and CS_TROPHY is the last scene accepted.
        if (!NativeGame::running() || scene <= CS_NONE || scene > CS_TROPHY) {
            Log::print("jni: probe: no switch to scene %d", static_cast<int>(scene));
            return;
        }
        NuboScreenManager::getInstance().changeScene(static_cast<CURRENTSCENE>(scene), false);
        // Says that the switch was asked for; changeScene reports nothing back here.
        changed = true;
    });
    return changed ? JNI_TRUE : JNI_FALSE;
}

jstring JNICALL nodeCenter(JNIEnv* env, jclass, jstring name) {
    std::optional<std::string> wanted = JniStrings::fromJava(env, name);
    std::optional<std::string> center;
    FrameThread::getInstance().runHeld([&] {
        Node* node =
            wanted ? findNode(Director::getInstance().getRunningScene(), *wanted) : nullptr;
        if (!node) {
            return;
        }
        Size size = node->getContentSize();
        // The middle is taken in the node's own coordinates and then converted, so the positions
        // and scales of its parents are accounted for.
        Vec2 world = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        float height = Director::getInstance().getWinSize().height;
        // Flipped to count from the top, the way NativeGame::touch takes its points, so the answer
        // can be used as a touch position. With a window 1280 high, a world point of 360, 200
        // gives "360,1080".
        center = decimal(world.x) + "," + decimal(height - world.y);
    });
    return answer(env, center);
}

// Names and signatures have to match the static native declarations of the host class exactly. An
// entry that does not match is skipped when binding, and calling an unbound native method from
// Java throws UnsatisfiedLinkError.
const NativeMethod kProbeMethods[] = {
    {"state", "(Ljava/lang/String;)Ljava/lang/String;", nativeFunction(state)},
    {"changeScene", "(I)Z", nativeFunction(changeScene)},
    {"nodeCenter", "(Ljava/lang/String;)Ljava/lang/String;", nativeFunction(nodeCenter)},
    {"sdk", "(Ljava/lang/String;[B)Ljava/lang/String;", nativeFunction(sdk)},
    {"callHost", "(Ljava/lang/String;Ljava/lang/String;[B)Ljava/lang/String;",
     nativeFunction(callHost)},
    {"logCount", "(Ljava/lang/String;)I", nativeFunction(logCount)},
};

}  // namespace

// As the class is optional, a host without it gets a count of 0 and no log line.
int ProbeNatives::bind(JNIEnv* env, const HostPackage& package) {
    return NativeRegistrar::bind(env, package.classPath(HostPackage::kProbeClass), kProbeMethods,
                                 NativeRegistrar::Presence::Optional);
}

}  // namespace nubo
