#pragma once

#include "game/dressup/DressListIconView.h"

namespace nubo {

// An icon of the girl dress-up list.
class DressUpListIconView : public DressListIconView {
public:
    static DressUpListIconView* create() { return nubo::create<DressUpListIconView>(); }
};

}  // namespace nubo
