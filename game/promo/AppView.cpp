/*
 * Builds the scrolling wall of promoted apps and fills it cell by cell from the lists AppManager
 * holds. onRun puts up the empty layout and waits for the lists; getHttp then sizes the scroll
 * area and starts the fill. Each cell shown starts the next through continueFilling, first the xin
 * cells, then the huobao rows, which are created one by one. xinDone_ marks the switch and decides
 * which list an index refers to, so the two fills must never overlap. Touches go to the close
 * button or the scroll view, and a short tap opens the app whose name the cell carries.
 */
#include "game/promo/AppView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboReaderManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PromoCell.h"

namespace nubo {
namespace {

// Accepts null, so callers can pass a child that the layout may lack. Opacity drops to 0 first,
// otherwise the fade would start from the opacity the node already has.
void fadeIn(Node* node) {
    if (node == nullptr) {
        return;
    }
    node->setOpacity(0);
    node->runAction(FadeTo::create(AppView::kFadeDuration, 255));
}

}  // namespace

void AppView::onEnter() {
    // Must run before setName below: once this wall carries kViewName, the search of the parent
    // would find the wall itself and choose the on-top priority every time.
    const bool onTop =
        PromoCell::hasChildNamed(getParent(), {kViewName, PromoCell::kExitDialogName});
    registerTouchListener(onTop ? kTouchPriorityOnTop : kTouchPriority);
    setName(kViewName);
    NuboSDKManager::hideBanner();
    Node::onEnter();
}

void AppView::onExit() {
    // From here on, walls take the quicker path of later openings, because onRun reads this flag
    // into firstWall_.
    AppManager::getInstance()->setisFirst(false);
    // Renamed before the banner check, so that a search of the parent for kViewName no longer
    // finds this leaving wall.
    setName(kRemovedName);
    PromoCell::showBannerUnlessPromotionOpen(getParent());
    removeTouchListener();
    Node::onExit();
}

void AppView::onRun() {
    // Kept as a copy for the whole life of this wall, since the shared flag is cleared when a wall
    // exits while the pacing and fades here must stay consistent.
    firstWall_ = AppManager::getInstance()->getisFirst();
    const Size window = Director::getInstance().getWinSize();
    NuboReaderManager::addBackground(*this, kBgFile);
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER_TOP, SCALE_SMALL);
    setUINode(layout);
    Node* closeBar =
        NuboReaderManager::getNodeFromStudio680_1024(kCloseBarFile, ALIGN_LEFT_TOP, SCALE_SMALL);
    closeBar_ = closeBar;

    const Rect safe = Director::getInstance().getSafeAreaRect();
    // Height of the strip above the safe area, cut to whole units. With a window 1000 high and a
    // safe area that starts at 30 and is 920 high, it is 1000 - 920 - 30 = 50.
    const float topInset = std::trunc(window.height - safe.size.height - safe.origin.y);
    buildScrollView(topInset);

    // Added after the scroll view and outside its container, so the bar stays in place while the
    // content moves. The layout's own close node is hidden below, as touches are tested against
    // this bar's button only.
    addChild(closeBar);
    closeBar->setPositionY(closeBar->getPositionY() - topInset);
    for (Node* node : layout->getChildren()) {
        if (node->getName() == kCloseName) {
            node->setVisible(false);
        }
    }
    std::vector<Node*> xinCells = PromoCell::children(layout, {kContentName, kXinName});
    // Cells stay hidden until showIcon reveals them, so a wall with fewer records than cells shows
    // no empty frames.
    for (Node* cell : xinCells) {
        cell->setVisible(false);
    }

    Sprite* spinner = PromoCell::createSpinner();
    spinner->setOpacity(PromoCell::kSpinnerOpacity);
    layout->addChild(spinner);
    spinner_ = spinner;
    if (!xinCells.empty()) {
        placeSpinnerOver(xinCells.front());
    }

    auto waitForLists = [this] {
        AppManager* apps = AppManager::getInstance();
        if (apps->getIsXin() && apps->getIsHuoBao()) {
            getHttp();
        } else {
            // Polls until getHttp finds both lists and stops this action by its tag. The huobao
            // list alone is enough for an earlier poll to lay out the sections.
            PromoCell::every(this, PromoCell::kListWaitInterval, kListWaitTag,
                             [this] { getHttp(); });
        }
    };
    if (firstWall_) {
        spinner->setVisible(false);
        PromoCell::after(this, kFirstWallDelay, [this, waitForLists] {
            if (Node* s = spinner_.get()) {
                s->setVisible(true);
            }
            waitForLists();
        });
    } else {
        waitForLists();
    }

    PromoCell::slideIn(this);
}

void AppView::open() {
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        scene->addChild(create());
    }
}

