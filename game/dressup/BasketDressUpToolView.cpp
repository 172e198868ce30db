#include "game/dressup/BasketDressUpToolView.h"

#include "game/dressup/BasketDressUpList.h"
#include "game/dressup/BasketDressUpView.h"

namespace nubo {

void BasketDressUpToolView::onRun() {
    loadLayout(kLayoutFile, ALIGN_CENTER_BOTTOM, SCALE_SMALL);
}

void BasketDressUpToolView::onToolClick(Touch*) {
    openClickedTool();
}

const std::vector<DressListRule>& BasketDressUpToolView::getRules() const {
    return BasketDressUpList::rules();
}

void BasketDressUpToolView::openList(int style) {
    if (auto* scene = dynamic_cast<BasketDressUpView*>(getParent())) {
        scene->onAddList(static_cast<BASKET_DRESS_UP_LIST>(style));
    }
}

ContentNeeds BasketDressUpToolView::contentNeeds() {
    return {.owner = "BasketDressUpToolView",
            .layouts = {shelfNeed(kLayoutFile, kPageName, BasketDressUpList::rules())}};
}

}  // namespace nubo
