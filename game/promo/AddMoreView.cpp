/*
 * Fills a strip of three app cells one after another and then sets them wobbling. Once both of
 * AppManager's list flags are set, a chain starts: addIcon takes the next cell, the cell waits for
 * its record's icon, and showApp fills it and calls addIcon again until three cells are counted.
 * play_anim reveals the strip and does not wait for that chain. A filled cell carries its app's
 * name as node name, and the touch handlers use that name to find the app to open.
 */
#include "game/promo/AddMoreView.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PromoCell.h"
#include "game/promo/PromoIconWait.h"

namespace nubo {

void AddMoreView::onRun() {
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_NONE, SCALE_NONE);
    setUINode(layout);
    addChild(layout);
    setVisible(false);
    for (Node* cell : PromoCell::children(layout, {kCellsName})) {
        PromoCell::setLabel(nameLabelFor(cell), "");
        Sprite* spinner = PromoCell::createSpinner();
        const Size size = cell->getContentSize();
        spinner->setPosition(size.width / 2, size.height / 2);
        cell->addChild(spinner);
        // Each cell stays hidden with its spinner until the chain reaches it.
        cell->setVisible(false);
    }
    AppManager* apps = AppManager::getInstance();
    if (apps->getIsXin() && apps->getIsHuoBao()) {
        startFilling();
    } else {
        // The first cell draws from one list and the rest from the other, so filling waits for
        // both; the tag lets getHttp stop this polling.
        PromoCell::every(this, PromoCell::kListWaitInterval, kListWaitTag, [this] { getHttp(); });
    }
}

// Labels sit in a separate branch of the layout, and a cell and its label share a tag.
Node* AddMoreView::nameLabelFor(Node* cell) const {
    Node* names = PromoCell::child(getUINode(), {kNamesName});
    return names == nullptr ? nullptr : names->getChildByTag(cell->getTag());
}

void AddMoreView::getHttp() {
    AppManager* apps = AppManager::getInstance();
    if (!apps->getIsXin() || !apps->getIsHuoBao()) {
        return;
    }
    // Stopped before filling, or the next tick would refill the picker and start a second chain
    // over the same cells.
    stopActionByTag(kListWaitTag);
    startFilling();
}

void AddMoreView::startFilling() {
    // Refilled only now, because the drawn indices must point into a list that has arrived.
    picker_.refill();
    addIcon();
}

void AddMoreView::addIcon() {
    Node* cell = picker_.nextCell(PromoCell::children(getUINode(), {kCellsName}), kStripCells);
    if (cell == nullptr) {
        return;
    }
    // The cell just returned is already counted, so 1 means the first cell.
    if (getFilled() == 1) {
        // With every new app installed there is no record to draw: the first cell keeps its
        // spinner, hidden, and the hot apps still fill the other two.
        const auto xin = static_cast<int>(AppManager::getInstance()->getXinApps().size());
        if (xin == 0) {
            // Goes one level deep at most, since the next call has counted a second cell and skips
            // this branch.
            addIcon();
            return;
        }
        addIcon(cell, Random::next() % xin, true);
        return;
    }
    const int index = getSuiJiShu();
    // An empty pool ends the chain: the cells left stay hidden, and the wobble does not start.
    if (index == PromoIndexPool::kEmpty) {
        return;
    }
    addIcon(cell, index, false);
}

void AddMoreView::addIcon(Node* cell, int index, bool fromXin) {
    const PromoIconWait::List list =
        fromXin ? PromoIconWait::List::Xin : PromoIconWait::List::HuoBao;
    if (PromoIconWait::record(list, index) == nullptr) {
        return;
    }
    // Shown before its icon is there, so the player sees the spinner during the wait.
    cell->setVisible(true);
    cell->setColor(Color3B::white());
    PromoIconWait::showWhenLoaded(
        this, cell, list, index, kIconRetryDelay,
        {{}, [this](Node* shown, const APP_TYPE& record, bool) { showApp(shown, record); }});
}

