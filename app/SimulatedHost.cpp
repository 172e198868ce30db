/*
 * Answers the game's host calls inside the program, with delays kept by timers on a node in the
 * running scene. A call reaches a method registered here, which may set a timer through after();
 * when that fires, reportBanner(), setReady() or closeAd() updates the state and calls the game's
 * native entry point through callBack(). fireEvent() enters the same functions directly, so a
 * named event can bring a result about without its delay.
 */
#include "app/SimulatedHost.h"

#include <functional>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/HostAdOverlay.h"
#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/host/NativeEntryPoints.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {
namespace {

// Timer keys on the clock node.
constexpr const char* kBannerLoadTimer = "banner_load";
// The two kinds of advertisement have keys of their own, so cancelling a timer of one leaves the
// other's running.
constexpr const char* kInterstitialEndTimer = "interstitial_end";
constexpr const char* kVideoEndTimer = "video_end";
constexpr const char* kInterstitialReadyTimer = "interstitial_ready";
constexpr const char* kVideoReadyTimer = "video_ready";

// Host methods that need no answer and no action beyond the record HostCalls keeps of them.
constexpr const char* kRecordedOnly[] = {"showSplash", "showCommon", "onCommon", "savePrintScreen",
                                         "sendEmailPrintScreen"};

}  // namespace

SimulatedHost::SimulatedHost(SimulatedHostConfig config) : config_(std::move(config)) {
    // Done at construction, so calls are answered before start(); no advertisement becomes ready
    // by timer until start() has run.
    registerMethods();
}

SimulatedHost::~SimulatedHost() {
    // The registered methods call back into this object, so none may outlive it; the simulated
    // host is the only one who registers host methods.
    HostCalls::getInstance().clearMethods();
    for (HostAdOverlay* overlay : {interstitial_.get(), rewardVideo_.get()}) {
        if (overlay) {
            overlay->removeFromParent();
        }
    }
    // Pending timers on the clock capture this object, so the clock must not stay behind in the
    // scene.
    if (clock_) {
        clock_->removeFromParent();
    }
}

// Call it once a scene is running; otherwise it returns false and nothing is scheduled.
bool SimulatedHost::start() {
    if (!clock()) {
        return false;
    }
    scheduleReady(Ad::Interstitial, config_.adsReadyDelay);
    scheduleReady(Ad::RewardVideo, config_.adsReadyDelay);
    return true;
}

// Finds the node that carries the timers, creating it on first use. After a scene change the node
// is moved at the next call of this method, not at the change itself.
Node* SimulatedHost::clock() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        Log::print("simulated host: no running scene to keep time on");
        return nullptr;
    }
    if (!clock_) {
        clock_ = create<Node>();
        clock_->setName(kClockNodeName);
    }
    // True for a new node as well, which has no parent yet.
    if (clock_->getParent() != scene) {
        clock_->removeFromParent();
        scene->addChild(clock_.get());
    }
    return clock_.get();
}

void SimulatedHost::after(float delay, const char* key, std::function<void()> action) {
    // Without a running scene the action is dropped, and clock() has logged why.
    if (Node* node = clock()) {
        node->scheduleOnce([action = std::move(action)](float) { action(); }, delay, key);
    }
}

void SimulatedHost::cancel(const char* key) {
    // Uses clock_ and not clock(), so that cancelling neither creates the node nor moves it to
    // another scene.
    if (clock_) {
        clock_->unschedule(key);
    }
}

