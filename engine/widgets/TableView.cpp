/*
 * Shows a long row or column of cells while holding just those in view. reloadData asks the data
 * source for the count and the sizes and builds cellStarts_, the running sum that maps between
 * distances and indices. A change of offset reaches didScroll, which recycles cells that left the
 * view into freeCells_ and fetches those that came in; the data source can take recycled ones back
 * through dequeueCell. Touches pass through the scroll view first, and touchedCell_ remembers the
 * highlighted cell until a drag, a release or a recycling clears it.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>
#include <cmath>

namespace nubo {
namespace {

float sizeAlong(Size size, bool horizontal) {
    float length = horizontal ? size.width : size.height;
    // A data source that answers nonsense gets an empty cell rather than a broken layout.
    return std::isfinite(length) && length > 0 ? length : 0.0f;
}

}  // namespace

bool TableView::init() {
    return init(nullptr, Size{});
}

bool TableView::init(TableViewDataSource* dataSource, Size viewSize) {
    if (!ScrollView::init(viewSize, nullptr)) {
        return false;
    }
    // No cells are requested here; reloadData must run before the table shows any.
    setDirection(Direction::Vertical);
    dataSource_.reset(dataSource);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_.reset(delegate);
    // The same object is kept twice: here for cell touches, in the base class for scrolling.
    ScrollView::setDelegate(delegate);
}

void TableView::reloadData() {
    clearTouchedCell();
    while (!usedCells_.empty()) {
        recycle(usedCells_.size() - 1);
    }
    TableViewDataSource* source = dataSource_.get();
    cellCount_ = source ? std::max(0, source->numberOfCellsInTableView(this)) : 0;
    // One entry more than there are cells: lengths 40, 60 and 50 give 0, 40, 100, 150. Cell i
    // spans entries i to i + 1, and the last entry is the total length.
    cellStarts_.assign(1, 0.0f);
    cellStarts_.reserve(static_cast<std::size_t>(cellCount_) + 1);
    for (int i = 0; i < cellCount_; ++i) {
        float length = sizeAlong(source->tableCellSizeForIndex(this, i), isHorizontal());
        cellStarts_.push_back(cellStarts_.back() + length);
    }
    float total = cellStarts_.back();
    Size view = getViewSize();
    setContentSize(isHorizontal() ? Size{total, view.height} : Size{view.width, total});
    // Goes to the first cell: the left end, or the top for a vertical table. The content size must
    // be set before, as the limits depend on it. Applying the offset also lays out the cells,
    // through didScroll.
    setContentOffset(isHorizontal() ? maxContainerOffset() : minContainerOffset());
}

TableViewCell* TableView::dequeueCell() {
    if (freeCells_.empty()) {
        return nullptr;
    }
    RefPtr<TableViewCell> cell = freeCells_.back();
    freeCells_.pop_back();
    // The caller takes the cell over from the queue; the pool keeps it alive until then.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    for (const RefPtr<TableViewCell>& cell : usedCells_) {
        if (cell->getIdx() == idx) {
            return cell.get();
        }
    }
    return nullptr;
}

void TableView::clearTouchedCell() {
    TableViewCell* cell = touchedCell_.get();
    // Cleared before the delegate is told, so a nested call does not unhighlight the cell twice.
    touchedCell_.reset();
    if (cell) {
        if (TableViewDelegate* delegate = tableDelegate_.get()) {
            delegate->tableCellUnhighlight(this, cell);
        }
    }
}

// The base class's onExit and setTouchEnabled also end touches through this override, so the
// highlight goes with them.
void TableView::endTouch() {
    clearTouchedCell();
    ScrollView::endTouch();
}

float TableView::distanceAlong(Vec2 point) const {
    // Vertical distances run down from the top while y runs up: with a total of 150, y = 150 is
    // distance 0.
    return isHorizontal() ? point.x : cellStarts_.back() - point.y;
}

int TableView::indexAtDistance(float distance) const {
    // Finds the last cell that starts at or before the distance. With starts 0, 40, 100, 150 a
    // distance of 40 gives cell 1. Distances outside the content are clamped to the first or last
    // cell.
    auto it = std::upper_bound(cellStarts_.begin(), cellStarts_.end(), distance);
    int idx = static_cast<int>(it - cellStarts_.begin()) - 1;
    return std::clamp(idx, 0, std::max(0, cellCount_ - 1));
}

Vec2 TableView::cellOrigin(int idx) const {
    auto i = static_cast<std::size_t>(idx);
    if (isHorizontal()) {
        return {cellStarts_[i], 0};
    }
    // The lower edge of the cell: with a total of 150, cell 0 of length 40 sits at y = 110.
    return {0, cellStarts_.back() - cellStarts_[i + 1]};
}

void TableView::didScroll() {
    layoutVisibleCells();
    ScrollView::didScroll();
}

void TableView::layoutVisibleCells() {
    if (cellCount_ == 0 || cellStarts_.size() != static_cast<std::size_t>(cellCount_) + 1) {
        return;
    }
    // The view rectangle in the container's space, as distances along the content.
    Vec2 offset = getContentOffset();
    Size view = getViewSize();
    Vec2 low = Vec2{-offset.x, -offset.y};
    Vec2 high = low + Vec2{view.width, view.height};
    // In a vertical table the low corner has the larger distance, so the two are sorted.
    float near = std::min(distanceAlong(low), distanceAlong(high));
    float far = std::max(distanceAlong(low), distanceAlong(high));
    int first = indexAtDistance(near);
    // A cell that starts exactly at the far edge is not visible yet.
    auto end = std::lower_bound(cellStarts_.begin(), cellStarts_.end(), far);
    int last = std::clamp(static_cast<int>(end - cellStarts_.begin()) - 1, first, cellCount_ - 1);

    // Runs backwards because recycle erases from usedCells_. It comes before the fetching below so
    // that the data source can reuse these cells in the same pass.
    for (std::size_t i = usedCells_.size(); i-- > 0;) {
        int idx = usedCells_[i]->getIdx();
        if (idx < first || idx > last) {
            recycle(i);
        }
    }
    for (int idx = first; idx <= last; ++idx) {
        if (!cellAtIndex(idx)) {
            showCell(idx);
        }
    }
}

void TableView::showCell(int idx) {
    TableViewDataSource* source = dataSource_.get();
    TableViewCell* cell = source ? source->tableCellAtIndex(this, idx) : nullptr;
    if (!cell) {
        return;
    }
    // A data source may hand back a cell that is still shown for another index.
    auto shown = std::find(usedCells_.begin(), usedCells_.end(), cell);
    if (shown != usedCells_.end()) {
        // Drops the entry for the old index, so the cell is listed once.
        usedCells_.erase(shown);
    }
    cell->setIdx(idx);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(cellOrigin(idx));
    Node* container = getContainer();
    if (cell->getParent() != container) {
        cell->removeFromParentAndCleanup(false);
        container->addChild(cell);
    }
    usedCells_.emplace_back(cell);
}

void TableView::recycle(std::size_t usedIndex) {
    // Holds the cell while it leaves both the list and its parent.
    RefPtr<TableViewCell> cell = usedCells_[usedIndex];
    usedCells_.erase(usedCells_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
    // The delegate unhighlights the cell before it is reset for reuse.
    if (touchedCell_ == cell.get()) {
        clearTouchedCell();
    }
    cell->removeFromParent();
    cell->reset();
    freeCells_.push_back(cell);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    touchedCell_.reset();
    if (cellCount_ > 0) {
        float distance = distanceAlong(getContainer()->convertToNodeSpace(touch->getLocation()));
        // indexAtDistance clamps, so without this test a touch on the empty space beyond short
        // content would pick the first or last cell.
        if (distance >= 0 && distance < cellStarts_.back()) {
            touchedCell_ = cellAtIndex(indexAtDistance(distance));
        }
    }
    if (TableViewCell* cell = touchedCell_.get()) {
        if (TableViewDelegate* delegate = tableDelegate_.get()) {
            delegate->tableCellHighlight(this, cell);
        }
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once the touch scrolls, it can no longer count as a tap on the cell.
    if (isDragging()) {
        clearTouchedCell();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Must come before the base call, which stops tracking. touchedCell_ is already null after a
    // drag, so just a still touch released inside the view is reported.
    if (isTracking(touch)) {
        RefPtr<TableViewCell> cell = touchedCell_.get();
        clearTouchedCell();
        TableViewDelegate* delegate = tableDelegate_.get();
        if (cell && delegate && isInsideView(localPoint(touch))) {
            delegate->tableCellTouched(this, cell.get());
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    // Another finger's cancel must leave the highlight alone.
    if (isTracking(touch)) {
        clearTouchedCell();
    }
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace nubo
