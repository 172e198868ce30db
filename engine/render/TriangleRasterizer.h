#pragma once

#include <vector>

#include "engine/math/Color3B.h"
#include "engine/math/Vec2.h"
#include "engine/render/PixelClip.h"
#include "engine/render/SpanFiller.h"

namespace nubo {

// Fills textured triangles straight into premultiplied pixels: the texture is sampled
// bilinearly (edges repeated outwards) through each triangle's affine map, tinted and faded, and
// laid over or added to what is there. A pixel
// belongs to a triangle when its centre lies inside it, a centre on an edge to the triangle on that
// edge's right or lower side only, so that triangles sharing an edge neither leave a gap nor cover
// a pixel twice.
//
// This is the mesh path's speed: one pass over the covered pixels and nothing per triangle
// beyond its setup, where the general compositor costs several times as much per pixel.
class TriangleRasterizer {
public:
    using Blend = SpanFiller::Blend;
    using Kernel = SpanFiller::Kernel;

    TriangleRasterizer(PixelRows target, PixelRows texture, std::vector<PixelBox> clip, Blend blend,
                       float opacity, Color3B tint, Kernel kernel = SpanFiller::kFastest);

    // Positions in target pixels, texture coordinates in texture pixels (both from the top-left
    // corner of the first pixel).
    void fill(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2) const;

private:
    // The texture's step per target pixel along a row, also in 16.16 fixed point.
    struct RowStep {
        double du, dv;
        std::int64_t fixedDu, fixedDv;
    };

    void fillRow(int y, float left, float right, double u, double v, const RowStep& step) const;

    PixelRows target_;
    PixelClip clip_;
    SpanFiller filler_;
};

}  // namespace nubo
