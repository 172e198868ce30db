#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubo {

// How the simulated host behaves: what it answers and how long its advertisements take. Every
// field has a default that suits an ordinary run; a small key=value file overrides any of them.
struct SimulatedHostConfig {
    // The keys of the configuration file, one per field.
    static constexpr const char* kBannerHeightKey = "banner_height";
    static constexpr const char* kBannerLoadDelayKey = "banner_load_delay";
    static constexpr const char* kPicturePathKey = "sd_pictures";
    static constexpr const char* kInterstitialSecondsKey = "interstitial_seconds";
    static constexpr const char* kVideoSecondsKey = "video_seconds";
    static constexpr const char* kVideoClosedEarlyKey = "video_closed_early";
    static constexpr const char* kAdsReadyDelayKey = "ads_ready_delay";
    static constexpr const char* kAdsReloadDelayKey = "ads_reload_delay";
    static constexpr const char* kInstalledAppsKey = "installed_apps";

    // The installed-app list of the sample content, one package a line.
    static constexpr const char* kDefaultInstalledApps = "server/installed_apps.txt";

    // The answer to "getBannerHeight", as the host writes it.
    std::string bannerHeight = "50";
    // Seconds from "showBanner" until the host reports its banner loaded.
    float bannerLoadDelay = 0.5f;
    // The answer to "getSDPictures". Unset means a picture file in the writable folder; set to
    // the empty string, the host asks the game to write no picture at all.
    std::optional<std::string> picturePath;
    // How long an interstitial and a rewarded video stay on screen.
    float interstitialSeconds = 2.0f;
    float videoSeconds = 3.0f;
    // Whether the player closes every rewarded video before its end.
    bool videoClosedEarly = false;
    // Seconds from start-up until both advertisements are ready, and from the end of one
    // advertisement until the next of its kind is.
    float adsReadyDelay = 1.0f;
    float adsReloadDelay = 5.0f;
    // The file, found through the search paths, that lists the installed apps.
    std::string installedApps = kDefaultInstalledApps;

    // Applies "key=value" lines; blank lines and lines starting with '#' are skipped. A line
    // that cannot be used logs one line and changes nothing. False when the file cannot be read.
    bool loadFile(const std::string& path);
    // Applies one line; false (with one log line) when it is not a known key with a fitting
    // value.
    bool applyLine(const std::string& line);

    // The text without the white space around it; the host's files are read line by line.
    static std::string_view trimmed(std::string_view text);
};

}  // namespace nubo
