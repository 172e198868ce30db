/*
 * Serves as the common body of the policy entry buttons: a subclass supplies layout, alignment and
 * scale through the constructor, and everything else happens here. onRun() loads the layout and
 * picks the visible variants, and a press that starts and ends on the same variant opens the
 * policy.
 */
#include "game/promo/YinSiZhengCeEntryView.h"

#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

void YinSiZhengCeEntryView::onRun() {
    Node* layout = NuboReaderManager::getNodeFromStudio680_1024(layoutFile_, align_, scale_);
    setUINode(layout);
    addChild(layout);
    addAction();
}

Node* YinSiZhengCeEntryView::getButtons() const {
    return NuboNodeFinder::getChild(getUINode(), kButtonsName);
}

void YinSiZhengCeEntryView::addAction() {
    Node* buttons = getButtons();
    if (!buttons) {
        return;
    }
    for (Node* variant : buttons->getChildren()) {
        variant->setVisible(variant->getTag() == kShownTag);
    }
}

// The first variant hit, in child order, becomes the click node. A miss returns false, so the
// touch is not claimed and can go on to others.
bool YinSiZhengCeEntryView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* buttons = getButtons();
    if (!buttons) {
        return false;
    }
    for (Node* variant : buttons->getChildren()) {
        if (pressIfHit(variant, touch)) {
            return true;
        }
    }
    return false;
}

void YinSiZhengCeEntryView::onTouchEnded(Touch* touch, Event*) {
    Node* pressed = getClickNode();
    // The lift must still be on the pressed variant, so sliding off it cancels the press.
    if (!pressed || !getIsClickNode(pressed, touch->getLocation())) {
        return;
    }
    NuboSoundManager::getInstance().onPlayEffect(kOpenSound);
    NuboSDKManager::onYinSiZhengCe();
}

// Variants are chosen by tag, not by name, so their parent is the one node the layout has to name.
ContentNeeds YinSiZhengCeEntryView::entryNeeds(const char* owner, const char* layoutFile) {
    return {.owner = owner, .layouts = {{layoutFile, {{kButtonsName}}}}, .sounds = {kOpenSound}};
}

}  // namespace nubo
