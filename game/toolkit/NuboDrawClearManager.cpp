/*
 * Blends the source into the canvas over the pixels that the inherited forEachPaintedPixel visits.
 */
#include "game/toolkit/NuboDrawClearManager.h"

namespace nubo {

void NuboDrawClearManager::drawClearData() {
    forEachPaintedPixel(
        [](std::uint8_t* canvas, const std::uint8_t* source, const DrawRect&, int, int) {
            for (int c = 0; c < 4; ++c) {
                // Canvas 100 and source 200 give 140. The cast truncates, so repeated passes can
                // stop short: 199 toward 200 gives 199.4 and stays 199.
                canvas[c] = static_cast<std::uint8_t>(0.6f * static_cast<float>(canvas[c]) +
                                                      0.4f * static_cast<float>(source[c]));
            }
        });
}

}  // namespace nubo
