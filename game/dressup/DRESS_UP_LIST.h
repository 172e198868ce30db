#pragma once

namespace nubo {

// Which list of girl dress-up items is shown; also the icons' style.
enum DRESS_UP_LIST {
    DRESS_UP_TOUFA = 1,
    DRESS_UP_TOUSHI = 2,
    DRESS_UP_XIANGLIAN = 3,
    DRESS_UP_LIANYIQUN = 4,
    DRESS_UP_XIEZI = 5,
};

}  // namespace nubo
