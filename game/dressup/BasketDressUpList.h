#pragma once

#include <vector>

#include "game/dressup/BASKET_DRESS_UP_LIST.h"
#include "game/dressup/DressListRule.h"

namespace nubo {

// One list of basket decoration, a dress-list category whose style is its
// BASKET_DRESS_UP_LIST value.
struct BasketDressUpList : DressListRule {
    // The four lists in value order, as the basket's list and shelf read them.
    static const std::vector<DressListRule>& rules();
    // nullptr for a value that is no list.
    static const BasketDressUpList* find(int list);
};

}  // namespace nubo
