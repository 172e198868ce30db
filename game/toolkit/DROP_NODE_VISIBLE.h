#pragma once

namespace nubo {

// What becomes of the picked-up node once its dragged copy has flown back.
enum DROP_NODE_VISIBLE {
    // Shown again, together with its shadows.
    DROP_NODE_SHOW = 0,
    // Made (or kept) invisible: the item was used up.
    DROP_NODE_HIDE = 1,
    // Left as it is.
    DROP_NODE_KEEP = 2,
};

}  // namespace nubo
