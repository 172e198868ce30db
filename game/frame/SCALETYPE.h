#pragma once

namespace nubo {

// How a loaded layout is scaled to the window; values outside 2 to 6 behave as SCALE_NONE, so
// the type is int-based to hold any value a caller passes.
enum SCALETYPE : int {
    SCALE_NONE = 1,
    SCALE_BIG = 2,
    SCALE_SMALL = 3,
    SCALE_FULL = 4,
    SCALE_FULL_X = 5,
    SCALE_FULL_Y = 6,
};

}  // namespace nubo
