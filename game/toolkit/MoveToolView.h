#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "game/toolkit/ToolView.h"

namespace nubo {

// A tool shelf of several pages side by side ("tool1", "tool2", ... 680 units apart under
// "tool"). A swipe on the shelf background "bg", or a sideways press on a tool that does not
// become a drag, pans the pages; at the end of the press the shelf settles on the page the
// swipe asked for, and a row of dots shows the current page.
class MoveToolView : public ToolView {
public:
    static constexpr float kPageWidth = 680;
    static constexpr float kPageSlideDuration = 0.2f;
    // A swipe longer than the window width divided by this turns the page.
    static constexpr float kPageTurnFraction = 7;
    static constexpr const char* kCurrentDotFile = "common/page_c.png";
    static constexpr const char* kOtherDotFile = "common/page_n.png";
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();
    // Dots sit this many dot widths apart, at this many dot heights above the shelf's bottom.
    static constexpr float kDotSpacing = 1.5f;
    static constexpr float kDotHeight = 0.75f;
    static constexpr int kPageSlideTag = 0x70616765;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // The shown page changed.
    virtual void onDecodePage();
    virtual int getMaxPage() const { return maxPage_; }
    virtual void setMaxPage(int pages) { maxPage_ = pages; }
    virtual int getCurrentPage() const { return currentPage_; }
    virtual void setCurrentPage(int page) { currentPage_ = page; }
    virtual int getLastPage() const { return lastPage_; }
    virtual void setLastPage(int page) { lastPage_ = page; }

    // Slides the pages to the current one and redraws the dots. Not animated (a step's first
    // layout), the pages first jump to the last page and slide by to the current one.
    void onInitPage(bool animated);

    Node* getPageDots() const { return pageDots_.get(); }

private:
    void slidePagesTo(Node* tool, float duration);
    void layoutDots(Node* ui);

    WeakPtr<Node> pageDots_;
    int maxPage_ = 1;
    int currentPage_ = 1;
    int lastPage_ = 1;
};

}  // namespace nubo
