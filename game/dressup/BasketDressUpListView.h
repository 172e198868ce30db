#pragma once

#include <string>

#include "engine/content/ContentNeeds.h"
#include "game/dressup/BASKET_DRESS_UP_LIST.h"
#include "game/toolkit/NuboListView.h"

namespace nubo {

// The icon list of basket decoration: a clear icon, then the eight items of the chosen list.
class BasketDressUpListView : public NuboListView {
public:
    static constexpr const char* kLayoutFile = "list.csb";
    static constexpr const char* kClearFile = "clear.png";
    static constexpr const char* kPictureSuffix = ".png";
    // Icon names, for scripts and tests: "clear", "item1" ... "item8".
    static constexpr const char* kClearName = "clear";
    static constexpr const char* kItemName = "item";

    static BasketDressUpListView* create() { return nubo::create<BasketDressUpListView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();
    static std::string iconFile(const char* prefix, int n);

    void onRun() override;
    // Fills the list with that list's icons and slides it in; a value that is no list leaves
    // only the clear icon and hides the list.
    void onAddList(BASKET_DRESS_UP_LIST list);
};

}  // namespace nubo
