/*
 * Drives the basket weaving step as a player would, so that tests can say what happens rather than
 * where to touch. The constructor enters the scene and runs one frame, after which nodes are found
 * by name and tag and turned into world points. Press, move and release calls at those points then
 * carry strips, cloth and finger traces. Node lookups start from the view that the main layer
 * currently shows, so the scene must have been entered first.
 */
#include "tests/game/steps/BasketStage.h"

#include <string>

#include "engine/base/MissingLookups.h"
#include "engine/platform/FileUtils.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/StepsViews.h"

namespace nubo::test {
namespace {

constexpr int kMovesBetweenTargets = 8;

}  // namespace

BasketStage::BasketStage(int bannerHeight) {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    registerStepsViews();
    if (bannerHeight > 0) {
        // The banner has to be up before the scene change, because the views are lifted as the
        // step is entered.
        raiseBanner(bannerHeight);
    }
    // Emptied here so that a later check covers just the lookups made from this scene change on.
    MissingLookups::clear();
    NuboScreenManager::getInstance().changeScene(CS_BASKET, false);
    step();
}

BasketView* BasketStage::view() const {
    return dynamic_cast<BasketView*>(NuboMainLayer::getInstance()->getUINode());
}

// Targets, segments and stakes of a part are siblings, so both name and tag must match; null when
// none does.
Node* BasketStage::hint(int part, const char* name, int tag) const {
    Node* group = scene(BasketStage::part(part).hintName);
    for (Node* child : group->getChildren()) {
        if (child->getName() == name && child->getTag() == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* BasketStage::shelfTool(const char* name) const {
    Node* tool = view()->getToolView()->getUINode()->getChildByName(BasketToolView::kToolName);
    return tool->getChildByName(BasketToolView::kPageName)->getChildByName(name);
}

Vec2 BasketStage::worldOf(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

float BasketStage::smallScale() const {
    return NuboScreenManager::getInstance().getScreenSmallScale680_1024();
}

void BasketStage::pickUp(Node* tool) {
    const Vec2 at = worldOf(tool);
    press(at);
    move(at + Vec2{0, 40 * smallScale()});
    move(at + Vec2{0, 80 * smallScale()});
}

void BasketStage::dropTool(Node* tool, Node* to) {
    pickUp(tool);
    const Vec2 target = worldOf(to);
    move(target);
    move(target);
    release(target);
    advance(0.4f);
}

void BasketStage::trace(const std::vector<int>& tags) {
    // Read once, because reaching the last target moves the view on to the next part while this
    // touch is still down.
    const int part = view()->getBasketPart();
    Vec2 from = worldOf(hint(part, BasketView::kTargetName, *tags.begin()));
    press(from);
    move(from);
    for (auto it = tags.begin() + 1; it != tags.end(); ++it) {
        Vec2 to = worldOf(hint(part, BasketView::kTargetName, *it));
        // The eighth move lands exactly on the target: a gap of 80 points is crossed in steps of
        // 10.
        for (int i = 1; i <= kMovesBetweenTargets; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / kMovesBetweenTargets));
        }
        from = to;
    }
    release(from);
}

std::vector<int> BasketStage::fullPath(const BasketPart& part) {
    std::vector<int> tags;
    for (int tag = 1; tag <= part.targetCount; ++tag) {
        tags.push_back(tag);
    }
    // A closed part with 5 targets gives 1, 2, 3, 4, 5, 1; an open one stops at 5.
    if (part.closed) {
        tags.push_back(1);
    }
    return tags;
}

void BasketStage::weaveCurrentPart() {
    // Refers to the static part table, so it still describes the old part after the view has moved
    // on.
    const BasketPart& current = part(view()->getBasketPart());
    dropStrip();
    advance(2);
    trace(fullPath(current));
}

}  // namespace nubo::test
