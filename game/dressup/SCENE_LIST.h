#pragma once

namespace nubo {

// Which list of venue items is shown; also the icons' style.
enum SCENE_LIST {
    SCENE_QIANG = 1,
    SCENE_DIMIAN = 2,
    SCENE_LITAI = 3,
    SCENE_HUALAN = 4,
    SCENE_CAIDAI = 5,
    SCENE_ZHUOZI = 6,
};

}  // namespace nubo
