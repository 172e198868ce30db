/*
 * Runs the weaving step's shelf by checking each drag against the state of the BasketView it hangs
 * under. A press picks up wood or cloth depending on how far the weaving has come, each move tests
 * the finger against the matching place in the scene, and a hit lays the item at once, without
 * waiting for the release. A laid strip hands control to BasketView::addMuTou(); a laid cloth
 * shows the next button.
 */
#include "game/steps/BasketToolView.h"

#include <string>

#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboReaderManager.h"
#include "game/steps/BasketView.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {

void BasketToolView::onRun() {
    setDropType(TOOL_DROP_PULL_OUT);
    setIsVertical(false);
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER_BOTTOM,
                                                            SCALE_FULL_X);
    addChild(ui);
    setUINode(ui);
}

BasketView* BasketToolView::getBasketView() const {
    // Gives nullptr while the parent is not a BasketView, so callers test the result before using
    // it.
    return dynamic_cast<BasketView*>(getParent());
}

Node* BasketToolView::getWoodStrip() const {
    Node* tool = getToolNode();
    Node* page = tool ? tool->getChildByName(kPageName) : nullptr;
    return page ? page->getChildByName(kMuTouName) : nullptr;
}

bool BasketToolView::onToolDropBegan(Touch* touch) {
    BasketView* scene = getBasketView();
    Node* click = getClickNode();
    if (!scene || !click) {
        return false;
    }
    int part = scene->getBasketPart();
    // The part number runs from 1 to 5. From 1 to 4 only the strip can be picked up, at 5 only the
    // cloth. The strip stays available while a part is half traced, and dropping it again restarts
    // that part.
    bool wood = click->getName() == kMuTouName && part <= BasketView::kPartCount;
    bool cloth = click->getName() == kBuName && part >= BasketView::kAllWoven;
    if (!wood && !cloth) {
        return false;
    }
    if (wood) {
        NuboHeadManager::getInstance().removeMoveHead(MOVE_HEAD_REMOVE);
    }
    setDropNode(click);
    onDropBegin(touch, "", false, false);
    return true;
}

void BasketToolView::onToolDropMoved(Touch* touch) {
    BasketView* scene = getBasketView();
    Node* drop = getDropNode();
    Sprite* copy = getDropingView();
    // Laying an item hides the copy, so this visibility test keeps further moves of the same drag
    // from laying it a second time.
    if (scene && drop && copy && copy->isVisible()) {
        if (drop->getName() == kMuTouName) {
            onWoodMoved(scene, copy, touch->getLocation());
        } else if (drop->getName() == kBuName) {
            onClothMoved(scene, copy, touch->getLocation());
        }
    }
    onDropMove(touch);
}

void BasketToolView::onWoodMoved(BasketView* scene, Sprite* copy, Vec2 location) {
    Node* place = scene->getSceneNode(BasketView::kMuTouName);
    if (!place || !getIsClickNode(place, location)) {
        return;
    }
    scene->addMuTou();
    copy->setVisible(false);
    NuboEffectManager::getInstance().addDressUpPar(place);
}

void BasketToolView::onClothMoved(BasketView* scene, Sprite* copy, Vec2 location) {
    Node* place = scene->getSceneNode(BasketView::kBuName);
    // Full opacity marks the cloth as already laid; dragging it there again must not replay the
    // effects.
    if (!place || place->getOpacity() == BasketView::kOnOpacity ||
        !getIsClickNode(place, location)) {
        return;
    }
    place->setOpacity(BasketView::kOnOpacity);
    NuboEffectManager& effects = NuboEffectManager::getInstance();
    effects.PlayRotation(place);
    effects.playToSmallToBig(place);
    copy->setVisible(false);
    effects.addDressUpPar(place);
    NuboButtonLayer::getInstance()->onNextVisible(true);
}

void BasketToolView::onToolDropEnded(Touch* touch) {
    onDropEnd(touch);
}

ContentNeeds BasketToolView::contentNeeds() {
    std::string page = std::string(kToolName) + "/" + kPageName + "/";
    return {.owner = "BasketToolView",
            .layouts = {{.file = kLayoutFile,
                         .nodes = {{page + kMuTouName, LayoutNodeNeed::kAnyTag, true},
                                   {page + kBuName, LayoutNodeNeed::kAnyTag, true}}}}};
}

}  // namespace nubo