void SimulatedHost::registerMethods() {
    HostCalls& host = HostCalls::getInstance();
    const std::string bridge = NuboSDKManager::kBridgeClass;
    const std::string voidSignature = NuboSDKManager::kVoidSignature;
    // Wraps an action without arguments or result in the form HostCalls takes, returning an empty
    // string. It refers to the locals above and so works only within this method, while the inner
    // function owns its action because it is kept after this method returns.
    auto onVoid = [&](const char* name, std::function<void()> action) {
        host.registerMethod(bridge, name, voidSignature,
                            [action = std::move(action)](const std::vector<HostArg>&) {
                                action();
                                return std::string();
                            });
    };
    onVoid("showBanner", [this] { onShowBanner(); });
    // Stops a banner that is still loading, so no success is reported for it. One already reported
    // gets no close callback from this.
    onVoid("hideBanner", [this] { cancel(kBannerLoadTimer); });
    onVoid("showInterstitial", [this] { onShowAd(Ad::Interstitial); });
    onVoid("showRewardVideo", [this] { onShowAd(Ad::RewardVideo); });
    onVoid("onAllInit", [this] { deliverInstalledApps(); });
    onVoid("onExit", [this] {
        Log::print("simulated host: exit requested");
        // Only noted here; nothing in this class ends the program.
        exitRequested_ = true;
    });
    for (const char* name : kRecordedOnly) {
        onVoid(name, [] {});
    }
    // The height is read from config_ at each call, not fixed at registration.
    host.registerMethod(bridge, "getBannerHeight", NuboSDKManager::kStringResultSignature,
                        [this](const std::vector<HostArg>&) { return config_.bannerHeight; });
    host.registerMethod(bridge, "getSDPictures", NuboSDKManager::kStringResultSignature,
                        [this](const std::vector<HostArg>&) { return picturePath(); });
    // Both store methods share one handler that differs only in the flag, captured by value
    // because the loop variable is gone when the game calls. The first argument must be there and
    // be a string.
    for (bool download : {false, true}) {
        host.registerMethod(
            bridge, download ? "onDownApp" : "onApp", NuboSDKManager::kStringArgumentSignature,
            [this, download](const std::vector<HostArg>& args) {
                storeOpenings_.push_back({std::get<std::string>(args[0]), download});
                return std::string();
            });
    }
}

void SimulatedHost::onShowBanner() {
    // Every request shows the banner anew, and the host reports it on screen each time.
    after(config_.bannerLoadDelay, kBannerLoadTimer, [this] { reportBanner(true); });
}

void SimulatedHost::reportBanner(bool loaded) {
    // When a named event reports the banner during its load delay, the timer would otherwise
    // report it a second time.
    cancel(kBannerLoadTimer);
    if (loaded) {
        callBack(kOnBannerSuccess, native::ADBannerManager_onBannerSuccess);
    } else {
        callBack(kOnBannerClose, native::ADBannerManager_onBannerClose);
    }
}

void SimulatedHost::onShowAd(Ad ad) {
    bool interstitial = ad == Ad::Interstitial;
    // A reference, so that clearing it further down changes the member itself.
    bool& ready = interstitial ? interstitialReady_ : videoReady_;
    // One advertisement plays at a time, whichever its kind. A request made meanwhile is dropped
    // without a callback.
    if (interstitial_ || rewardVideo_) {
        Log::print("simulated host: an advertisement is already playing");
        return;
    }
    if (!ready) {
        Log::print("simulated host: no %s ready", interstitial ? "interstitial" : "rewarded video");
        // The game has muted its music for the video; a host without one reports it closed
        // early, which turns the music back on and unlocks nothing.
        if (!interstitial) {
            // Left to a timer, even with no delay, so that the clock runs closeAd() and not this
            // call of the game's. With no overlay up, closeAd() makes the callback but schedules
            // no reload.
            after(0, kVideoEndTimer, [this] { closeAd(Ad::RewardVideo, false); });
        }
        return;
    }
    Scene* scene = Director::getInstance().getRunningScene();
    HostAdOverlay* overlay =
        create<HostAdOverlay>(std::string(interstitial ? kInterstitialText : kRewardVideoText));
    if (!scene || !overlay) {
        Log::print("simulated host: cannot show the advertisement");
        return;
    }
    // Cleared only after the checks above, so a request that could not be shown leaves the
    // advertisement ready.
    ready = false;
    scene->addChild(overlay, kOverlayZOrder,
                    interstitial ? kInterstitialNodeName : kRewardVideoNodeName);
    (interstitial ? interstitial_ : rewardVideo_) = overlay;
    // The early-close setting matters for videos alone, because closeAd() ignores `complete` for
    // an interstitial.
    after(interstitial ? config_.interstitialSeconds : config_.videoSeconds,
          interstitial ? kInterstitialEndTimer : kVideoEndTimer,
          [this, ad] { closeAd(ad, !config_.videoClosedEarly); });
}

// Ends an advertisement, by timer or by a named event. The game gets its callback even when no
// overlay is up; only the removal and the reload depend on one.
void SimulatedHost::closeAd(Ad ad, bool complete) {
    bool interstitial = ad == Ad::Interstitial;
    cancel(interstitial ? kInterstitialEndTimer : kVideoEndTimer);
    WeakPtr<HostAdOverlay>& overlay = interstitial ? interstitial_ : rewardVideo_;
    if (overlay) {
        overlay->removeFromParent();
        // Cleared before the callback below, so onShowAd() no longer counts this one as playing if
        // the game asks for another from inside it.
        overlay = nullptr;
        scheduleReady(ad, config_.adsReloadDelay);
    }
    if (interstitial) {
        callBack(kOnInterstitialCloseComplete,
                 native::ADInterstialManager_onInterstitialCloseComplete);
    } else if (complete) {
        callBack(kOnRewardVideoCloseComplete,
                 native::ADRewardVideoManager_onRewardVideoCloseComplete);
    } else {
        callBack(kOnRewardVideoClose, native::ADRewardVideoManager_onRewardVideoClose);
    }
}

