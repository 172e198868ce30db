/*
 * Shows a single button in the bottom right corner and passes a press on it to the host: the
 * touch-down records the button as the click node, and the lift reads it back.
 */
#include "game/promo/RateUsView.h"

#include "engine/scene/Sprite.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

void RateUsView::onRun() {
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_RIGHT_BOTTOM, SCALE_FULL_X);
    setUINode(layout);
    addChild(layout);
    // The cast gives null when the node is absent or is no Sprite; the layout then keeps the
    // picture it came with.
    if (auto* button = dynamic_cast<Sprite*>(NuboNodeFinder::getChild(layout, kButtonName))) {
        button->setTexture(kButtonPicture);
    }
}

bool RateUsView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    return pressIfHit(NuboNodeFinder::getChild(getUINode(), kButtonName), touch);
}

// Where the finger lifts is not tested; a press that began on the button counts.
void RateUsView::onTouchEnded(Touch*, Event*) {
    Node* pressed = getClickNode();
    if (pressed && pressed->getName() == kButtonName) {
        NuboSDKManager::onCommon();
    }
}

ContentNeeds RateUsView::contentNeeds() {
    return {.owner = "RateUsView",
            .layouts = {{kLayoutFile, {{kButtonName, LayoutNodeNeed::kAnyTag, true}}}},
            .pictures = {kButtonPicture}};
}

}  // namespace nubo
