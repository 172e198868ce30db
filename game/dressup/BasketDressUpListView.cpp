#include "game/dressup/BasketDressUpListView.h"

#include "game/dressup/BasketDressUpList.h"
#include "game/dressup/BasketDressUpListIconView.h"

namespace nubo {

void BasketDressUpListView::onRun() {
    loadLayout(kLayoutFile);
}

const std::vector<DressListRule>& BasketDressUpListView::getRules() const {
    return BasketDressUpList::rules();
}

NuboListIconView* BasketDressUpListView::createIcon() const {
    return BasketDressUpListIconView::create();
}

ContentNeeds BasketDressUpListView::contentNeeds() {
    return listNeeds("BasketDressUpListView", kLayoutFile, BasketDressUpList::rules());
}

}  // namespace nubo
