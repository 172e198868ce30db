/*
 * Overwrites all four bytes of each visited pixel, with no blending.
 */
#include "game/toolkit/NuboDrawCopyManager.h"

#include <cstring>

namespace nubo {

void NuboDrawCopyManager::drawCopyData() {
    forEachPaintedPixel([](std::uint8_t* canvas, const std::uint8_t* source, const DrawRect&, int,
                           int) { std::memcpy(canvas, source, 4); });
}

}  // namespace nubo
