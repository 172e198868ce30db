#pragma once

#include <optional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SurfaceCache.h"

namespace nubo {

// A draw laid down from a resampled copy, as far as its pixels go: which copy, how it is laid,
// and where the copy's top-left lands on the target, in whole pixels. Two draws of the same
// copy with the same opacity and blending lay the same pixels, moved by the difference of
// their places.
struct LaidCopy {
    SurfaceCache::Key copy{};
    float opacity = 1;
    Renderer::Blend blend = Renderer::Blend::Normal;
    double x = 0, y = 0;

    bool laysTheSamePixelsAs(const LaidCopy& other) const {
        return copy == other.copy && opacity == other.opacity && blend == other.blend;
    }
};

// A frame's drawing operations in order, each a copy laid down or (none) anything else.
using DrawnOperations = std::vector<std::optional<LaidCopy>>;

}  // namespace nubo
