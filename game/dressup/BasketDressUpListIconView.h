#pragma once

#include "game/dressup/DressListIconView.h"

namespace nubo {

// An icon of the basket decoration list.
class BasketDressUpListIconView : public DressListIconView {
public:
    static BasketDressUpListIconView* create() { return nubo::create<BasketDressUpListIconView>(); }
};

}  // namespace nubo
