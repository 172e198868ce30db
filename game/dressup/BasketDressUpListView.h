#pragma once

#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/dressup/BASKET_DRESS_UP_LIST.h"
#include "game/dressup/DressListView.h"

namespace nubo {

// The icon list of basket decoration: a clear icon, then the eight items of the chosen list.
// The base is reset to base 1 by the clear icon; the rim, pendant and flowers are taken off.
class BasketDressUpListView : public DressListView {
public:
    static constexpr const char* kLayoutFile = "list.csb";

    static BasketDressUpListView* create() { return nubo::create<BasketDressUpListView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun() override;
    const std::vector<DressListRule>& getRules() const override;
    void onAddList(BASKET_DRESS_UP_LIST list) { DressListView::onAddList(list); }

protected:
    NuboListIconView* createIcon() const override;
};

}  // namespace nubo
