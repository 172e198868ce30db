#pragma once

namespace nubo {

// Which list of basket decoration is shown; also the icons' IconStyle.
enum BASKET_DRESS_UP_LIST {
    BASKET_DIBU = 1,
    BASKET_HUABIAN = 2,
    BASKET_GUAJIAN = 3,
    BASKET_ZHUANGSHI = 4,
};

}  // namespace nubo
