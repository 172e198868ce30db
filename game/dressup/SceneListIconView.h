#pragma once

#include "game/dressup/DressListIconView.h"

namespace nubo {

// An icon of the venue decoration list.
class SceneListIconView : public DressListIconView {
public:
    static SceneListIconView* create() { return nubo::create<SceneListIconView>(); }
};

}  // namespace nubo
