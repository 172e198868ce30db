#pragma once

#include "game/toolkit/NuboListIconView.h"

namespace nubo {

// One item of the basket decoration list: applying it writes the choice and flies the item to
// the basket; the clear icon redraws the slot at once.
class BasketDressUpListIconView : public NuboListIconView {
public:
    static BasketDressUpListIconView* create() { return nubo::create<BasketDressUpListIconView>(); }

    void onClick() override;
};

}  // namespace nubo
