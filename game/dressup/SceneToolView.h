#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/dressup/DressToolView.h"

namespace nubo {

// The venue decoration shelf across the bottom: wall, floor, stage ("taizi"), flower stand,
// ribbons, table.
class SceneToolView : public DressToolView {
public:
    static constexpr const char* kLayoutFile = "4_ui.csb";
    static constexpr const char* kPageName = "tool1";

    static SceneToolView* create() { return nubo::create<SceneToolView>(); }
    static ContentNeeds contentNeeds();

    void onRun() override;

protected:
    const std::vector<DressListRule>& getRules() const override;
    void openList(int style) override;
};

}  // namespace nubo
