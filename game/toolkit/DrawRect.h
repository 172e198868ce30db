#pragma once

namespace nubo {

// A pixel area of one stroke step, inclusive bounds; a circle paints only the pixels strictly
// inside the brush radius round its centre.
struct DrawRect {
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;
    int centreX = 0;
    int centreY = 0;
    bool isCircle = false;
};

}  // namespace nubo
