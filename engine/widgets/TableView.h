#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TableViewCell.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"

namespace nubo {

// A scroll view whose content is a column (vertical) or row (horizontal) of cells from a data
// source. Vertical tables fill from the top down: cell 0 is at the top of the content.
// Only the cells that touch the view rectangle exist as nodes in the container; the others
// wait in a reuse queue that the data source empties with dequeueCell().
//
// A touch that starts on a cell and ends without having scrolled is a tap, reported to the
// delegate with tableCellTouched. An owner that takes the touch over for something else (an
// item pulled out sideways) calls endTouch(), after which that touch reports nothing.
class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* dataSource, Size viewSize) {
        return nubo::create<TableView>(dataSource, viewSize);
    }

    bool init() override;
    bool init(TableViewDataSource* dataSource, Size viewSize);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_.reset(dataSource); }
    TableViewDataSource* getDataSource() const { return dataSource_.get(); }
    // The table delegate hears the scrolling as well.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_.get(); }

    // Asks the data source for everything again and shows the first cells.
    void reloadData();
    // A cell that scrolled away, ready to be filled for another index, or nullptr.
    TableViewCell* dequeueCell();
    // The visible cell for an index, or nullptr.
    TableViewCell* cellAtIndex(int idx) const;
    int numberOfCells() const { return cellCount_; }

    // The cell under the current touch while it may still become a tap.
    TableViewCell* getTouchedCell() const { return touchedCell_.get(); }
    // Unhighlights the touched cell and forgets it, so that the touch's end reports no tap.
    void clearTouchedCell();
    void endTouch() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void didScroll() override;

private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    // Distance from the content's start (its top, or its left end) to a container point.
    float distanceAlong(Vec2 containerPoint) const;
    // The cell whose span holds the distance, clamped to the valid indices.
    int indexAtDistance(float distance) const;
    Vec2 cellOrigin(int idx) const;
    void layoutVisibleCells();
    void showCell(int idx);
    void recycle(std::size_t usedIndex);

    WeakInterface<TableViewDataSource> dataSource_;
    WeakInterface<TableViewDelegate> tableDelegate_;
    int cellCount_ = 0;
    // Where each cell starts along the scrolling axis, plus the total length at the end.
    std::vector<float> cellStarts_;
    std::vector<RefPtr<TableViewCell>> usedCells_;
    std::vector<RefPtr<TableViewCell>> freeCells_;
    WeakPtr<TableViewCell> touchedCell_;
};

}  // namespace nubo
