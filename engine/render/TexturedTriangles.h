#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Vec2.h"

namespace nubo {

// Triangles to draw with a texture: per vertex a position in node space and a point of the
// texture in pixels from its top-left corner; every three indices make one triangle.
struct TexturedTriangles {
    std::span<const Vec2> positions;
    std::span<const Vec2> texCoords;
    std::span<const std::uint16_t> indices;
};

}  // namespace nubo
