/*
 * Loads the shelf's layout, hands out the list view's rules as its own, and passes a chosen
 * category up to the parent view.
 */
#include "game/dressup/DressUpToolView.h"

#include "game/dressup/DressUpListView.h"
#include "game/dressup/DressUpView.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

void DressUpToolView::onRun() {
    loadLayout(kLayoutFile, ALIGN_RIGHT_BOTTOM, SCALE_SMALL);
}

const std::vector<DressListRule>& DressUpToolView::getRules() const {
    return DressUpListView::rules();
}

void DressUpToolView::openList(int style) {
    // Only a DressUpView parent can take the request; with another parent or none the cast gives
    // null and nothing opens.
    if (auto* view = dynamic_cast<DressUpView*>(getParent())) {
        view->onAddList(static_cast<DRESS_UP_LIST>(style));
    }
}

ContentNeeds DressUpToolView::contentNeeds() {
    return {.owner = "DressUpToolView",
            .layouts = {shelfNeed(kLayoutFile, kPageName, DressUpListView::rules())},
            .sounds = {NuboSoundManager::kClickSound}};
}

}  // namespace nubo
