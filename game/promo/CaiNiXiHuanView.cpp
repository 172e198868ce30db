/*
 * Runs a pop-up that fills its cells with huobao apps one after another and opens the tapped one.
 * onRun pauses the main layer's UI tree, lays out the hidden cells and starts filling, at once if
 * the list is there or through a repeating check in getHttp. Each step picks a cell and a record,
 * waits for that record's icon, shows it and asks for the next pick, so showIcon drives the chain.
 * The cells and one shared spinner are found through the UI node, which must be set first. close
 * slides the view out and then resumes what onRun paused.
 */
#include "game/promo/CaiNiXiHuanView.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboReaderManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoCell.h"

namespace nubo {

void CaiNiXiHuanView::onEnter() {
    setName(kViewName);
    NuboSDKManager::hideBanner();
    NuboBaseView::onEnter();
}

// The banner hidden in onEnter comes back only if neither the wall nor the exit dialog is a child
// of the running scene, since either one may still be covering the screen.
void CaiNiXiHuanView::onExit() {
    // This pop-up lives in the UI layer; the wall and the exit dialog live in the running scene.
    if (!PromoCell::hasChildNamed(Director::getInstance().getRunningScene(),
                                  {PromoCell::kWallName, PromoCell::kExitDialogName})) {
        NuboSDKManager::showBanner();
    }
    NuboBaseView::onExit();
}

// Walks the tree depth first, the node before its children. Only nodes present at the time of the
// call are paused; one added later keeps running.
void CaiNiXiHuanView::game_pause(Node* node) {
    if (node == nullptr) {
        return;
    }
    node->pause();
    for (Node* child : node->getChildren()) {
        game_pause(child);
    }
}

void CaiNiXiHuanView::game_resume(Node* node) {
    if (node == nullptr) {
        return;
    }
    node->resume();
    for (Node* child : node->getChildren()) {
        game_resume(child);
    }
}

void CaiNiXiHuanView::onRun() {
    game_pause(NuboMainLayer::getInstance()->getUINode());
    addGrayLayer();
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    std::vector<Node*> cells = PromoCell::children(layout, {kPanelName, kCellsName});
    Sprite* spinner = PromoCell::createSpinner();
    spinner->setOpacity(PromoCell::kSpinnerOpacity);
    layout->addChild(spinner);
    // Must be stored before placeSpinnerOver, which reads spinner_ and the UI node.
    spinner_ = spinner;
    if (!cells.empty()) {
        placeSpinnerOver(cells.front());
    }
    // Cells start hidden and are shown one by one in addIcon, so with fewer picks than cells the
    // rest stay invisible.
    for (Node* cell : cells) {
        cell->setVisible(false);
    }

    if (AppManager::getInstance()->getIsHuoBao()) {
        startFilling();
    } else {
        PromoCell::every(this, PromoCell::kListWaitInterval, kListWaitTag, [this] { getHttp(); });
    }

    PromoCell::slideIn(this);
}

void CaiNiXiHuanView::placeSpinnerOver(Node* cell) {
    PromoCell::placeOverFrame(spinner_.get(), cell, getUINode());
}

void CaiNiXiHuanView::getHttp() {
    if (!AppManager::getInstance()->getIsHuoBao()) {
        return;
    }
    // Stops the repeating check before filling starts; otherwise the next tick would refill the
    // picker and start a second chain.
    stopActionByTag(kListWaitTag);
    startFilling();
}

void CaiNiXiHuanView::startFilling() {
    picker_.refill();
    addIcon();
}

// Handles one pick per call. kEmpty means there is nothing left to place and ends the chain.
void CaiNiXiHuanView::addIcon() {
    const PromoPicker::Pick pick =
        picker_.next(PromoCell::children(getUINode(), {kPanelName, kCellsName}));
    if (pick.index == PromoIndexPool::kEmpty) {
        return;
    }
    addIcon(pick.cell, pick.index);
}

// A missing record also ends the chain, because only showIcon asks for the next pick.
void CaiNiXiHuanView::addIcon(Node* cell, int index) {
    const APP_TYPE* record = PromoIconWait::record(kList, index);
    if (record == nullptr) {
        return;
    }
    cell->setVisible(true);
    cell->setColor(Color3B::white());
    PromoCell::setLabel(PromoCell::child(cell, {PromoCell::kNameLabel}),
                        PromoCell::shortName(record->appName));
    // The cell takes the app's name. Cells are looked up as children of kCellsName, not by their
    // own names, so renaming them does not disturb later lookups.
    cell->setName(record->appName);
    Log::print(kLogCell, cell->getName().c_str());
    for (Node* child : cell->getChildren()) {
        Log::print(kLogCellChild, child->getName().c_str());
    }
    PromoIconWait::showWhenLoaded(
        this, cell, kList, index, kIconRetryDelay,
        {[this](Node* waiting, const APP_TYPE&) { showWaiting(waiting); },
         [this](Node* shown, const APP_TYPE& loaded, bool) { showIcon(shown, loaded); }});
}

void CaiNiXiHuanView::showWaiting(Node* cell) {
    if (Node* spinner = spinner_.get()) {
        spinner->setVisible(true);
    }
    placeSpinnerOver(cell);
}

void CaiNiXiHuanView::showIcon(Node* cell, const APP_TYPE& record) {
    if (Node* spinner = spinner_.get()) {
        spinner->setVisible(false);
    }
    if (Node* frame = PromoCell::child(cell, {PromoCell::kFrameName})) {
        PromoCell::addIcon(frame, record.icon.get(), frame->getContentSize());
    }
    // The next cell starts only once this one has its icon, which is why one spinner serves them
    // all.
    addIcon();
}

bool CaiNiXiHuanView::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    Node* layout = getUINode();
    Node* cell = PromoCell::firstHit(PromoCell::children(layout, {kPanelName, kCellsName}),
                                     [point](Node* c) { return getIsClickNode(c, point); });
    // Cells are tried before the two buttons. A miss on both stores null, which replaces the
    // choice of an earlier touch, and the touch is still claimed.
    setClickNode(cell != nullptr ? cell
                                 : PromoCell::hitButton(PromoCell::child(layout, {kPanelName}),
                                                        {kMoreName, kCloseName}, point));
    return true;
}

void CaiNiXiHuanView::onTouchEnded(Touch*, Event*) {
    PromoCell::press(getClickNode(), kCellsName, PromoIconWait::records(kList),
                     {{kCloseName, [this] { close(); }}, {kMoreName, [] { AppView::open(); }}});
}

void CaiNiXiHuanView::close() {
    // Set before the slide so that a second touch cannot start another close while the view is
    // moving.
    touchEnabled_ = false;
    // The callback captures nothing, so it does not depend on this view still being alive when the
    // slide ends.
    PromoCell::slideOut(this, Director::getInstance().getWinSize().width,
                        [] { game_resume(NuboMainLayer::getInstance()->getUINode()); });
}

ContentNeeds CaiNiXiHuanView::contentNeeds() {
    // Paths are written from the layout's root, for example "bg/" + "kuang_root" gives
    // "bg/kuang_root". They must match the names that the touch and fill code look up.
    const std::string panel = std::string(kPanelName) + "/";
    return {"CaiNiXiHuanView",
            {{kLayoutFile,
              {{panel + kCellsName},
               {panel + kMoreName, LayoutNodeNeed::kAnyTag, true},
               {panel + kCloseName, LayoutNodeNeed::kAnyTag, true}}}},
            {PromoCell::kSpinnerFile, kGrayLayerFile},
            {},
            {},
            {}};
}

}  // namespace nubo
