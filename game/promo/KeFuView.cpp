/*
 * Shows a centred panel over a gray layer and removes it when its close button is pressed.
 * onTouchBegan records whether the button was hit; onTouchEnded acts on that record.
 */
#include "game/promo/KeFuView.h"

#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"

namespace nubo {

void KeFuView::onRun() {
    addGrayLayer();
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
}

bool KeFuView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    pressIfHit(NuboNodeFinder::getChild(getUINode(), kCloseName), touch);
    // Every touch is claimed, hit or miss, so onTouchEnded also runs after a miss and has to check
    // the click node.
    return true;
}

void KeFuView::onTouchEnded(Touch*, Event*) {
    if (getClickNode()) {
        // The panel must be a direct child of the main layer, as KeFuBtnView adds it. Removal may
        // destroy it, so nothing may use its members afterwards.
        NuboMainLayer::getInstance()->removeChild(this, true);
    }
}

ContentNeeds KeFuView::contentNeeds() {
    return {.owner = "KeFuView",
            .layouts = {{kLayoutFile, {{kCloseName, LayoutNodeNeed::kAnyTag, true}}}},
            .pictures = {kGrayLayerFile}};
}

}  // namespace nubo
