#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/math/Vec2.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"
#include "game/toolkit/LIST_DIRECTION.h"
#include "game/toolkit/NuboDropView.h"
#include "game/toolkit/NuboListIconView.h"

namespace nubo {

// The scrolling column of item icons at the side of a dress-up screen. The icons live in the
// engine's table view inside the UI node's "quyu" area; the player scrolls the list, taps an
// item to apply it, or pulls it out sideways and drops it anywhere, which applies it too. The
// list slides in and out from behind its "bg" and scrolls once when filled, so that the player
// sees that it scrolls. Subclasses load the UI node in onRun() and fill the list.
class NuboListView : public NuboDropView, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr const char* kAreaName = "quyu";
    static constexpr const char* kBgName = "bg";
    // Cells are at least this long along the scrolling axis, however small their icon.
    static constexpr float kMinCellLength = 100;
    // Multiplied by the UI node's scale: how far across the list the finger pulls an item out.
    static constexpr float kPullOutDistance = 60;
    // Ahead of the scene's views, behind the effect layer's claim while a copy is dragged.
    static constexpr int kTouchPriority = -1;
    static constexpr float kSlideDuration = 0.5f;
    static constexpr float kHideDelay = 0.1f;
    // A vertical list that hides goes this much further right, off any screen width.
    static constexpr float kHideExtraWidth = 680;
    static constexpr float kStartScrollDuration = 0.5f;

    virtual void onDropListBegan(Touch* touch);
    virtual void onDropListMoved(Touch* touch);
    virtual void onDropListEnded(Touch* touch);
    Size tableCellSizeForIndex(TableView* table, int idx) override;
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override;
    int numberOfCellsInTableView(TableView* table) override;
    void tableCellTouched(TableView* table, TableViewCell* cell) override;
    virtual bool getIsDroped() const { return isDroped_; }
    virtual void setIsDroped(bool droped) { isDroped_ = droped; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Gives a list made in code rather than read from a layout (demos, tests, benchmarks) the
    // frame a layout would: a UI node holding the area its icons scroll in and, when `bg` has a
    // size, the background it slides behind. Returns the UI node, to be placed and scaled.
    Node* addFrame(Size area, Size bg = Size());
    // Shows these icons, in this order, in a new table that scrolls in `direction`; the list
    // keeps a reference on each icon.
    void addIconView(const std::vector<NuboListIconView*>* list, LIST_DIRECTION direction);
    // The cell size for an icon: the area's breadth across, and at least kMinCellLength along.
    Size getIconSize(int idx) const;
    // Reloads and scrolls from the end of the list to its start, which the steps do on filling.
    void onRunEndSlideStart();
    // Reloads and scrolls from the minimum offset to the maximum.
    void onRunStartSlideEnd();
    Vec2 getListMinContentOffset() const;
    // Slides the UI node in from behind its background, or out past it and then hides.
    void onListVisible(bool visible);

    TableView* getTableView() const { return tableView_.get(); }
    const std::vector<RefPtr<NuboListIconView>>& getIcons() const { return icons_; }
    NuboListIconView* getTouchedIcon() const { return touchedIcon_.get(); }
    bool getIsDragging() const { return isDragging_; }
    LIST_DIRECTION getDirection() const { return direction_; }
    Vec2 getListPos() const { return listPos_; }

private:
    Node* getArea() const;
    // The icon at a table index, or nullptr outside the list.
    NuboListIconView* iconAt(int idx) const;
    // The UI node's scale, by which the pull-out distance grows with the list.
    float getUIScale() const;
    bool isPulledOut(Touch* touch) const;
    // Where the UI node sits while the list is out of sight.
    Vec2 getHiddenPosition() const;
    void runStartScroll(bool fromMax);

    RefPtr<TableView> tableView_;
    std::vector<RefPtr<NuboListIconView>> icons_;
    Vec2 listPos_;
    Vec2 touchBeganPoint_;
    bool isDragging_ = false;
    LIST_DIRECTION direction_ = LIST_VERTICAL;
    WeakPtr<NuboListIconView> touchedIcon_;
    bool isListShown_ = false;
    bool isDroped_ = false;
};

}  // namespace nubo
