#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/dressup/DressToolView.h"

namespace nubo {

// The girl dress-up shelf at the bottom right: hair, head ornament, necklace, dress, shoes.
class DressUpToolView : public DressToolView {
public:
    static constexpr const char* kLayoutFile = "3_ui.csb";
    static constexpr const char* kPageName = "tool1";

    static DressUpToolView* create() { return nubo::create<DressUpToolView>(); }
    static ContentNeeds contentNeeds();

    void onRun() override;

protected:
    const std::vector<DressListRule>& getRules() const override;
    void openList(int style) override;
};

}  // namespace nubo