void AppView::buildScrollView(float topInset) {
    const Size window = Director::getInstance().getWinSize();
    ScrollView* scroll = ScrollView::create(Size{window.width, window.height - topInset});
    scroll->setDirection(ScrollView::Direction::Vertical);
    scroll->setName(kScrollName);
    scroll->setAnchorPoint({0, 0});
    // Converting the window's origin into this node's space puts the scroll view in the window's
    // corner wherever the wall itself stands at that moment.
    scroll->setPosition(convertToNodeSpace(Vec2{0, 0}));
    scroll->setSwallowTouches(false);
    // The wall hands every touch to the scroll view itself, after its own tests.
    scroll->setTouchEnabled(false);
    scroll->setBounceable(false);
    // Until the sections are laid out the content is exactly the view, so the layout keeps the
    // place it was fitted to and the section lay-out measures from there.
    scroll->setContentSize(scroll->getViewSize());
    addChild(scroll);
    scroll->getContainer()->addChild(getUINode());
    scroll->setContentOffset(scroll->minContainerOffset(), false);
    scrollView_ = scroll;
}

void AppView::placeSpinnerOver(Node* cell) {
    PromoCell::placeOverFrame(spinner_.get(), cell, getUINode());
}

// Can run many times while polling, so each step has its own guard: layoutPending_ lets the layout
// happen once, and stopping the poll before addXin keeps a second chain of cell fills from
// starting.
void AppView::getHttp() {
    AppManager* apps = AppManager::getInstance();
    if (layoutPending_ && apps->getIsHuoBao()) {
        layoutPending_ = false;
        layOutSections();
    }
    if (!xinDone_ && apps->getIsXin() && apps->getIsHuoBao()) {
        stopActionByTag(kListWaitTag);
        addXin();
    }
}

void AppView::layOutSections() {
    Node* layout = getUINode();
    Node* xin = PromoCell::child(layout, {kContentName, kXinName});
    Node* more = moreSection();
    Node* end = PromoCell::child(layout, {kEndName});
    ScrollView* scroll = scrollView_.get();
    if (xin == nullptr || more == nullptr || end == nullptr || scroll == nullptr) {
        return;
    }
    const int count = static_cast<int>(AppManager::getInstance()->getHuoBaoApps().size());
    // Rounds up so that a partly filled last row counts. If a row held 4 cells, 9 apps would give
    // 9 / 4 = 2 plus 1 for the remainder, so 3 rows.
    rows_ = count / kCellsPerRow + (count % kCellsPerRow != 0 ? 1 : 0);
    const float s = xin->getScaleX();
    // The end marker drops by one scaled row pitch per row. A position below 0 in the layout means
    // the rows run past its bottom, and only then does the wall scroll.
    end->setPositionY(more->getPositionY() - kRowPitch * s * static_cast<float>(rows_));
    scrollable_ = end->getPositionY() < 0;

    const Size window = Director::getInstance().getWinSize();
    const float e = PromoCell::positionIn(end, this).y;
    // The content grows downwards, but the container measures from its bottom, so the layout is
    // raised by the same growth. With a window of 1000, the end at -300 and a margin of 20, the
    // height is 1320 and the layout moves up by 320.
    const float height = window.height - e + kEndMargin;
    scroll->setContentSize(Size{window.width, height});
    layout->setPositionY(layout->getPositionY() + height - window.height);
    scroll->setContentOffset(scroll->minContainerOffset(), false);
}

Node* AppView::moreSection() const {
    return PromoCell::child(getUINode(), {kContentName, kMoreName});
}

void AppView::addXin() {
    Node* cell = PromoCell::takeCell(PromoCell::children(getUINode(), {kContentName, kXinName}),
                                     xinFilled_, AppManager::getInstance()->getXinApps().size());
    if (cell == nullptr) {
        // Set before the huobao fill is scheduled, because addIcon, isBadged and continueFilling
        // all read it to tell which section they serve.
        xinDone_ = true;
        PromoCell::after(this, firstWall_ ? 0 : kMoreSectionDelay, [this] { addGengDuo(); });
        return;
    }
    // takeCell has already moved xinFilled_ past the cell it returned, hence the - 1 for the
    // record that belongs to it.
    addIcon(cell, xinFilled_ - 1, true);
}

void AppView::addGengDuo() {
    moreRow_ = 0;
    addGengDuoCeng(0);
}

// Creates one row and starts filling it. The fill ends when row reaches rows_; with no huobao apps
// rows_ is 0 and the first call returns at once.
void AppView::addGengDuoCeng(int row) {
    Node* more = moreSection();
    if (row == rows_ || more == nullptr) {
        return;
    }
    Node* rowLayout =
        NuboReaderManager::getNodeFromStudio680_1024(kRowFile, ALIGN_NONE, SCALE_NONE);
    more->addChild(rowLayout);
    Node* rowCells = PromoCell::child(rowLayout, {kMoreName});
    const float pitchScale = rowCells == nullptr ? 1 : rowCells->getScaleY();
    for (Node* cell : PromoCell::children(rowLayout, {kMoreName})) {
        cell->setVisible(false);
    }
    // The tag is how addGengDuoIcon finds this row again through moreRow_.
    rowLayout->setTag(row);
    rowLayout->setPosition(0, -kRowPitch * pitchScale * static_cast<float>(row));
    moreCell_ = 0;
    addGengDuoIcon();
}

