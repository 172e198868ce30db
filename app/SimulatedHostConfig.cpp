/*
 * Turns key=value text into the settings of the simulated host. loadFile passes each line that is
 * neither blank nor a comment to applyLine, which splits it, picks the field by its key and logs a
 * line it cannot use. A rejected line leaves its field as it was and does not stop the load, and a
 * later line for the same key replaces an earlier one.
 */
#include "app/SimulatedHostConfig.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"

namespace nubo {
namespace {

// A duration in seconds: a plain decimal number, finite and not negative.
bool parseSeconds(std::string_view text, float& seconds) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "2s" parses as 2 but stops at the 's'.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0) {
        return false;
    }
    seconds = value;
    return true;
}

bool parseFlag(std::string_view text, bool& flag) {
    if (text == "true" || text == "1") {
        flag = true;
        return true;
    }
    if (text == "false" || text == "0") {
        flag = false;
        return true;
    }
    return false;
}

}  // namespace

std::string_view SimulatedHostConfig::trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " a b " first is 1 and the last kept index is 3, so 3 characters remain. The result
    // views the caller's text and must not outlive it.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool SimulatedHostConfig::applyLine(const std::string& line) {
    std::string_view text = trimmed(line);
    // Only the first '=' splits, so a value may itself contain one.
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        Log::print("simulated host config: line without '=' ignored: %s", line.c_str());
        return false;
    }
    std::string_view key = trimmed(text.substr(0, equals));
    std::string_view value = trimmed(text.substr(equals + 1));
    bool used = false;
    if (key == kBannerHeightKey) {
        bannerHeight = value;
        used = true;
    } else if (key == kPicturePathKey) {
        // An empty value is stored as a set, empty string, which differs from leaving the key out.
        picturePath = std::string(value);
        used = true;
    } else if (key == kInstalledAppsKey) {
        // An empty path is refused, so the previous one stays.
        used = !value.empty();
        if (used) {
            installedApps = value;
        }
    } else if (key == kVideoClosedEarlyKey) {
        used = parseFlag(value, videoClosedEarly);
    } else {
        const std::pair<const char*, float*> durations[] = {
            {kBannerLoadDelayKey, &bannerLoadDelay},
            {kInterstitialSecondsKey, &interstitialSeconds},
            {kVideoSecondsKey, &videoSeconds},
            {kAdsReadyDelayKey, &adsReadyDelay},
            {kAdsReloadDelayKey, &adsReloadDelay},
        };
        for (const auto& [name, field] : durations) {
            if (key == name) {
                used = parseSeconds(value, *field);
            }
        }
    }
    if (!used) {
        Log::print("simulated host config: unknown key or bad value ignored: %s", line.c_str());
    }
    return used;
}

bool SimulatedHostConfig::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::print("simulated host config: cannot read %s", path.c_str());
        MissingLookups::report(MissingLookups::Kind::File, path);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::string_view text = trimmed(line);
        // Only a leading '#' makes a comment: "video_seconds=3 # x" is rejected, since its value
        // is "3 # x".
        if (!text.empty() && text.front() != '#') {
            applyLine(line);
        }
    }
    return true;
}

}  // namespace nubo
