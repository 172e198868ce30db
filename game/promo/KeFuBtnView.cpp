/*
 * Places a small button at the top left and opens a KeFuView in the main layer when it is pressed.
 * onTouchBegan settles whether the button was hit, and onTouchEnded acts on the click node left
 * from that, wherever the finger is lifted.
 */
#include "game/promo/KeFuBtnView.h"

#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/promo/KeFuView.h"

namespace nubo {

void KeFuBtnView::onRun() {
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_LEFT_TOP, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    if (Node* button = NuboNodeFinder::getChild(layout, kButtonName)) {
        button->setScale(kButtonScale);
    }
}

bool KeFuBtnView::onTouchBegan(Touch* touch, Event*) {
    // Cleared first so that a miss cannot leave the button of an earlier touch selected.
    setClickNode(nullptr);
    return pressIfHit(NuboNodeFinder::getChild(getUINode(), kButtonName), touch);
}

void KeFuBtnView::onTouchEnded(Touch*, Event*) {
    if (getClickNode()) {
        NuboMainLayer::getInstance()->addChild(KeFuView::create());
    }
}

ContentNeeds KeFuBtnView::contentNeeds() {
    return {.owner = "KeFuBtnView",
            .layouts = {{kLayoutFile, {{kButtonName, LayoutNodeNeed::kAnyTag, true}}}}};
}

}  // namespace nubo
