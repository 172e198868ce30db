#pragma once

#include <optional>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/render/PixelClip.h"
#include "engine/render/SpanFiller.h"

namespace nubo {

// Fills a rectangle of a texture under an affine map (a parallelogram on the target) straight
// into premultiplied pixels, as the compositor draws a clipped, turned image: each pixel takes
// the bilinear sample at its centre of the whole texture (so the texels just outside the
// rectangle show through the filter, and past the texture's edges it is clear), weighted by
// the part of the pixel the parallelogram covers, tinted, faded, and laid over or added to
// what is there.
//
// Rows are cut at the parallelogram's edges: the pixels wholly inside go to the span kernels,
// the few an edge crosses take the exact area of the parallelogram within them.
class QuadRasterizer {
public:
    using Blend = SpanFiller::Blend;
    using Kernel = SpanFiller::Kernel;

    // `texture` may hold the texels `clearBorder` texels in from its top-left corner, ringed by
    // clear ones: a small texture's samples at its edges then need no bounds checks, and draw
    // the same pixels, as past the texture's edges it is clear either way.
    QuadRasterizer(PixelRows target, PixelRows texture, std::vector<PixelBox> clip, Blend blend,
                   float opacity, Color3B tint, Kernel kernel = SpanFiller::kFastest,
                   int clearBorder = 0);

    // `source` in texture pixels from the texture's top-left corner; `toTarget` takes texture
    // pixels to target pixels (both from the top-left corner of the first pixel).
    void fill(const Rect& source, const AffineTransform& toTarget) const;
    // As a filter paints a whole image: every pixel whose centre lies in the parallelogram
    // takes its sample as it is, without weighing the part of it covered. With `source` the
    // texture grown by half a texel on each side, that is every pixel the filter reaches.
    void fillSampled(const Rect& source, const AffineTransform& toTarget) const;

private:
    struct Outline;
    struct Sides;
    struct RowPiece;
    // Target pixels to texture positions, measured so that whole numbers fall on texel centres.
    struct TextureMap {
        double u0, v0, dudx, dudy, dvdx, dvdy;
        std::int64_t fixedDu, fixedDv;
    };

    struct Placed;

    // The parallelogram on the target and the map back to the texture; none when it covers
    // nothing or nothing can be drawn.
    std::optional<Placed> place(const Rect& source, const AffineTransform& toTarget) const;
    // Row y of the parallelogram.
    void fillRow(int y, const Outline& quad, const Sides& sides, const TextureMap& map) const;
    // Pixels [x0, x1) of a row, each weighted by the part of it the row's piece of the
    // parallelogram covers.
    void fillEdge(const RowPiece& row, int x0, int x1, const TextureMap& map) const;
    TexturedSpan spanAt(int y, int x0, int x1, const TextureMap& map) const;

    PixelRows target_;
    PixelClip clip_;
    SpanFiller filler_;
    // The clear border, in the spans' 16.16 fixed point.
    std::int64_t borderOffset_;
};

}  // namespace nubo
