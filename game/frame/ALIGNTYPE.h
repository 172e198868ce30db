#pragma once

namespace nubo {

// Where a loaded layout goes in the window; values outside 2 to 10 behave as ALIGN_NONE, so the
// type is int-based to hold any value a caller passes.
enum ALIGNTYPE : int {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_LEFT_BOTTOM = 3,
    ALIGN_LEFT_TOP = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_CENTER_TOP = 6,
    ALIGN_RIGHT_BOTTOM = 7,
    ALIGN_RIGHT_TOP = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_CENTER_BOTTOM = 10,
};

}  // namespace nubo
