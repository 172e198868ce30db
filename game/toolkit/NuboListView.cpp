/*
 * Shows a set of icons in a scrolling table and decides what each touch on it means. addIconView
 * rebuilds the table, which then calls back for the count, sizes and cells, all by index into
 * icons_. A touch goes first to the table. Once an unlocked icon has been pulled far enough across
 * the list, isDragging_ takes the rest of that touch away from the table and sends it to the drop
 * hooks. Taps and drops both end in the icon's onClick() and move the selection effect. The slide
 * methods move the UI node around listPos_, which is read on entering, so the node has to be
 * placed before that.
 */
#include "game/toolkit/NuboListView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "game/host/LockView.h"

namespace nubo {
namespace {

constexpr const char* kLogNoList = "NuboListView: addIconView was given no list of icons";
constexpr const char* kLogNoArea = "NuboListView: the list's UI node has no child \"quyu\"";
constexpr const char* kLogNoBg = "NuboListView: the list's UI node has no child \"bg\"";
constexpr const char* kLogEmptyEntries = "NuboListView: addIconView skipped %zu empty entries";
constexpr const char* kLogBadScale = "NuboListView: the list's UI node has no usable scale";

}  // namespace

Node* NuboListView::getArea() const {
    Node* ui = getUINode();
    return ui ? ui->getChildByName(kAreaName) : nullptr;
}

NuboListIconView* NuboListView::iconAt(int idx) const {
    // The sign is tested before the cast, since a negative index turned into std::size_t would
    // become a huge one. With three icons, 0 to 2 are valid and 3 gives nullptr.
    if (idx < 0 || idx >= static_cast<int>(icons_.size())) {
        return nullptr;
    }
    return icons_[static_cast<std::size_t>(idx)].get();
}

float NuboListView::getUIScale() const {
    Node* ui = getUINode();
    return ui ? ui->getScale() : 1.0f;
}

Node* NuboListView::addFrame(Size area, Size bg) {
    Node* ui = nubo::create<Node>();
    Node* areaNode = nubo::create<Node>();
    areaNode->setContentSize(area);
    ui->addChild(areaNode, 0, kAreaName);
    // Both sides must be positive: a size of 200 by 0 adds no background, and getHiddenPosition()
    // then falls back to the shown position.
    if (bg.width > 0 && bg.height > 0) {
        Node* bgNode = nubo::create<Node>();
        bgNode->setContentSize(bg);
        ui->addChild(bgNode, 0, kBgName);
    }
    addChild(ui);
    setUINode(ui);
    return ui;
}

// The checks come before the first change, so a call that fails one leaves the previous table and
// icons in place.
void NuboListView::addIconView(const std::vector<NuboListIconView*>* list,
                               LIST_DIRECTION direction) {
    if (!list) {
        Log::print("%s", kLogNoList);
        return;
    }
    Node* area = getArea();
    if (!area) {
        Log::print("%s", kLogNoArea);
        MissingLookups::report(MissingLookups::Kind::Node, kAreaName);
        return;
    }
    float scale = getUIScale();
    if (!std::isfinite(scale) || scale == 0) {
        Log::print("%s", kLogBadScale);
        return;
    }
    if (tableView_) {
        tableView_->removeFromParent();
        tableView_ = nullptr;
    }
    // The touch state belongs to the old icons. Left set, the next move could drag an icon that is
    // no longer in the list.
    touchedIcon_ = nullptr;
    isDragging_ = false;
    icons_.assign(list->begin(), list->end());
    // A list handed over with holes still shows every icon it does have.
    if (std::size_t holes = std::erase(icons_, nullptr)) {
        Log::print(kLogEmptyEntries, holes);
    }
    // Set before the table is filled, because getIconSize() reads it to choose which axis takes
    // the area's breadth.
    direction_ = direction;

    TableView* table = TableView::create(this, area->getContentSize());
    table->setDelegate(this);
    table->setDirection(direction == LIST_VERTICAL ? ScrollView::Direction::Vertical
                                                   : ScrollView::Direction::Horizontal);
    // The list routes every touch to the table itself, ahead of the scene's views.
    table->setTouchEnabled(false);
    table->setPosition(0, 0);
    area->addChild(table);
    // The table clips in unscaled space, while its content keeps the UI node's scale.
    area->setScale(1 / scale);
    // With a UI scale of 0.5 the area gets 2, which cancels out to 1, and the 0.5 here brings the
    // icons back to the size the layout gives them.
    table->setScale(scale);
    // Stored before the reload: while tableView_ is null, getIconSize() gives the bare icon size
    // instead of the full cell size.
    tableView_ = table;
    table->reloadData();
}

// A vertical list in an area 200 wide gives an icon of 150 by 80 a cell of 200 by 100: the breadth
// comes from the area, the length is raised to kMinCellLength. An index outside the list gives an
// empty size.
Size NuboListView::getIconSize(int idx) const {
    NuboListIconView* icon = iconAt(idx);
    if (!icon) {
        return {0, 0};
    }
    Size size = icon->getContentSize();
    Node* area = getArea();
    if (!tableView_ || !area) {
        return size;
    }
    Size view = area->getContentSize();
    if (direction_ == LIST_VERTICAL) {
        return {view.width, std::max(size.height, kMinCellLength)};
    }
    return {std::max(size.width, kMinCellLength), view.height};
}

Size NuboListView::tableCellSizeForIndex(TableView*, int idx) {
    return getIconSize(idx);
}

int NuboListView::numberOfCellsInTableView(TableView*) {
    return static_cast<int>(icons_.size());
}

TableViewCell* NuboListView::tableCellAtIndex(TableView* table, int idx) {
    if (TableViewCell* shown = table->cellAtIndex(idx)) {
        return shown;
    }
    NuboListIconView* icon = iconAt(idx);
    if (!icon) {
        return nullptr;
    }
    // A cell that scrolled away still holds its old icon, which the list keeps alive and puts
    // into another cell when it shows again.
    TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // Removed without cleanup, so the old icon is only detached and can be shown again later.
        cell->removeAllChildrenWithCleanup(false);
    } else {
        cell = TableViewCell::create();
    }
    Size size = getIconSize(idx);
    cell->setContentSize(size);
    // The icon may still sit in a cell that scrolled away, and a node can have only one parent, so
    // it is detached before it is added here.
    icon->removeFromParentAndCleanup(false);
    icon->setPosition(size.width / 2, size.height / 2);
    cell->addChild(icon);
    // A badge shown again is drawn afresh; an unlocked icon no longer has one.
    if (auto* badge = dynamic_cast<LockView*>(icon->getChildByName(LockView::kViewName))) {
        badge->changeLockPng();
    }
    return cell;
}

