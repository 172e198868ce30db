#pragma once

#include <optional>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/render/PixelClip.h"
#include "engine/render/SpanFiller.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace nubo {

// A context's target and a texture opened for drawing straight into the pixels, where that
// draws what cairo would: normal or additive blending into an ARGB image within whole-pixel
// clips, from an ARGB image. That is how the game's scenes draw, and there our rasterisers
// cost a fraction of the general compositor.
struct DirectTarget {
    cairo_surface_t* surface = nullptr;
    PixelRows target;
    PixelRows texture;
    // In the target's pixels; empty when nothing can show.
    std::vector<PixelBox> clip;
    SpanFiller::Blend blend = SpanFiller::Blend::Over;
    // From the context's device space to the target's pixels.
    AffineTransform fromDevice;

    // None when the context or the texture is not one of those; both surfaces are flushed
    // otherwise.
    static std::optional<DirectTarget> open(cairo_t* cr, cairo_surface_t* texture);
    // Draws from `texels` instead of the texture opened with: a copy of it in the same ARGB
    // layout.
    void useTexels(cairo_surface_t* texels);
    // Tells cairo that the target's pixels were drawn into.
    void markDrawn() const;
};

}  // namespace nubo
