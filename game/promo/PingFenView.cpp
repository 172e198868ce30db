/*
 * Puts up the rating prompt and turns a tap into an answer. onRun builds the layout and registers
 * it as the UI node, in which onTouchBegan looks for the buttons. The pressed button is carried to
 * onTouchEnded as the click node, where it decides whether acceptance is stored before the view is
 * removed.
 */
#include "game/promo/PingFenView.h"

#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

void PingFenView::onRun() {
    addGrayLayer();
    // The prompt is authored round its own origin and placed by hand, not by an alignment rule.
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_NONE, SCALE_NONE);
    layout->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    setUINode(layout);
    addChild(layout);
    Size window = Director::getInstance().getWinSize();
    // The window centre is a world point, but a child's position is read in this view's space. A
    // 680 by 1024 window gives (340, 512) before the conversion.
    layout->setPosition(convertToNodeSpace({window.width / 2, window.height / 2}));
}

bool PingFenView::onTouchBegan(Touch* touch, Event*) {
    // Cleared first, so a touch that hits no button leaves nothing for onTouchEnded to act on.
    setClickNode(nullptr);
    // A prompt already shrinking away has been answered; a second tap must not answer again.
    if (getIsClose()) {
        return true;
    }
    Node* bg = NuboNodeFinder::getChild(getUINode(), kBgName);
    for (const char* name : {kAcceptName, kCancelName, kCloseName}) {
        if (pressIfHit(NuboNodeFinder::getChild(bg, name), touch)) {
            break;
        }
    }
    return true;
}

void PingFenView::onTouchEnded(Touch*, Event*) {
    Node* pressed = getClickNode();
    if (!pressed) {
        return;
    }
    // Only acceptance is stored, under the key PingFenManager reads before showing a prompt; after
    // the other buttons it may ask again.
    if (pressed->getName() == kAcceptName) {
        NuboSDKManager::onCommon();
        SettingsStore::getInstance().setBoolForKey(NuboLocalManager::kHasPingFenKey, true);
    }
    NuboUiLayer::getInstance()->removeSUINode(this, ADD_UI_POP, nullptr);
}

ContentNeeds PingFenView::contentNeeds() {
    // The buttons are children of the background node, so their paths start with its name, as in
    // "bg/queren".
    const std::string bg = std::string(kBgName) + "/";
    return {.owner = "PingFenView",
            .layouts = {{kLayoutFile,
                         {{kBgName},
                          {bg + kAcceptName, LayoutNodeNeed::kAnyTag, true},
                          {bg + kCancelName, LayoutNodeNeed::kAnyTag, true},
                          {bg + kCloseName, LayoutNodeNeed::kAnyTag, true}}}},
            .pictures = {kGrayLayerFile}};
}

}  // namespace nubo
