/*
 * Polls for an app's icon with a chain of one-shot timers. tryShow looks the record up and either
 * hands it to the ready step and stops, or runs the waiting step, asks for the icon and books its
 * own next call. List and index travel between tries rather than a record pointer, which a changed
 * list would leave dangling.
 */
#include "game/promo/PromoIconWait.h"

#include <utility>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"
#include "game/promo/AppManager.h"
#include "game/promo/PromoCell.h"

namespace nubo {

const std::vector<APP_TYPE>& PromoIconWait::records(List list) {
    AppManager* apps = AppManager::getInstance();
    switch (list) {
        case List::Xin:
            return apps->getXinApps();
        case List::HuoBao:
            return apps->getHuoBaoApps();
        case List::TuiChu:
            // Leaves the switch for the shared return below, so every path returns a list.
            break;
    }
    return apps->getTuiChuApps();
}

const APP_TYPE* PromoIconWait::record(List list, int index) {
    const std::vector<APP_TYPE>& all = records(list);
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        return nullptr;
    }
    // Points into the manager's own list, so use it at once and do not keep it across tries.
    return &all[static_cast<std::size_t>(index)];
}

void PromoIconWait::requestIcon(List list, int index) {
    AppManager* apps = AppManager::getInstance();
    switch (list) {
        case List::Xin:
            apps->addPngHttp(index);
            return;
        case List::HuoBao:
            apps->addPngHttp3(index);
            return;
        case List::TuiChu:
            apps->addPngHttp2(index);
            return;
    }
}

void PromoIconWait::showWhenLoaded(Node* owner, Node* cell, List list, int index, float retryDelay,
                                   Steps steps) {
    tryShow(owner, cell, list, index, retryDelay, std::move(steps), false);
}

void PromoIconWait::tryShow(Node* owner, Node* cell, List list, int index, float retryDelay,
                            Steps steps, bool waited) {
    const APP_TYPE* found = record(list, index);
    if (found == nullptr) {
        return;
    }
    if (found->hasIcon) {
        steps.ready(cell, *found, waited);
        return;
    }
    // waiting may be left empty, but ready must be set, since it is called without a test.
    if (steps.waiting) {
        steps.waiting(cell, *found);
    }
    requestIcon(list, index);
    // The timer is an action of owner, so owner is captured plainly; the cell can go away on its
    // own and is held weakly.
    WeakPtr<Node> weakCell(cell);
    PromoCell::after(owner, retryDelay,
                     [owner, weakCell, list, index, retryDelay, steps = std::move(steps)] {
                         if (Node* waiting = weakCell.get()) {
                             // Passes true from the second try on, so ready can tell a late icon
                             // from one that was there at once.
                             tryShow(owner, waiting, list, index, retryDelay, steps, true);
                         }
                     });
}

}  // namespace nubo