void NuboListView::tableCellTouched(TableView*, TableViewCell* cell) {
    // The reference keeps the icon alive through onClick(), even if an override refills the list.
    // The loop below would then run over the new icons.
    RefPtr<NuboListIconView> tapped = cell ? iconAt(cell->getIdx()) : nullptr;
    if (!tapped) {
        return;
    }
    // A locked icon only leads to the unlock offer: it is not applied, and the selection stays as
    // it was.
    if (tapped->getIsLock()) {
        NuboListIconView::askLockManager(tapped.get(), true);
        return;
    }
    tapped->onClick();
    for (const RefPtr<NuboListIconView>& icon : icons_) {
        icon->onClickEffect(icon == tapped);
    }
}

void NuboListView::onEnter() {
    registerTouchListener(kTouchPriority);
    if (Node* ui = getUINode()) {
        // This is the place that sliding in returns to, and nothing else sets it. Without a UI
        // node at this point it keeps its earlier value.
        listPos_ = ui->getPosition();
    }
    // The base view's own touch binding and effect ticks are not wanted: the list listens
    // ahead of the scene's views with its own listener.
    Node::onEnter();
}

void NuboListView::onExit() {
    removeTouchListener();
    Node::onExit();
}

bool NuboListView::onTouchBegan(Touch* touch, Event* event) {
    if (!tableView_ || !tableView_->onTouchBegan(touch, event)) {
        return false;
    }
    touchBeganPoint_ = touch->getLocation();
    // Read after the table has accepted the touch, so that the cell belongs to this press. A press
    // between cells leaves no touched icon and can still scroll.
    TableViewCell* cell = tableView_->getTouchedCell();
    touchedIcon_ = cell ? iconAt(cell->getIdx()) : nullptr;
    return true;
}

bool NuboListView::isPulledOut(Touch* touch) const {
    Vec2 moved = touch->getLocation() - touchBeganPoint_;
    float distance = kPullOutDistance * getUIScale();
    switch (direction_) {
        case LIST_VERTICAL:
            return std::abs(moved.x) > distance;
        case LIST_HORIZONTAL:
            return std::abs(moved.y) > distance;
    }
    return false;
}

void NuboListView::onTouchMoved(Touch* touch, Event* event) {
    if (isDragging_) {
        onDropListMoved(touch);
        return;
    }
    NuboListIconView* icon = touchedIcon_.get();
    // A negative icon number marks an item that can be tapped but not pulled out. Failing any of
    // these conditions leaves the move to the table as scrolling.
    if (getIsDroped() && icon && !icon->getIsLock() && icon->getIconNum() >= 0 &&
        isPulledOut(touch)) {
        // The table forgets the touch, so that it neither scrolls on nor reports a tap.
        tableView_->endTouch();
        isDragging_ = true;
        onDropListBegan(touch);
        return;
    }
    if (tableView_) {
        tableView_->onTouchMoved(touch, event);
    }
}

