/*
 * Carries out scene switches and works out the ratios that fit a design size to the window. A
 * switch stores its target in CurrentScene and clears the old scene; loadingCallBack then looks up
 * the target's row, makes its host calls, runs its enter hook and puts the new view into the main
 * layer. An instant switch does this within one call, while a covered one spreads the steps over
 * actions run by the loading cover. The build step reads CurrentScene only when its turn comes, so
 * it builds whatever scene is stored at that moment.
 */
#include "game/frame/NuboScreenManager.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/LoadingView.h"
#include "game/frame/NuboBgLayer.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboSoundManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {

NuboScreenManager& NuboScreenManager::getInstance() {
    static NuboScreenManager* manager = new NuboScreenManager();
    return *manager;
}

void NuboScreenManager::changeScene(CURRENTSCENE scene, bool withLoading) {
    if (withLoading) {
        // CurrentScene still names the scene being left. Storing the new one first would run the
        // wrong scene's leave hook.
        leaveCurrentScene();
    }
    // A pending new trophy takes the place of any switch but to the trophy room: its pop-up is
    // already up and switches to the trophy room itself.
    if (scene != CS_TROPHY && TrophyManager::getInstance().getIsNewOpenTrophy()) {
        return;
    }
    CurrentScene = scene;
    NuboButtonLayer::getInstance()->onNextVisible(false);
    NuboSDKManager::hideBanner();
    clearForSwitch();
    // An instant switch empties only the main and background layers. Pop-ups in the UI layer,
    // running sound effects and the hint heads are left as they are, unlike behind the cover.
    if (!withLoading) {
        NuboMainLayer::getInstance()->removeAllChildren();
        NuboBgLayer::getInstance()->removeAllChildren();
        loadingCallBack();
        return;
    }
    runLoadingSequence();
}

// Has to run before the cover is added, because it empties the layer the cover goes into. It also
// takes away a cover still up from an earlier switch. The star flag goes off here and comes back
// on only if the new scene's row asks for it in doSceneExtras.
void NuboScreenManager::clearForSwitch() {
    NuboEffectLayer* effects = NuboEffectLayer::getInstance();
    effects->setIsScreenStar(false);
    effects->removeAllChildren();
}

// Counted from the start of the sequence, the layers are emptied at about 0.3 seconds, caches
// purged at 0.6, the new view built at 0.9 and the cover told to clear at 1.1. The purge stands
// between the other two for a reason: before the emptying, the old views would still be using
// their pictures, and after the build it could drop what was just loaded.
void NuboScreenManager::runLoadingSequence() {
    LoadingView* cover = LoadingView::create();
    NuboEffectLayer::getInstance()->addChild(cover, kLoadingViewZOrder);
    auto clearLayers = [] {
        NuboMainLayer::getInstance()->removeAllChildren();
        NuboBgLayer::getInstance()->removeAllChildren();
        NuboUiLayer::getInstance()->removeAllChildren();
        NuboSoundManager::getInstance().onStopAllEffect();
        NuboHeadManager& hints = NuboHeadManager::getInstance();
        hints.removeClickHead();
        hints.removeMoveHead(MOVE_HEAD_REMOVE);
    };
    // The cover runs the action that holds this callback, so a strong reference would make the two
    // keep each other alive. The weak one reads as null if the cover is gone before the last step.
    WeakPtr<LoadingView> weakCover(cover);
    cover->runAction(Sequence::create(
        DelayTime::create(kLoadingStepDelay), CallFunc::create(clearLayers),
        DelayTime::create(kLoadingStepDelay),
        CallFunc::create([] { Director::getInstance().purgeCachedData(); }),
        DelayTime::create(kLoadingStepDelay), CallFunc::create([this] { loadingCallBack(); }),
        DelayTime::create(kLoadingClearDelay), CallFunc::create([weakCover] {
            if (LoadingView* view = weakCover.get()) {
                view->onClear();
            }
        })));
}

