#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vec2.h"

namespace nubo {

// Where a shelf tool was authored, so that it can be put back after it was dragged or lifted.
struct TOOLPOSITION {
    // The page node's name followed directly by the tool node's name.
    std::string key;
    std::int32_t tag = 0;
    Vec2 position;
    // Degrees.
    float rotation = 0;
};

}  // namespace nubo
