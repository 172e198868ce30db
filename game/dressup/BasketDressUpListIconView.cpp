/*
 * Turns a click on a basket icon into a stored choice and its display. The icon's style selects a
 * table row, whose member pointers supply the setter and the scene operation, so one handler
 * serves all four lists. The choice is stored before the scene is called.
 */
#include "game/dressup/BasketDressUpListIconView.h"

#include "game/dressup/BasketDressUpList.h"
#include "game/dressup/BasketDressUpView.h"
#include "game/frame/NuboData.h"
#include "game/steps/StepNodes.h"
#include "game/toolkit/NuboListView.h"

namespace nubo {
void BasketDressUpListIconView::onClick() {
    auto* list = dynamic_cast<NuboListView*>(getListView());
    auto* scene = list ? dynamic_cast<BasketDressUpView*>(list->getParent()) : nullptr;
    const BasketDressUpList* entry = BasketDressUpList::find(getIconStyle());
    if (!scene || !entry) {
        return;
    }
    NuboData& data = NuboData::getInstance();
    int n = getIconNum();
    // Icon 0 clears: the base list stores 1, the others 0.
    if (n == 0) {
        (data.*entry->choose)(entry->clearValue);
        (scene->*entry->show)(false, nullptr, {});
        return;
    }
    // An item pulled out of the list flies from where it was dropped.
    Node* copy = list->getDropingView();
    Vec2 start = StepNodes::worldPosition(copy ? copy : static_cast<Node*>(this));
    (data.*entry->choose)(n);
    (scene->*entry->show)(true, this, start);
}

}  // namespace nubo
