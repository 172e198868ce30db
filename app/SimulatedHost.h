#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/SimulatedHostConfig.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"

namespace nubo {

class HostAdOverlay;

// The host application as the runner and the tests see it. It registers every host method the
// game calls, answers from its configuration and calls the game back through the native entry
// points, later, on the frame clock: its timers run on a node of its own in the running scene,
// so it needs a running scene when it starts and its time is the frames' time.
class SimulatedHost {
public:
    // The node that carries the host's timers, a child of the running scene.
    static constexpr const char* kClockNodeName = "simulated_host";
    // The advertisement overlays, children of the running scene above everything of the game.
    static constexpr const char* kInterstitialNodeName = "host_interstitial";
    static constexpr const char* kRewardVideoNodeName = "host_reward_video";
    static constexpr const char* kInterstitialText = "Advertisement";
    static constexpr const char* kRewardVideoText = "Rewarded video";
    static constexpr int kOverlayZOrder = 10000;
    // The picture file named by "getSDPictures" when the configuration names none, in the
    // writable folder.
    static constexpr const char* kDefaultPictureName = "nubo_picture.png";
    static constexpr const char* kUnknownEventLog = "host event unknown";
    // Logged, with the callback's name, for every callback the host makes.
    static constexpr const char* kCallbackLog = "simulated host calls back";

    // The host's callbacks, as the host's classes name them.
    static constexpr const char* kOnBannerSuccess = "ADBannerManager.onBannerSuccess";
    static constexpr const char* kOnBannerClose = "ADBannerManager.onBannerClose";
    static constexpr const char* kOnInterstitialSuccess =
        "ADInterstialManager.onInterstitialSuccess";
    static constexpr const char* kOnInterstitialCloseComplete =
        "ADInterstialManager.onInterstitialCloseComplete";
    static constexpr const char* kOnRewardVideoSuccess =
        "ADRewardVideoManager.onRewardVideoSuccess";
    static constexpr const char* kOnRewardVideoClose = "ADRewardVideoManager.onRewardVideoClose";
    static constexpr const char* kOnRewardVideoCloseComplete =
        "ADRewardVideoManager.onRewardVideoCloseComplete";
    static constexpr const char* kSetAppList = "APPListManager.setAppList";

    // The events of the runner's "host EVENT [ARG]" script command.
    static constexpr const char* kBannerLoaded = "banner-loaded";
    static constexpr const char* kBannerClosed = "banner-closed";
    static constexpr const char* kInterstitialReady = "interstitial-ready";
    static constexpr const char* kInterstitialClosed = "interstitial-closed";
    static constexpr const char* kVideoReady = "video-ready";
    static constexpr const char* kVideoComplete = "video-complete";
    static constexpr const char* kVideoClosed = "video-closed";
    static constexpr const char* kAppList = "applist";

    struct StoreOpening {
        std::string link;
        // "onDownApp" (direct download) rather than "onApp" (store page).
        bool download = false;
    };

    // Registers the host methods at once, so that the game finds them from its launch on.
    explicit SimulatedHost(SimulatedHostConfig config = {});
    // Unregisters the host's methods and takes its timers and any overlay off the scene.
    ~SimulatedHost();
    SimulatedHost(const SimulatedHost&) = delete;
    SimulatedHost& operator=(const SimulatedHost&) = delete;

    // Puts the clock node into the running scene; the advertisements' first readiness is counted
    // from here. False (with one log line) without a running scene.
    bool start();

    // A host callback by its script name; false, with one log line, for an unknown event.
    bool fireEvent(const std::string& name, const std::string& arg = "");

    const SimulatedHostConfig& config() const { return config_; }
    bool exitRequested() const { return exitRequested_; }
    // The callbacks made so far, oldest first, by the names above.
    const std::vector<std::string>& callbacks() const { return callbacks_; }
    const std::vector<StoreOpening>& storeOpenings() const { return storeOpenings_; }
    bool interstitialReady() const { return interstitialReady_; }
    bool videoReady() const { return videoReady_; }

private:
    enum class Ad { Interstitial, RewardVideo };

    // The clock node, put into the running scene when it is not there yet; nullptr without one.
    Node* clock();
    // Runs `action` once after `delay` seconds of frames, replacing a pending one of that key.
    void after(float delay, const char* key, std::function<void()> action);
    void cancel(const char* key);
    void registerMethods();
    void onShowBanner();
    // The player's banner as the host reports it: loaded and on screen, or closed.
    void reportBanner(bool loaded);
    void onShowAd(Ad ad);
    // Ends `ad`: its overlay leaves the screen, the next of its kind starts loading when one was
    // playing, and the game hears of the close (`complete`: a video watched to its end).
    void closeAd(Ad ad, bool complete);
    void setReady(Ad ad);
    void scheduleReady(Ad ad, float delay);
    // Reads the installed-app file and delivers its packages.
    void deliverInstalledApps();
    void deliverAppList(const std::string& list);
    void callBack(const char* name, const std::function<void()>& entry);
    std::string picturePath() const;

    SimulatedHostConfig config_;
    RefPtr<Node> clock_;
    WeakPtr<HostAdOverlay> interstitial_;
    WeakPtr<HostAdOverlay> rewardVideo_;
    bool interstitialReady_ = false;
    bool videoReady_ = false;
    bool exitRequested_ = false;
    std::vector<StoreOpening> storeOpenings_;
    std::vector<std::string> callbacks_;
};

}  // namespace nubo
