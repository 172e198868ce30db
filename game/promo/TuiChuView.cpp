/*
 * Runs the exit dialog, whose app cells fill one after another. On opening, each cell is hidden
 * behind a spinner, and filling starts at once or as soon as polling finds the app list ready.
 * From then on addIcon() draws an app, the icon wait calls showApp() when the picture is there,
 * and showApp() asks for the next one. A touch-down picks a cell or button as the click node, and
 * the lift acts on it.
 */
#include "game/promo/TuiChuView.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboReaderManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoCell.h"

namespace nubo {

void TuiChuView::onEnter() {
    registerTouchListener(kTouchPriority);
    setName(kViewName);
    NuboSDKManager::hideBanner();
    Node::onEnter();
}

// The name changes before the banner helper gets the parent, so this dialog no longer carries the
// exit dialog's name when the helper looks there. The parent is read while the dialog still has
// one.
void TuiChuView::onExit() {
    setName(kRemovedName);
    PromoCell::showBannerUnlessPromotionOpen(getParent());
    removeTouchListener();
    Node::onExit();
}

void TuiChuView::onRun() {
    addGrayLayer();
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    addSpinners();

    if (AppManager::getInstance()->getIsTuiChu()) {
        Log::print("%s", kLogListReady);
        startFilling();
    } else {
        Log::print("%s", kLogListWaiting);
        PromoCell::every(this, PromoCell::kListWaitInterval, kListWaitTag, [this] { getHttp(); });
    }

    PromoCell::slideIn(this);
}

// Puts one spinner over each cell in a node beside the cells that copies their position and scale.
// The spinner takes its cell's tag, which is how showApp() finds the one to remove.
void TuiChuView::addSpinners() {
    Node* layout = getUINode();
    Node* cells = PromoCell::child(layout, {kCellsName});
    if (cells == nullptr) {
        return;
    }
    Node* loading = nubo::create<Node>();
    layout->addChild(loading);
    loading->setName(kLoadingNodeName);
    loading->setPosition(cells->getPosition());
    loading->setScale(cells->getScaleX());
    for (Node* cell : cells->getChildren()) {
        cell->setVisible(false);
        Sprite* spinner = PromoCell::createSpinner();
        spinner->setTag(cell->getTag());
        loading->addChild(spinner);
        spinner->setPosition(PromoCell::positionIn(cell, loading));
    }
}

// Runs on every tick of the list wait. The repeating action is stopped before filling starts;
// otherwise each later tick would refill the picker and start another chain of draws.
void TuiChuView::getHttp() {
    if (!AppManager::getInstance()->getIsTuiChu()) {
        return;
    }
    Log::print("%s", kLogListArrived);
    stopActionByTag(kListWaitTag);
    startFilling();
}

// The refill comes first because it takes the indices from the list as it is now, and the list may
// have arrived only after the dialog opened.
void TuiChuView::startFilling() {
    picker_.refill();
    addIcon();
}

void TuiChuView::addIcon() {
    const PromoPicker::Pick pick = picker_.next(PromoCell::children(getUINode(), {kCellsName}));
    if (pick.index == PromoIndexPool::kEmpty) {
        return;
    }
    addIcon(pick.cell, pick.index);
}

void TuiChuView::addIcon(Node* cell, int index) {
    PromoIconWait::showWhenLoaded(
        this, cell, kList, index, kIconRetryDelay,
        {{}, [this](Node* shown, const APP_TYPE& record, bool) { showApp(shown, record); }});
}

void TuiChuView::showApp(Node* cell, const APP_TYPE& record) {
    cell->setVisible(true);
    cell->setColor(Color3B::white());
    PromoCell::setLabel(PromoCell::child(cell, {PromoCell::kNameLabel}), record.appName,
                        kNameWidth);
    // The lift handler passes on the touched cell and the whole record list but no index, so this
    // name is the link left between the two.
    cell->setName(record.appName);
    PromoCell::addIcon(cell, record.icon.get(), cell->getContentSize());
    if (Node* loading = PromoCell::child(getUINode(), {kLoadingNodeName})) {
        loading->removeChildByTag(cell->getTag());
    }
    // One more app until three are shown; a shorter list simply runs out.
    if (getFilled() < kShownApps) {
        addIcon();
    }
}

bool TuiChuView::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    Node* layout = getUINode();
    // A cell is hit on itself or on its ring child, and cells are tried before the buttons. A miss
    // stores null, which also clears the click node of an earlier touch.
    Node* cell = PromoCell::firstHit(PromoCell::children(layout, {kCellsName}), [point](Node* c) {
        return getIsClickNode(c, point) || getIsClickNode(c->getChildByName(kCellRingName), point);
    });
    setClickNode(cell != nullptr
                     ? cell
                     : PromoCell::hitButton(layout, {kCloseName, kExitName, kMoreAppsName}, point));
    return true;
}

void TuiChuView::onTouchEnded(Touch*, Event*) {
    PromoCell::press(getClickNode(), kCellsName, PromoIconWait::records(kList),
                     {{kCloseName, [this] { close(); }},
                      {kExitName, [] { NuboSDKManager::onExit(); }},
                      {kMoreAppsName, [] { AppView::open(); }}});
}

void TuiChuView::close() {
    // Turned off before the slide, so a touch during the way out is refused instead of pressing a
    // button of a dialog that is leaving.
    touchEnabled_ = false;
    PromoCell::slideOut(this, Director::getInstance().getWinSize().width);
}

// App icons are not listed because they come from the records at run time, and the loading node is
// not because addSpinners() builds it.
ContentNeeds TuiChuView::contentNeeds() {
    return {"TuiChuView",
            {{kLayoutFile,
              {{kCellsName},
               {kCloseName, LayoutNodeNeed::kAnyTag, true},
               {kExitName, LayoutNodeNeed::kAnyTag, true},
               {kMoreAppsName, LayoutNodeNeed::kAnyTag, true}}}},
            {PromoCell::kSpinnerFile, kGrayLayerFile},
            {},
            {},
            {}};
}

}  // namespace nubo
