/*
 * Lets the player drag a petal from a paged shelf into the basket. onToolDropBegan accepts the
 * touch and records the petal as the drop node, onToolDropMoved stores and shows it as soon as the
 * finger is over the basket, and onToolDropEnded only closes the drag. The petal's node tag
 * carries its number from the layout to NuboData. The scene is found through the parent, so petals
 * land only while the shelf is a direct child of a BasketDressUpView.
 */
#include "game/dressup/BasketDressUpTool1View.h"

#include <string>

#include "game/dressup/BasketDressUpView.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboReaderManager.h"
#include "game/host/NuboLockManager.h"

namespace nubo {

void BasketDressUpTool1View::onRun() {
    setDropType(TOOL_DROP_PULL_OUT);
    setIsVertical(false);
    setCurrentPage(1);
    setLastPage(1);
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER_BOTTOM,
                                                            SCALE_FULL_X);
    addChild(ui);
    setUINode(ui);
    setMaxPage(kPageCount);
    addPetalLocks();
}

// Goes exactly two levels down: the tool node's children are the pages, and their children are the
// petals. onRun calls it after the layout is in place; without a tool node no locks are added.
void BasketDressUpTool1View::addPetalLocks() {
    Node* pages = getToolNode();
    if (!pages) {
        return;
    }
    NuboLockManager& locks = NuboLockManager::getInstance();
    for (Node* page : pages->getChildren()) {
        for (Node* tool : page->getChildren()) {
            locks.addNodeLock(tool);
        }
    }
}

BasketDressUpView* BasketDressUpTool1View::getScene() const {
    return dynamic_cast<BasketDressUpView*>(getParent());
}

bool BasketDressUpTool1View::isDraggingPetal() const {
    Node* drop = getDropNode();
    return drop && drop->getName() == kPetalName;
}

bool BasketDressUpTool1View::onToolDropBegan(Touch* touch) {
    // Any node but a petal is refused before the drop node changes, so isDraggingPetal keeps its
    // earlier answer.
    Node* click = getClickNode();
    if (!click || click->getName() != kPetalName) {
        return false;
    }
    onInitPage(true);
    setDropNode(click);
    onDropBegin(touch, "", false, false);
    return true;
}

void BasketDressUpTool1View::onToolDropMoved(Touch* touch) {
    Sprite* copy = getDropingView();
    BasketDressUpView* scene = getScene();
    // Hiding the copy below makes this test fail on later moves while it stays hidden, so the
    // petal is not applied again on every move over the basket.
    if (isDraggingPetal() && copy && copy->isVisible() && scene &&
        getIsClickNode(scene->getBasket(), touch->getLocation())) {
        // Stored first because addHuaBan is not told the number.
        NuboData::getInstance().setDressBasketHuaBan(getDropNode()->getTag());
        scene->addHuaBan(true);
        copy->setVisible(false);
    }
    onDropMove(touch);
}

void BasketDressUpTool1View::onToolDropEnded(Touch* touch) {
    if (isDraggingPetal()) {
        onDropEnd(touch);
    }
}

ContentNeeds BasketDressUpTool1View::contentNeeds() {
    LayoutNeed layout{.file = kLayoutFile, .nodes = {{kBgName}}};
    for (int page = 1; page <= kPageCount; ++page) {
        std::string path = std::string(kToolName) + "/" + kToolName + std::to_string(page) + "/";
        for (int i = 1; i <= kPetalsPerPage; ++i) {
            // Tags run on across pages: page 1 has 1 to 4, and the third petal of page 2 has (2 -
            // 1) * 4 + 3 = 7.
            int tag = (page - 1) * kPetalsPerPage + i;
            layout.nodes.push_back({path + kPetalName, tag, true});
        }
    }
    return {.owner = "BasketDressUpTool1View", .layouts = {layout}};
}

}  // namespace nubo
