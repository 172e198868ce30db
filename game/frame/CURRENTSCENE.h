#pragma once

namespace nubo {

// The scene the player is in; the scene switcher builds one view per value.
enum CURRENTSCENE {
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
