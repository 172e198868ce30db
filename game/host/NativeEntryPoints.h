#pragma once

#include <string>

// The entry points the host application calls back, one per native method of its callback
// classes. They must be called on the thread that runs the frame loop.
namespace nubo::native {

void ADBannerManager_onBannerSuccess();
void ADBannerManager_onBannerClose();
void ADInterstialManager_onInterstitialSuccess();
void ADInterstialManager_onInterstitialCloseComplete();
void ADRewardVideoManager_onRewardVideoSuccess();
void ADRewardVideoManager_onRewardVideoClose();
void ADRewardVideoManager_onRewardVideoCloseComplete();
void ADRewardVideoManager_noNetwork();
void ADRewardVideoManager_isNetwork();
void APPListManager_setAppList(const std::string& list);

}  // namespace nubo::native
