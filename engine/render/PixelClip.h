#pragma once

#include <algorithm>
#include <vector>

namespace nubo {

// A pixel rectangle [x0, x1) x [y0, y1) drawing may touch.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// The whole-pixel boxes a draw may touch, cut to its target's pixels.
class PixelClip {
public:
    PixelClip(std::vector<PixelBox> boxes, int width, int height);

    // All of the boxes together; empty (x0 >= x1 or y0 >= y1) when they are.
    const PixelBox& bounds() const { return bounds_; }

    // Calls `run(x0, x1)` for each part of row y's columns [first, end) that lies in a box.
    template <class Run>
    void eachRun(int y, int first, int end, Run run) const {
        for (const PixelBox& box : boxes_) {
            if (y < box.y0 || y >= box.y1) {
                continue;
            }
            int x0 = std::max(first, box.x0), x1 = std::min(end, box.x1);
            if (x0 < x1) {
                run(x0, x1);
            }
        }
    }

private:
    std::vector<PixelBox> boxes_;
    PixelBox bounds_;
};

}  // namespace nubo
