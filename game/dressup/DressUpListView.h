#pragma once

#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/dressup/DRESS_UP_LIST.h"
#include "game/dressup/DressListView.h"

namespace nubo {

// The girl dress-up list: hair, head ornament, necklace, dress and shoes. Hair, dress and shoes
// are reset to style 1 by the clear icon; the ornament and the necklace are taken off.
class DressUpListView : public DressListView {
public:
    static constexpr const char* kLayoutFile = "3_list.csb";

    static DressUpListView* create() { return nubo::create<DressUpListView>(); }
    static const std::vector<DressListRule>& rules();
    static ContentNeeds contentNeeds();

    void onRun() override;
    const std::vector<DressListRule>& getRules() const override { return rules(); }
    void onAddList(DRESS_UP_LIST list) { DressListView::onAddList(list); }

protected:
    NuboListIconView* createIcon() const override;
};

}  // namespace nubo
