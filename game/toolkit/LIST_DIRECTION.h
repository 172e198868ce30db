#pragma once

namespace nubo {

// Which way an icon list scrolls, and so which way an item is pulled out of it.
enum LIST_DIRECTION {
    // Scrolls up and down; an item comes out when the finger moves sideways.
    LIST_VERTICAL = 1,
    // Scrolls left and right; an item comes out when the finger moves up or down.
    LIST_HORIZONTAL = 2,
};

}  // namespace nubo
