#pragma once

namespace nubo {

// When a press on a shelf tool turns into a drag.
enum TOOL_DROP_TYPE {
    // Tools are only clicked; a move never starts a drag.
    TOOL_DROP_CLICK_ONLY = 0,
    // The first move of a press on a tool starts a drag.
    TOOL_DROP_FREE = 1,
    // A drag starts once the finger has been pulled away from the shelf far enough.
    TOOL_DROP_PULL_OUT = 2,
};

}  // namespace nubo