void AppView::addGengDuoIcon() {
    Node* more = moreSection();
    Node* rowLayout = more == nullptr ? nullptr : more->getChildByTag(moreRow_);
    std::vector<Node*> cells =
        rowLayout == nullptr ? std::vector<Node*>{} : PromoCell::children(rowLayout, {kMoreName});
    // Position in the whole huobao list. If a row held 4 cells, cell 1 of row 2 would be record 2
    // * 4 + 1 = 9.
    const int index = moreRow_ * kCellsPerRow + moreCell_;
    const auto records = static_cast<int>(AppManager::getInstance()->getHuoBaoApps().size());
    if (moreCell_ < static_cast<int>(cells.size()) && index < records) {
        Node* cell = cells[static_cast<std::size_t>(moreCell_)];
        // Advanced before addIcon, since an icon that is already loaded can lead straight back
        // here through showIcon, and the same cell would then be taken again.
        ++moreCell_;
        addIcon(cell, index, true);
        return;
    }
    // Reached when the row is full or the records have run out. The pause also lets the call stack
    // unwind between rows.
    PromoCell::after(this, kRowDelay, [this] {
        ++moreRow_;
        addGengDuoCeng(moreRow_);
    });
}

void AppView::addIcon(Node* cell, int index, bool firstTry) {
    const PromoIconWait::List list =
        xinDone_ ? PromoIconWait::List::HuoBao : PromoIconWait::List::Xin;
    const APP_TYPE* record = PromoIconWait::record(list, index);
    if (record == nullptr) {
        return;
    }
    cell->setColor(Color3B::white());
    // The wall shows whole names, on two lines where they need them.
    PromoCell::setLabel(PromoCell::child(cell, {PromoCell::kNameLabel}), record->appName,
                        cell->getContentSize().width);
    // The name is the link back to the record: openTappedApp passes it to openApp to find what was
    // tapped.
    cell->setName(record->appName);
    PromoIconWait::showWhenLoaded(
        this, cell, list, index, kIconRetryDelay,
        {[this](Node* waiting, const APP_TYPE&) { showWaiting(waiting); },
         [this, index, firstTry](Node* shown, const APP_TYPE& loaded, bool waited) {
             // Icons that were there at once appear without a fade on later walls.
             showIcon(shown, loaded, index, firstWall_ || !firstTry || waited);
         }});
}

void AppView::showWaiting(Node* cell) {
    if (Node* spinner = spinner_.get()) {
        spinner->setVisible(true);
    }
    placeSpinnerOver(cell);
}

// Reveals a filled cell and moves the fill along. Without the continueFilling call at the end, the
// wall would stop at this cell.
void AppView::showIcon(Node* cell, const APP_TYPE& record, int index, bool fade) {
    Node* frame = PromoCell::child(cell, {PromoCell::kFrameName});
    Sprite* icon = frame == nullptr
                       ? nullptr
                       : PromoCell::addIcon(frame, record.icon.get(), frame->getContentSize());
    cell->setVisible(true);
    if (Node* spinner = spinner_.get()) {
        spinner->setVisible(false);
    }
    if (fade) {
        fadeIn(icon);
        fadeIn(cell->getChildByName(PromoCell::kNameLabel));
    }
    if (isBadged(index)) {
        addBadge(cell);
    }
    if (firstWall_) {
        PromoCell::after(this, kFirstWallCellDelay, [this] { continueFilling(); });
    } else {
        continueFilling();
    }
}

bool AppView::isBadged(int index) const {
    AppManager* apps = AppManager::getInstance();
    if (xinDone_) {
        // In the huobao section the badges are list indices drawn by AppManager: if they were 0,
        // 3, 7, 9, 12 and 15, record 7 would get one and record 8 none. The xin section uses a
        // fixed pattern instead, picked by the run's variant.
        const auto& badged = apps->getBottomNew();
        return std::find(badged.begin(), badged.end(), index) != badged.end();
    }
    const int variant = apps->getBadgeVariant();
    if (variant < 0 || static_cast<std::size_t>(variant) >= kBadgePatterns.size()) {
        return false;
    }
    const auto& pattern = kBadgePatterns[static_cast<std::size_t>(variant)];
    return std::find(pattern.begin(), pattern.end(), index) != pattern.end();
}

