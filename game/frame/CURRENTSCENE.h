#pragma once

namespace nubo {

// The scene the player is in; the scene switcher builds one view per value. The underlying type
// is fixed so that any number (from the host, say) is a value the scene table can refuse:
// without it, forming a number outside the list's bits is undefined.
enum CURRENTSCENE : int {
    CS_NONE = 0,
    CS_LOGO = 1,
    CS_HOME = 2,
    CS_MAP = 3,
    CS_MASK = 4,
    CS_BASKET = 5,
    CS_BASKET_DRESSUP = 6,
    CS_DRESSUP = 7,
    CS_SCENE = 8,
    CS_SHOW = 9,
    CS_TROPHY = 10,
};

}  // namespace nubo
