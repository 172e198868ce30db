/*
 * Adds paging by swipe to the tool shelf. A press that holds a click node pans the pages with the
 * finger; on release the swipe length picks the current page, and onInitPage slides the shelf
 * there, redraws the dots and tells subclasses of a change. The press handlers call the base class
 * first, because its click node decides whether the press pans.
 */
#include "game/toolkit/MoveToolView.h"

#include <string>

#include "engine/actions/MoveTo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace nubo {

bool MoveToolView::onTouchBegan(Touch* touch, Event* event) {
    if (ToolView::onTouchBegan(touch, event)) {
        return true;
    }
    // Reached only when the base class did not take the press. Making the background the click
    // node lets the move and end handlers treat it as a pan.
    Node* ui = getUINode();
    Node* bg = ui ? ui->getChildByName(kBgName) : nullptr;
    if (bg && getIsClickNode(bg, touch->getLocation())) {
        setClickNode(bg);
        return true;
    }
    return false;
}

void MoveToolView::onTouchMoved(Touch* touch, Event* event) {
    // Read before the base call, which may give up the click node; in that case the half-panned
    // pages are slid back into place below.
    bool hadClickNode = getClickNode() != nullptr;
    ToolView::onTouchMoved(touch, event);
    Node* tool = getToolNode();
    if (!tool) {
        return;
    }
    if (getClickNode()) {
        Node* page = tool->getChildByName(kToolName + std::to_string(getCurrentPage()));
        float scaleX = getUINode()->getScaleX();
        if (!page || scaleX == 0) {
            return;
        }
        // The finger holds the pages; a slide still running would pull them away from it.
        tool->stopAllActionsByTag(kPageSlideTag);
        // Finger travel is divided by the layout's scale to get shelf units, then offset by the
        // page's resting place. With page 2 at 680, a scale of 0.5 and 100 units of travel to the
        // right, x is 200 - 680 = -480.
        tool->setPositionX((touch->getLocation().x - getTouchBeganPoint().x) / scaleX -
                           page->getPositionX());
    } else if (hadClickNode) {
        onInitPage(true);
    }
}

void MoveToolView::onTouchEnded(Touch* touch, Event* event) {
    ToolView::onTouchEnded(touch, event);
    if (!getClickNode()) {
        return;
    }
    float swipe = touch->getLocation().x - getTouchBeganPoint().x;
    // On a window 700 wide the limit is 100, and a swipe of exactly 100 does not turn the page.
    float turn = Director::getInstance().getWinSize().width / kPageTurnFraction;
    if (getCurrentPage() > 1 && swipe > turn) {
        setCurrentPage(getCurrentPage() - 1);
    }
    if (getCurrentPage() < getMaxPage() && -swipe > turn) {
        setCurrentPage(getCurrentPage() + 1);
    }
    // Runs without a page turn too, so that a short swipe settles back.
    onInitPage(true);
}

void MoveToolView::onDecodePage() {}

void MoveToolView::slidePagesTo(Node* tool, float duration) {
    // Two slides at once would fight over the position. Stopping by tag spares the node's other
    // actions.
    tool->stopAllActionsByTag(kPageSlideTag);
    auto* slide =
        MoveTo::create(duration, {(1 - static_cast<float>(getCurrentPage())) * kPageWidth, 0});
    slide->setTag(kPageSlideTag);
    tool->runAction(slide);
}

void MoveToolView::onInitPage(bool animated) {
    Node* ui = getUINode();
    if (!ui) {
        return;
    }
    if (Node* tool = getToolNode()) {
        if (animated) {
            slidePagesTo(tool, kPageSlideDuration);
        } else {
            // With three pages the shelf starts at -1360 and takes 0.6 seconds to reach the
            // current page.
            tool->setPositionX((1 - static_cast<float>(getMaxPage())) * kPageWidth);
            slidePagesTo(tool, static_cast<float>(getMaxPage()) * kPageSlideDuration);
        }
    }
    layoutDots(ui);
    if (getCurrentPage() != getLastPage()) {
        // Stored before the hook runs, so an onInitPage call from inside onDecodePage does not
        // trigger the hook again.
        setLastPage(getCurrentPage());
        onDecodePage();
    }
}

void MoveToolView::layoutDots(Node* ui) {
    Node* dots = pageDots_.get();
    if (!dots) {
        dots = create<Node>();
        ui->addChild(dots);
        pageDots_ = dots;
    }
    // The row is rebuilt each time, since both the page count and the highlighted dot may have
    // changed.
    dots->removeAllChildren();
    int pages = getMaxPage();
    for (int i = 1; i <= pages; ++i) {
        Sprite* dot = Sprite::create(i == getCurrentPage() ? kCurrentDotFile : kOtherDotFile);
        float w = dot->getContentSize().width;
        float h = dot->getContentSize().height;
        // Centres the row on a page width: three dots 20 wide take 30 each, 90 in all, so they sit
        // at 295, 325 and 355.
        dot->setPosition(kDotSpacing * w * static_cast<float>(i - 1) +
                             (kPageWidth - kDotSpacing * w * static_cast<float>(pages)) * 0.5f,
                         kDotHeight * h);
        dots->addChild(dot);
    }
}

ContentNeeds MoveToolView::contentNeeds() {
    return {.owner = "MoveToolView", .pictures = {kCurrentDotFile, kOtherDotFile}};
}

}  // namespace nubo