void AddMoreView::showApp(Node* cell, const APP_TYPE& record) {
    // The cell's own size, over the icon's plus one pixel, keeps the picture inside the cell.
    PromoCell::addIcon(cell, record.icon.get(), cell->getContentSize(), 1);
    cell->removeChildByName(PromoCell::kSpinnerName);
    PromoCell::setLabel(nameLabelFor(cell), PromoCell::shortName(record.appName));
    // The full name, not the shortened label, because onTouchEnded looks the app up by it.
    cell->setName(record.appName);
    // The chain moves on only from here, so a cell is not begun until the one before it has its
    // icon.
    if (getFilled() == kStripCells) {
        startWobble();
    } else {
        addIcon();
    }
}

void AddMoreView::startWobble() {
    std::vector<Node*> cells = PromoCell::children(getUINode(), {kCellsName});
    // A pause of one second per cell keeps the cells taking turns. Three cells start at 0, 1 and 2
    // seconds, and each repeats after 0.5 seconds of wobble plus 3 of pause; the equal 3.5 second
    // periods keep them one second apart.
    const auto pause = static_cast<float>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Node* cell = cells[i];
        // Held weakly, so the delayed callback neither keeps the cell alive nor touches one that
        // is gone.
        WeakPtr<Node> weakCell(cell);
        PromoCell::after(cell, static_cast<float>(i), [weakCell, pause] {
            if (Node* wobbling = weakCell.get()) {
                wobbling->runAction(RepeatForever::create(
                    Sequence::create(RotateTo::create(kWobbleOut, kWobbleAngle),
                                     RotateTo::create(kWobbleAcross, -kWobbleAngle),
                                     RotateTo::create(kWobbleBack, 0), DelayTime::create(pause))));
            }
        });
    }
}

void AddMoreView::play_anim() {
    // Comes before the checks, so that the strip still appears, without its animation, when the
    // timeline cannot be loaded.
    setVisible(true);
    Node* layout = getUINode();
    LayoutTimeline* timeline = LayoutReader::createTimeline(kLayoutFile);
    if (layout == nullptr || timeline == nullptr) {
        return;
    }
    layout->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
}

bool AddMoreView::getIsClickNodeCircle(Node* node, const Vec2& point, float diameter) {
    if (node == nullptr || !node->isVisible() || node->getOpacity() == 0 ||
        !NuboScreenManager::getInstance().getScreenNodeVisible(node)) {
        return false;
    }
    Node* parent = node->getParent();
    // The node's position is in its parent's space, so the point must be brought there before
    // measuring.
    const Vec2 local = parent == nullptr ? point : parent->convertToNodeSpace(point);
    // The edge itself is outside: with a diameter of 150, a point 74 away hits and one 75 away
    // misses.
    return local.distance(node->getPosition()) < diameter * 0.5f;
}

bool AddMoreView::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    Node* layout = getUINode();
    // Stored even when nothing was hit, which clears the cell of an earlier press.
    setClickNode(PromoCell::firstHit(PromoCell::children(layout, {kCellsName}), [point](Node* c) {
        return getIsClickNodeCircle(c, point, kTapDiameter);
    }));
    if (getClickNode() != nullptr) {
        return true;
    }
    Node* cells = PromoCell::child(layout, {kCellsName});
    for (Node* button : PromoCell::children(layout, {kInstallName})) {
        if (cells != nullptr && getIsClickNode(button, point)) {
            // A press on an install button is turned into a press on the cell with the same tag,
            // so onTouchEnded only has to deal with cells.
            setClickNode(cells->getChildByTag(button->getTag()));
            break;
        }
    }
    return getClickNode() != nullptr;
}

// Does not test the position again, so letting go anywhere opens the app that was pressed.
void AddMoreView::onTouchEnded(Touch*, Event*) {
    Node* pressed = getClickNode();
    if (!PromoCell::isChildOf(pressed, kCellsName)) {
        return;
    }
    AppManager* apps = AppManager::getInstance();
    // The hot apps are tried first and the new ones only if that fails, so a name found in both
    // opens the hot record.
    if (!PromoCell::openApp(apps->getHuoBaoApps(), pressed->getName())) {
        PromoCell::openApp(apps->getXinApps(), pressed->getName());
    }
}

ContentNeeds AddMoreView::contentNeeds() {
    return {"AddMoreView",
            {{kLayoutFile, {{kCellsName}, {kNamesName}, {kInstallName}}}},
            {PromoCell::kSpinnerFile},
            {},
            {},
            {}};
}

}  // namespace nubo
