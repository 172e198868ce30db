#include "game/toolkit/NuboDrawCoverManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nubo {

int NuboDrawCoverManager::coverDistance(int dx, int dy) {
    if (dx == 0) {
        return std::abs(dy);
    }
    if (dy == 0) {
        return std::abs(dx);
    }
    return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

void NuboDrawCoverManager::drawCoverData() {
    const float radius = static_cast<float>(radius_);
    forEachPaintedPixel([radius](std::uint8_t* canvas, const std::uint8_t* source,
                                 const DrawRect& rect, int x, int y) {
        if (radius == 0) {
            return;
        }
        float d = static_cast<float>(coverDistance(x - rect.centreX, y - rect.centreY));
        float t = (radius - d) / radius;
        for (int c = 0; c < 4; ++c) {
            float value =
                (1 - t) * static_cast<float>(canvas[c]) + t * static_cast<float>(source[c]);
            // Off-centre corners of a gap area can lie past the radius, where t turns negative;
            // the clamp keeps the truncation to 8 bits defined.
            canvas[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
        }
    });
}

}  // namespace nubo
