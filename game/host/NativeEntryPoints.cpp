/*
 * Forwards the host's callbacks to NuboSDKManager and keeps no state of its own. Both ways a
 * rewarded video can close end in one handler, told apart by its flag, while the two network
 * callbacks do nothing.
 */
#include "game/host/NativeEntryPoints.h"

#include "game/host/NuboSDKManager.h"

namespace nubo::native {

void ADBannerManager_onBannerSuccess() {
    NuboSDKManager::onBannerSuccess();
}

void ADBannerManager_onBannerClose() {
    NuboSDKManager::onBannerClose();
}

void ADInterstialManager_onInterstitialSuccess() {
    NuboSDKManager::onInterstitialSuccess();
}

void ADInterstialManager_onInterstitialCloseComplete() {
    NuboSDKManager::onInterstitialCloseComplete();
}

void ADRewardVideoManager_onRewardVideoSuccess() {
    NuboSDKManager::onRewardVideoSuccess();
}

void ADRewardVideoManager_onRewardVideoClose() {
    // False marks a video closed early, which unlocks nothing.
    NuboSDKManager::onRewardVideoClose(false);
}

void ADRewardVideoManager_onRewardVideoCloseComplete() {
    NuboSDKManager::onRewardVideoClose(true);
}

void ADRewardVideoManager_noNetwork() {}

void ADRewardVideoManager_isNetwork() {}

void APPListManager_setAppList(const std::string& list) {
    NuboSDKManager::setAppList(list);
}

}  // namespace nubo::native
