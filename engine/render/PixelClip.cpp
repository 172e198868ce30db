/*
 * Cuts boxes to the target once, on construction, and gathers their common bounds.
 */
#include "engine/render/PixelClip.h"

#include <utility>

namespace nubo {

PixelClip::PixelClip(std::vector<PixelBox> boxes, int width, int height)
    : boxes_(std::move(boxes)), bounds_{width, height, 0, 0} {
    for (PixelBox& box : boxes_) {
        box.x0 = std::max(box.x0, 0);
        box.y0 = std::max(box.y0, 0);
        box.x1 = std::min(box.x1, width);
        box.y1 = std::min(box.y1, height);
        // The bounds start inverted, from (width, height) to (0, 0), so without boxes they stay
        // empty.
        bounds_ = {std::min(bounds_.x0, box.x0), std::min(bounds_.y0, box.y0),
                   std::max(bounds_.x1, box.x1), std::max(bounds_.y1, box.y1)};
    }
}

}  // namespace nubo
