#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/dressup/DressListRule.h"
#include "game/toolkit/NuboListView.h"

namespace nubo {

// The icon list of a dress-up scene: filled per category with a clear icon and the category's
// items, which are tapped or pulled out and dropped to apply them. Subclasses load their layout
// and say which categories they offer and which icon kind they make.
class DressListView : public NuboListView {
public:
    static constexpr const char* kClearFile = "clear.png";
    // Icon names, for scripts and tests: "clear", "item1", "item2" ...
    static constexpr const char* kClearName = "clear";
    static constexpr const char* kItemName = "item";
    static constexpr const char* kLogNoCategory = "dress list: no category %d, the list hides";

    virtual const std::vector<DressListRule>& getRules() const = 0;
    // The category of this style, or nullptr.
    const DressListRule* findRule(int style) const;
    // Replaces the list with the category's clear icon and items and scrolls it once from its
    // end to its start; a style it does not offer leaves only the clear icon and hides it.
    void onAddList(int style);

    // The clear icon's and every item icon's picture, and the list layout's parts.
    static ContentNeeds listNeeds(const char* owner, const char* layoutFile,
                                  const std::vector<DressListRule>& rules);

protected:
    virtual NuboListIconView* createIcon() const = 0;
    // Loads the list layout at the window's bottom right, scaled to fit, as the UI node.
    void loadLayout(const char* file);

private:
    NuboListIconView* makeIcon(int num, int style, const std::string& lockKey,
                               const std::string& file);
};

}  // namespace nubo
