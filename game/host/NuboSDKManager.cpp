/*
 * Sends the game's requests to the host by method name and turns the host's callbacks into flags
 * in NuboData and changes to the running scene. For interstitials and rewarded videos, a success
 * callback raises a ready flag and showing one lowers it again, so each needs a new success before
 * the next. For the banner, the request and the load can come in either order, and whichever comes
 * second shows its sprites and lifts the main layer. Once the banner is closed, showBanner does
 * nothing while the close flag stands.
 */
#include "game/host/NuboSDKManager.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/host/NuboLockManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/YinSiZhengCeKuangView.h"

namespace nubo {
void NuboSDKManager::callHost(const char* method) {
    // The answer is dropped, so a host that lacks the method causes no error here.
    HostCalls::getInstance().call(kBridgeClass, method, kVoidSignature);
}

void NuboSDKManager::setBannerSprites(bool visible) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    for (const char* name : {kBannerBgName, kAdsLabelName}) {
        // Only the scene's direct children are searched, and a scene without these nodes is left
        // as it is.
        if (Node* node = scene->getChildByName(name)) {
            node->setVisible(visible);
        }
    }
}

void NuboSDKManager::setMainLayerLift(float y) {
    // An absolute position, not a step: repeated lifts do not add up, and 0 puts the layer back.
    NuboMainLayer::getInstance()->setPositionY(y);
}

void NuboSDKManager::showBanner() {
    // Relies on the order of the scene constants: everything up to and including CS_MAP goes
    // without a banner.
    if (NuboScreenManager::getInstance().CurrentScene <= CS_MAP) {
        return;
    }
    NuboData& data = NuboData::getInstance();
    if (data.getBannerClose()) {
        return;
    }
    if (data.getBannerSuccess()) {
        changeBanner();
    }
    // Set before the host is called, so that a success callback arriving from then on finds the
    // request and lifts the layer.
    data.setBannerVisible(true);
    callHost("showBanner");
}

void NuboSDKManager::changeBanner() {
    setBannerSprites(true);
    setMainLayerLift(static_cast<float>(getBannerHeight()));
}

// Leaves the success flag alone, so the next showBanner can lift the layer at once.
void NuboSDKManager::hideBanner() {
    setBannerSprites(false);
    NuboData::getInstance().setBannerVisible(false);
    setMainLayerLift(0);
    callHost("hideBanner");
}

int NuboSDKManager::parseLeadingInteger(const std::string& text) {
    std::size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for negative values, which a plain char
    // may hold.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    // Takes one sign at most, so "-12px" gives -12 but "+-5" gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Wider than int, so that INT_MAX * 10 + 9 still fits before the clamp brings it back.
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Clamp instead of overflowing on an absurd answer.
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

int NuboSDKManager::getBannerHeight() {
    HostCallResult answer =
        HostCalls::getInstance().call(kBridgeClass, "getBannerHeight", kStringResultSignature);
    if (!answer.found) {
        return kBannerMargin;
    }
    // A banner cannot be taller than the window, and a negative answer would lower the scene
    // below the screen's edge instead of lifting it.
    const int windowHeight = static_cast<int>(Director::getInstance().getWinSize().height);
    // With a window height of 1024, "100" gives 115, "-20" gives 15 and "5000" gives 1039, as the
    // margin is added after the clamp.
    return std::clamp(parseLeadingInteger(answer.value), 0, windowHeight) + kBannerMargin;
}

void NuboSDKManager::onBannerSuccess() {
    NuboData& data = NuboData::getInstance();
    data.setBannerSuccess(true);
    // A banner that loads before it is asked for only raises the flag; showBanner does the lifting
    // later.
    if (data.getBannerVisible()) {
        changeBanner();
    }
}

void NuboSDKManager::onBannerClose() {
    setBannerSprites(false);
    NuboData& data = NuboData::getInstance();
    data.setBannerVisible(false);
    data.setBannerSuccess(false);
    data.setBannerClose(true);
    data.setBannerCloseTime(false);
    setMainLayerLift(0);
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        // The 60 second wait is an action of the scene running at the close, so it is bound to
        // that scene.
        scene->runAction(Sequence::create(DelayTime::create(kBannerCloseWait), CallFunc::create([] {
                                              NuboData::getInstance().setBannerCloseTime(true);
                                          })));
    }
}

void NuboSDKManager::onInterstitialSuccess() {
    NuboData::getInstance().setInterstitialSuccess(true);
}

void NuboSDKManager::onInterstitialCloseComplete() {
    NuboSoundManager::getInstance().onPlayBgSoundAD();
    // An interstitial has no early close, so each one counts as complete.
    NuboLockManager::getInstance().onRewardVideoClose(true);
}

void NuboSDKManager::onRewardVideoSuccess() {
    NuboData::getInstance().setRewardVideoSuccess(true);
}

void NuboSDKManager::onRewardVideoClose(bool complete) {
    // Undoes the onStopBgSoundAD of showRewardVideo, and so runs for both outcomes.
    NuboSoundManager::getInstance().onPlayBgSoundAD();
    NuboLockManager::getInstance().onRewardVideoClose(complete);
}

void NuboSDKManager::setAppList(const std::string& list) {
    NuboData::getInstance().setAppList(NuboData::getStringVector(list, ","));
}

void NuboSDKManager::showInterstial() {
    // Lowered before the call, so that a success reported during or after it is not overwritten.
    NuboData::getInstance().setInterstitialSuccess(false);
    callHost("showInterstitial");
}

void NuboSDKManager::showRewardVideo() {
    NuboSoundManager::getInstance().onStopBgSoundAD();
    NuboData::getInstance().setRewardVideoSuccess(false);
    callHost("showRewardVideo");
}

bool NuboSDKManager::isRewardVideoLoader() {
    return NuboData::getInstance().getRewardVideoSuccess();
}

void NuboSDKManager::showSplash() {
    callHost("showSplash");
}

void NuboSDKManager::onAllInit() {
    callHost("onAllInit");
}

void NuboSDKManager::showCommon() {
    callHost("showCommon");
}

void NuboSDKManager::onCommon() {
    callHost("onCommon");
}

void NuboSDKManager::onExit() {
    callHost("onExit");
}

void NuboSDKManager::onApp(const std::string& link, bool download) {
    bool direct = AppManager::getInstance()->getIsDirectDownload();
    Log::print("onApp download: %d direct: %d", download ? 1 : 0, direct ? 1 : 0);
    // A direct download needs both the caller's wish and AppManager's setting; with only one of
    // them the host gets the same link through onApp.
    const char* method = download && direct ? "onDownApp" : "onApp";
    HostCalls::getInstance().call(kBridgeClass, method, kStringArgumentSignature, {link});
}

void NuboSDKManager::onYinSiZhengCe() {
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        scene->addChild(YinSiZhengCeKuangView::create());
    }
}

}  // namespace nubo
