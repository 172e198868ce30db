#pragma once

#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/dressup/DressListView.h"
#include "game/dressup/SCENE_LIST.h"

namespace nubo {

// The venue decoration list: wall, floor, stage, flower stand, ribbons and table. Only the
// ribbons can be taken off; the clear icon of every other category puts item 1 back.
class SceneListView : public DressListView {
public:
    static constexpr const char* kLayoutFile = "list.csb";

    static SceneListView* create() { return nubo::create<SceneListView>(); }
    static const std::vector<DressListRule>& rules();
    static ContentNeeds contentNeeds();

    void onRun() override;
    const std::vector<DressListRule>& getRules() const override { return rules(); }
    void onAddList(SCENE_LIST list) { DressListView::onAddList(list); }

protected:
    NuboListIconView* createIcon() const override;
};

}  // namespace nubo