void NuboScreenManager::loadingCallBack() {
    NuboButtonLayer::getInstance()->changeScene();
    NuboData& data = NuboData::getInstance();
    // Done before doSceneExtras, so that a banner shown there comes after the closed mark has been
    // reset.
    if (data.getBannerCloseTime()) {
        data.setBannerClose(false);
    }
    const NuboSceneRow* row = NuboSceneTable::getInstance().getRow(CurrentScene);
    // The old views are already gone by now, so a value without a row leaves the main layer empty
    // and makes no host calls.
    if (!row) {
        return;
    }
    doSceneExtras(*row);
    // createSceneView gives nullptr for a scene without a factory, so addUINode has to accept
    // that.
    NuboMainLayer::getInstance()->addUINode(createSceneView(*row));
}

// On the first switch after launch this looks up CS_NONE, whose row starts without a leave hook,
// so nothing runs.
void NuboScreenManager::leaveCurrentScene() {
    const NuboSceneRow* row = NuboSceneTable::getInstance().getRow(CurrentScene);
    if (row && row->onLeave) {
        row->onLeave();
    }
}

void NuboScreenManager::doSceneExtras(const NuboSceneRow& row) {
    if (row.allInit) {
        NuboSDKManager::onAllInit();
    }
    if (row.banner) {
        NuboSDKManager::showBanner();
    }
    if (row.interstitial) {
        NuboSDKManager::showInterstial();
    }
    if (row.splash) {
        NuboSDKManager::showSplash();
    }
    if (row.screenStars) {
        NuboEffectLayer::getInstance()->setIsScreenStar(true);
    }
    if (row.onEnter) {
        row.onEnter();
    }
}

Node* NuboScreenManager::createSceneView(const NuboSceneRow& row) {
    if (!row.createView) {
        Log::print(kNoViewLog, row.name);
        return nullptr;
    }
    if (row.contentNeeds) {
        preloadPictures(row.contentNeeds());
    }
    return row.createView();
}

void NuboScreenManager::preloadPictures(const ContentNeeds& needs) {
    // A copy, because the needs are const and the layouts' pictures are appended to it. Repeats
    // are not filtered out: a picture used by two layouts is passed to preload twice.
    std::vector<std::string> pictures = needs.pictures;
    for (const LayoutNeed& layout : needs.layouts) {
        std::vector<std::string> shown = LayoutReader::pictures(layout.file);
        pictures.insert(pictures.end(), shown.begin(), shown.end());
    }
    TextureCache::getInstance().preload(pictures);
}

// The larger ratio covers the window and the smaller one, in getScreenSmallScale, fits inside it.
// For 680 x 1024 in a 1020 x 2048 window the ratios are 1.5 and 2: scale 2 makes the width 1360,
// 340 too wide, while 1.5 makes the height 1536 and leaves 512 free. The sizes must be above zero,
// as they are divisors.
float NuboScreenManager::getScreenBigScale(float w, float h) const {
    Size window = Director::getInstance().getWinSize();
    return std::max(window.width / w, window.height / h);
}

float NuboScreenManager::getScreenSmallScale(float w, float h) const {
    Size window = Director::getInstance().getWinSize();
    return std::min(window.width / w, window.height / h);
}

float NuboScreenManager::getScreenFullScaleX(float w) const {
    return Director::getInstance().getWinSize().width / w;
}

float NuboScreenManager::getScreenFullScaleY(float h) const {
    return Director::getInstance().getWinSize().height / h;
}

// Multiplies the node's own scale with that of every ancestor: 0.5 under a parent at 1.5 gives
// 0.75. Without a node the result is 1.
float NuboScreenManager::getScreenNodeScaleX(Node* node) const {
    float scale = 1;
    for (Node* n = node; n; n = n->getParent()) {
        scale *= n->getScaleX();
    }
    return scale;
}

float NuboScreenManager::getScreenNodeScaleY(Node* node) const {
    float scale = 1;
    for (Node* n = node; n; n = n->getParent()) {
        scale *= n->getScaleY();
    }
    return scale;
}

bool NuboScreenManager::getScreenNodeVisible(Node* node) const {
    if (!node) {
        return false;
    }
    // A node without a parent has no ancestor to fail the test and gives true, so true alone does
    // not prove that the node is on screen.
    for (Node* n = node->getParent(); n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace nubo