void NuboListView::onTouchEnded(Touch* touch, Event* event) {
    if (isDragging_) {
        // Cleared before the hook runs, so that code called from the drop already sees the list as
        // idle.
        isDragging_ = false;
        onDropListEnded(touch);
        return;
    }
    if (tableView_) {
        tableView_->onTouchEnded(touch, event);
    }
}

// A cancelled drag ends like a dropped one, so the item is applied then too.
void NuboListView::onTouchCancelled(Touch* touch, Event* event) {
    if (isDragging_) {
        isDragging_ = false;
        onDropListEnded(touch);
        return;
    }
    if (tableView_) {
        tableView_->onTouchCancelled(touch, event);
    }
}

void NuboListView::onDropListBegan(Touch* touch) {
    NuboListIconView* icon = touchedIcon_.get();
    if (!icon) {
        return;
    }
    setDropNode(icon);
    onDropBegin(touch, icon->getFileName(), false, false);
}

void NuboListView::onDropListMoved(Touch* touch) {
    onDropMove(touch);
}

void NuboListView::onDropListEnded(Touch* touch) {
    // touchedIcon_ is weak, so the icon may be gone by now. In that case every icon is shown as
    // unselected and nothing is applied, but the drag is still ended below.
    RefPtr<NuboListIconView> dropped = touchedIcon_.get();
    for (const RefPtr<NuboListIconView>& icon : icons_) {
        icon->onClickEffect(icon == dropped);
    }
    // The item is applied where it was dropped; the copy flies back unseen.
    if (Sprite* copy = getDropingView()) {
        copy->setVisible(false);
    }
    if (dropped) {
        dropped->onClick();
    }
    onDropEnd(touch);
}

void NuboListView::runStartScroll(bool fromMax) {
    if (!tableView_) {
        return;
    }
    // Reloaded first, so that both offsets are taken from the current content. The list then jumps
    // to one end and scrolls to the other.
    tableView_->reloadData();
    Vec2 low = tableView_->minContainerOffset();
    Vec2 high = tableView_->maxContainerOffset();
    tableView_->setContentOffset(fromMax ? high : low);
    tableView_->setContentOffsetInDuration(fromMax ? low : high, kStartScrollDuration);
}

void NuboListView::onRunEndSlideStart() {
    // A vertical list fills from the top, so its end is at the maximum offset.
    runStartScroll(direction_ == LIST_VERTICAL);
}

void NuboListView::onRunStartSlideEnd() {
    runStartScroll(false);
}

Vec2 NuboListView::getListMinContentOffset() const {
    return tableView_ ? tableView_->minContainerOffset() : Vec2{};
}

Vec2 NuboListView::getHiddenPosition() const {
    Node* ui = getUINode();
    Node* bg = ui ? ui->getChildByName(kBgName) : nullptr;
    if (!bg) {
        Log::print("%s", kLogNoBg);
        MissingLookups::report(MissingLookups::Kind::Node, kBgName);
        // With no background to measure, hidden and shown positions are the same, and a first
        // slide in has no distance to cover.
        return listPos_;
    }
    Size size = bg->getContentSize();
    if (direction_ == LIST_VERTICAL) {
        // With the list at x 300, a background 200 wide and a scale of 0.5, the hidden x is 400. A
        // vertical list leaves along x, a horizontal one along y.
        return {listPos_.x + size.width * ui->getScaleX(), listPos_.y};
    }
    return {listPos_.x, listPos_.y + size.height * ui->getScaleY()};
}

void NuboListView::onListVisible(bool visible) {
    Node* ui = getUINode();
    if (!tableView_ || !ui) {
        return;
    }
    Vec2 hidden = getHiddenPosition();
    // Stops a hide that is still under way. Otherwise its last step would make the list invisible
    // after it had been shown again.
    ui->stopAllActions();
    if (visible) {
        setVisible(true);
        // Only the first showing jumps to the hidden place. Hiding does not reset the flag, so
        // later showings slide in from wherever the node was left, even halfway.
        if (!isListShown_) {
            ui->setPosition(hidden);
            isListShown_ = true;
        }
        ui->runAction(MoveTo::create(kSlideDuration, listPos_));
        return;
    }
    if (direction_ == LIST_VERTICAL) {
        hidden.x += kHideExtraWidth;
    }
    // The action runs on the UI node, so the callback holds the view weakly and does nothing once
    // the view is gone.
    WeakPtr<NuboListView> self(this);
    ui->runAction(Sequence::create(DelayTime::create(kHideDelay),
                                   MoveTo::create(kSlideDuration, hidden), CallFunc::create([self] {
                                       if (NuboListView* view = self.get()) {
                                           view->setVisible(false);
                                       }
                                   })));
}

}  // namespace nubo
