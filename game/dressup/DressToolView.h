#pragma once

#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/dressup/DressListRule.h"
#include "game/frame/ALIGNTYPE.h"
#include "game/frame/SCALETYPE.h"
#include "game/toolkit/ToolView.h"

namespace nubo {

// The shelf of a dress-up scene: one tool per category, only clicked. A click lifts the tool,
// which marks the open category, and opens its list.
class DressToolView : public ToolView {
public:
    void onToolClick(Touch* touch) override;

    // The shelf layout with one hit-tested tool per category on its first page.
    static LayoutNeed shelfNeed(const char* layoutFile, const char* pageName,
                                const std::vector<DressListRule>& rules);

protected:
    virtual const std::vector<DressListRule>& getRules() const = 0;
    virtual void openList(int style) = 0;
    // Loads the shelf layout as the UI node: a horizontal shelf whose tools are pulled out.
    void loadLayout(const char* file, ALIGNTYPE align, SCALETYPE scale);
};

}  // namespace nubo
