/*
 * Draws the node's content size as one filled polygon in the node's colour, with the opacity as
 * its alpha; an empty or fully transparent rectangle draws nothing.
 */
#include "engine/widgets/ColorRect.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace nubo {

bool ColorRect::init(Color3B color, Size size) {
    setColor(color);
    setContentSize(size);
    return true;
}

void ColorRect::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    const Size& size = getContentSize();
    if (opacity <= 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    // Opacity above 1 counts as 1; 0.5 gives 127.5, rounded to 128.
    auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * std::min(opacity, 1.0f)));
    renderer.fillPolygon({{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}},
                         Color4B(getColor(), alpha), transform);
}

}  // namespace nubo
