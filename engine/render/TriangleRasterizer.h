#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color3B.h"
#include "engine/math/Vec2.h"

namespace nubo {

// Premultiplied 32-bit pixels (alpha in the top byte), rows `stride` pixels apart.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A pixel rectangle [x0, x1) x [y0, y1) drawing may touch.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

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
    enum class Blend { Over, Add };

    TriangleRasterizer(PixelRows target, PixelRows texture, std::vector<PixelBox> clip, Blend blend,
                       float opacity, Color3B tint);

    // Positions in target pixels, texture coordinates in texture pixels (both from the top-left
    // corner of the first pixel).
    void fill(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2) const;

private:
    struct Span {
        std::uint32_t* row;
        int x0, x1;
        std::int64_t u, v, du, dv;  // 16.16 texture pixels at x0 and per pixel
    };

    void fillRow(int y, float left, float right, double u, double v, double du, double dv) const;
    template <Blend kBlend, bool kUniform>
    void fillSpan(const Span& span) const;
    // A texel times the tint and fade, channel by channel.
    [[gnu::always_inline]] inline std::uint32_t tinted(std::uint32_t texel) const;

    PixelRows target_;
    PixelRows texture_;
    std::vector<PixelBox> clip_;
    Blend blend_;
    // Fixed-point factors out of 256: colour channels by tint and opacity, alpha by opacity.
    std::uint32_t red_, green_, blue_, alpha_;
};

}  // namespace nubo
