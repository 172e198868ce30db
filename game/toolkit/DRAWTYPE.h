#pragma once

namespace nubo {

// How a painting step blends canvas pixels toward the source picture.
enum DRAWTYPE {
    DRAW_COPY = 0,
    DRAW_COVER = 1,
    DRAW_CLEAR = 2,
};

}  // namespace nubo
