#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/toolkit/ToolView.h"

namespace nubo {

// The first shelf of basket decoration: four tools (base, rim, pendant, flowers), only ever
// tapped, each opening its list.
class BasketDressUpToolView : public ToolView {
public:
    static constexpr const char* kLayoutFile = "2_dress_ui.csb";
    static constexpr const char* kPageName = "tool1";

    static BasketDressUpToolView* create() { return nubo::create<BasketDressUpToolView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun() override;
    void onToolClick(Touch* touch) override;
};

}  // namespace nubo
