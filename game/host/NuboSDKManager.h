#pragma once

#include <string>

namespace nubo {

// The game's side of the host application: host methods called by name and signature, and the
// handlers behind the host's callbacks. The advertisement state lives in NuboData.
class NuboSDKManager {
public:
    // The host's bridge class, in the host's notation.
    static constexpr const char* kBridgeClass = "org/nubo/host/NuboBridge";
    static constexpr const char* kVoidSignature = "()V";
    static constexpr const char* kStringResultSignature = "()Ljava/lang/String;";
    static constexpr const char* kStringArgumentSignature = "(Ljava/lang/String;)V";
    static constexpr const char* kBannerBgName = "banner_bg";
    static constexpr const char* kAdsLabelName = "__ads";
    // Added to the host's banner height, and the whole height when the host does not answer.
    static constexpr int kBannerMargin = 15;
    static constexpr float kBannerCloseWait = 60.0f;

    static void showBanner();
    static void hideBanner();
    static void changeBanner();
    static int getBannerHeight();

    static void onBannerSuccess();
    static void onBannerClose();
    static void onInterstitialSuccess();
    static void onInterstitialCloseComplete();
    static void onRewardVideoSuccess();
    static void onRewardVideoClose(bool complete);
    static void setAppList(const std::string& list);

    static void showInterstial();
    static void showRewardVideo();
    static bool isRewardVideoLoader();
    static void showSplash();
    static void onAllInit();
    static void showCommon();
    static void onCommon();
    static void onExit();
    static void onApp(const std::string& link, bool download);
    // Opens the privacy-policy box over everything, layers included.
    static void onYinSiZhengCe();

    // Parses the host's banner height the way C's atoi does: leading digits after optional
    // white space and sign; none gives 0.
    static int parseLeadingInteger(const std::string& text);

private:
    static void callHost(const char* method);
    static void setBannerSprites(bool visible);
    static void setMainLayerLift(float y);
};

}  // namespace nubo
