/*
 * Keeps segments in a list that each draw replays in full through the renderer.
 */
#include "engine/render/LineNode.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace nubo {

void LineNode::addSegment(Vec2 from, Vec2 to, float width, Color4B color) {
    segments_.push_back({from, to, width, color});
}

void LineNode::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    for (const Segment& s : segments_) {
        Color4B color = s.color;
        // Fades a copy, so the stored alpha survives: 200 at opacity 0.5 draws as 100.
        color.a = static_cast<std::uint8_t>(std::lround(color.a * opacity));
        renderer.drawSegment(s.from, s.to, s.width, color, transform);
    }
}

}  // namespace nubo
