/*
 * Keeps the pop-up layer at window size and brings the banner back after a full-screen pop-up only
 * if it was visible before.
 */
#include "game/frame/NuboUiLayer.h"

#include "engine/scene/Director.h"
#include "game/frame/LayerSingleton.h"
#include "game/frame/NuboData.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

NuboUiLayer* NuboUiLayer::getInstance() {
    return layerSingleton<NuboUiLayer>();
}

bool NuboUiLayer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return NuboBaseView::init();
}

void NuboUiLayer::addHideBannerUI(Node* node) {
    addChild(node);
    // Read before hideBanner, so that the flag holds the state from before the pop-up opened.
    bannerWasVisible_ = NuboData::getInstance().getBannerVisible();
    if (bannerWasVisible_) {
        NuboSDKManager::hideBanner();
    }
}

void NuboUiLayer::removeHideBannerUI(Node* node) {
    removeChild(node, true);
    if (bannerWasVisible_) {
        NuboSDKManager::showBanner();
    }
}

}  // namespace nubo
