#pragma once

namespace nubo {

// How the moving hand goes away: removed for good, or hidden until the player has been idle
// for a while. Any value but MOVE_HEAD_REMOVE hides.
enum MOVEHEAD_REMOVE_STYLE {
    MOVE_HEAD_REMOVE = 1,
    MOVE_HEAD_HIDE = 2,
};

}  // namespace nubo
