#pragma once

namespace nubo {

// Where on its node the click hand points. Any other value points at the node's position.
enum HEADPOSITION {
    HEAD_LEFT_BOTTOM = 3,
    HEAD_RIGHT_MIDDLE = 5,
    HEAD_CENTRE = 7,
};

}  // namespace nubo
