/*
 * Applies a tapped or dropped icon: its style selects a rule from the list, and the rule's member
 * pointers say which NuboData setter and which SaveFaceView method to call.
 */
#include "game/dressup/DressListIconView.h"

#include "engine/scene/Sprite.h"
#include "game/dressup/DressListView.h"
#include "game/dressup/SaveFaceView.h"
#include "game/frame/NuboData.h"
#include "game/steps/StepNodes.h"

namespace nubo {
DressListView* DressListIconView::getDressList() const {
    return dynamic_cast<DressListView*>(getListView());
}

Vec2 DressListIconView::getStartPoint() {
    DressListView* list = getDressList();
    Sprite* copy = list ? list->getDropingView() : nullptr;
    return StepNodes::worldPosition(copy ? static_cast<Node*>(copy) : this);
}

void DressListIconView::onClick() {
    DressListView* list = getDressList();
    auto* view = list ? dynamic_cast<SaveFaceView*>(list->getParent()) : nullptr;
    const DressListRule* rule = list ? list->findRule(getIconStyle()) : nullptr;
    // Without a list, a SaveFaceView as its parent or a matching rule, nothing is written.
    if (!view || !rule) {
        return;
    }
    NuboData& data = NuboData::getInstance();
    int n = getIconNum();
    // In both branches the choice is stored before it is shown. For the clear icon this order
    // matters most, since show then receives no icon to take a number from.
    if (n != 0) {
        (data.*rule->write)(n);
        (view->*rule->show)(true, this, getStartPoint());
        return;
    }
    (data.*rule->write)(rule->clearValue);
    (view->*rule->show)(false, nullptr, {});
}

}  // namespace nubo