void AppView::addBadge(Node* cell) {
    Sprite* badge = Sprite::create(kBadgeFile);
    const Size size = cell->getContentSize();
    // Placed as a fraction of the cell's size, so the badge keeps its relative spot on cells of
    // different sizes.
    badge->setPosition(kBadgeAt * size.width, kBadgeAt * size.height);
    cell->addChild(badge);
}

void AppView::continueFilling() {
    if (xinDone_) {
        addGengDuoIcon();
    } else {
        addXin();
    }
}

bool AppView::onTouchBegan(Touch* touch, Event* event) {
    if (!touchEnabled_) {
        return false;
    }
    Node* close = PromoCell::child(closeBar_.get(), {kCloseName});
    // Tested first, so the button wins over cells that have scrolled beneath it. For other touches
    // the click node is the wall itself, which onTouchMoved and onTouchEnded take as the sign of a
    // scroll or tap.
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
        return true;
    }
    if (ScrollView* scroll = scrollView_.get()) {
        scroll->onTouchBegan(touch, event);
    }
    setClickNode(this);
    touchStart_ = touch->getLocation();
    touchNow_ = touchStart_;
    return true;
}

void AppView::onTouchMoved(Touch* touch, Event* event) {
    if (getClickNode() != this || !scrollable_) {
        return;
    }
    if (ScrollView* scroll = scrollView_.get()) {
        scroll->onTouchMoved(touch, event);
    }
    touchNow_ = touch->getLocation();
}

void AppView::onTouchEnded(Touch* touch, Event* event) {
    Node* pressed = getClickNode();
    if (pressed == this) {
        if (ScrollView* scroll = scrollView_.get()) {
            scroll->onTouchEnded(touch, event);
        }
        const Vec2 end = touch->getLocation();
        // Start and end are compared on each axis separately. With a slop of 10, a move of (8, 9)
        // is a tap and a move of (0, 11) is not.
        if (std::abs(end.x - touchStart_.x) <= kTapSlop &&
            std::abs(end.y - touchStart_.y) <= kTapSlop) {
            openTappedApp(end);
        }
        return;
    }
    if (pressed != nullptr && pressed->getName() == kCloseName) {
        close();
    }
}

void AppView::openTappedApp(Vec2 point) {
    AppManager* apps = AppManager::getInstance();
    // Tries the hit cells in order and stops at the first one for which openApp reports success; a
    // hit whose name opens nothing lets the search go on.
    auto openFirstHit = [point](const std::vector<Node*>& cells,
                                const std::vector<APP_TYPE>& records) {
        for (Node* cell : cells) {
            if (!getIsClickNode(cell, point)) {
                continue;
            }
            if (PromoCell::openApp(records, cell->getName())) {
                return true;
            }
        }
        return false;
    };
    if (openFirstHit(PromoCell::children(getUINode(), {kContentName, kXinName}),
                     apps->getXinApps())) {
        return;
    }
    Node* more = moreSection();
    if (more == nullptr) {
        return;
    }
    for (Node* rowLayout : more->getChildren()) {
        if (openFirstHit(PromoCell::children(rowLayout, {kMoreName}), apps->getHuoBaoApps())) {
            return;
        }
    }
}

void AppView::close() {
    Node* close = PromoCell::child(closeBar_.get(), {kCloseName});
    if (close != nullptr) {
        const float sx = close->getScaleX();
        const float sy = close->getScaleY();
        // Each step is a multiple of the scale read beforehand, and the last returns to exactly
        // that scale, so a button the layout has resized keeps its size.
        close->runAction(Sequence::create(ScaleTo::create(kSquashDuration, 1.1f * sx, 0.7f * sy),
                                          ScaleTo::create(kSquashDuration, 0.9f * sx, 1.1f * sy),
                                          ScaleTo::create(kSquashDuration, sx, sy)));
    }
    // Refuses new touches while the button animates and the wall slides out to the left, so
    // closing cannot be started twice or an app opened on the way.
    touchEnabled_ = false;
    const float width = Director::getInstance().getWinSize().width;
    PromoCell::after(this, kCloseWait, [this, width] { PromoCell::slideOut(this, -width); });
}

// Declares the layouts, nodes and images the wall relies on. The node paths repeat the names
// looked up in the methods above, so a change to a lookup there has to be made here too.
ContentNeeds AppView::contentNeeds() {
    const std::string xin = std::string(kContentName) + "/" + kXinName;
    const std::string more = std::string(kContentName) + "/" + kMoreName;
    return {"AppView",
            {{kBgFile, {}},
             {kLayoutFile, {{kContentName}, {xin}, {more}, {kEndName}}},
             {kRowFile, {{kMoreName}}},
             {kCloseBarFile, {{kCloseName, LayoutNodeNeed::kAnyTag, true}}}},
            {PromoCell::kSpinnerFile, kBadgeFile},
            {},
            {},
            {}};
}

}  // namespace nubo