void SimulatedHost::setReady(Ad ad) {
    if (ad == Ad::Interstitial) {
        // Drops a delayed report still to come, which would tell the game twice.
        cancel(kInterstitialReadyTimer);
        // Set before the callback, so a game that shows the advertisement from inside it finds it
        // ready.
        interstitialReady_ = true;
        callBack(kOnInterstitialSuccess, native::ADInterstialManager_onInterstitialSuccess);
    } else {
        cancel(kVideoReadyTimer);
        videoReady_ = true;
        callBack(kOnRewardVideoSuccess, native::ADRewardVideoManager_onRewardVideoSuccess);
    }
}

void SimulatedHost::scheduleReady(Ad ad, float delay) {
    after(delay, ad == Ad::Interstitial ? kInterstitialReadyTimer : kVideoReadyTimer,
          [this, ad] { setReady(ad); });
}

void SimulatedHost::deliverInstalledApps() {
    FileUtils& files = FileUtils::getInstance();
    // A missing file means no callback at all, while a file without usable lines still delivers an
    // empty list.
    if (files.fullPathForFilename(config_.installedApps).empty()) {
        return;
    }
    std::istringstream lines(files.getStringFromFile(config_.installedApps));
    std::string list;
    for (std::string line; std::getline(lines, line);) {
        // The view points into `line`, so it is good only for this pass of the loop.
        std::string_view package = SimulatedHostConfig::trimmed(line);
        // The game splits the list at commas, so a package with one would arrive as two.
        if (package.find(',') != std::string_view::npos) {
            Log::print("simulated host: package with a comma skipped: %s", line.c_str());
            continue;
        }
        if (!package.empty()) {
            // The comma goes before each package but the first: the lines "a.b", "" and "c.d" give
            // "a.b,c.d".
            list += list.empty() ? "" : ",";
            list += package;
        }
    }
    deliverAppList(list);
}

void SimulatedHost::deliverAppList(const std::string& list) {
    // Capturing the list by reference is enough because callBack() runs the entry before it
    // returns.
    callBack(kSetAppList, [&list] { native::APPListManager_setAppList(list); });
}

void SimulatedHost::callBack(const char* name, const std::function<void()>& entry) {
    Log::print("%s: %s", kCallbackLog, name);
    // Noted before the entry runs, so callbacks that the game sets off from inside it are listed
    // after this one.
    callbacks_.push_back(name);
    entry();
}

std::string SimulatedHost::picturePath() const {
    if (config_.picturePath) {
        return *config_.picturePath;
    }
    // The name is appended as it is, so the writable path has to end in a separator.
    return FileUtils::getInstance().getWritablePath() + kDefaultPictureName;
}

// Runs the event whose name matches exactly and returns true, or logs the name and returns false.
// Only the app list uses `arg`; the other events ignore it.
bool SimulatedHost::fireEvent(const std::string& name, const std::string& arg) {
    using Callback = std::function<void(const std::string&)>;
    // Built anew at each call, as the entries capture this object. They skip the checks of
    // onShowAd(), so an advertisement can be reported ready or closed at any moment.
    const std::pair<const char*, Callback> events[] = {
        {kBannerLoaded, [this](const std::string&) { reportBanner(true); }},
        {kBannerClosed, [this](const std::string&) { reportBanner(false); }},
        {kInterstitialReady, [this](const std::string&) { setReady(Ad::Interstitial); }},
        {kInterstitialClosed, [this](const std::string&) { closeAd(Ad::Interstitial, true); }},
        {kVideoReady, [this](const std::string&) { setReady(Ad::RewardVideo); }},
        {kVideoComplete, [this](const std::string&) { closeAd(Ad::RewardVideo, true); }},
        {kVideoClosed, [this](const std::string&) { closeAd(Ad::RewardVideo, false); }},
        {kAppList, [this](const std::string& list) { deliverAppList(list); }},
    };
    for (const auto& [event, callback] : events) {
        if (name == event) {
            callback(arg);
            return true;
        }
    }
    Log::print("%s: %s", kUnknownEventLog, name.c_str());
    return false;
}

}  // namespace nubo
