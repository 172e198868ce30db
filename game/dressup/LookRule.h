#pragma once

#include <string>
#include <vector>

#include "game/dressup/LookKind.h"

namespace nubo {

class NuboData;

// Where the compositor draws one kind of item and which choice of the run it shows.
struct LookRule {
    // The layout node the slots hang from: the view's UI node (girl, basket) or its background
    // node (venue).
    enum class Root { UI, Background };

    LookKind kind = LookKind::TouShi;
    // The name the flying copy carries; empty for kinds that never fly.
    std::string kindName = {};
    Root root = Root::UI;
    // One path of node names per slot, below the root; the hair has two slots.
    std::vector<std::vector<std::string>> slots = {};
    int (NuboData::*choice)() const = nullptr;
    // Items 1 to itemCount are offered somewhere in the game.
    int itemCount = 0;
};

}  // namespace nubo
