#pragma once

#include <cstddef>

#include "engine/render/SurfaceCache.h"

namespace nubo {

// The copies that drawing derives from textures, shared by every renderer of the process so
// that their memory has one bound. The director's "drop cached data" empties them.
class RenderCaches {
public:
    // Tinted copies of textures drawn with a lasting tint (a greyed-out button).
    static constexpr std::size_t kTintedBytes = 16u * 1024u * 1024u;
    // Textures resampled to the scale they are drawn at (backgrounds fitted to the window).
    static constexpr std::size_t kResampledBytes = 48u * 1024u * 1024u;
    // Small textures (particles) ringed by clear texels, which turned samples take faster. Kept
    // small: every particle system makes a texture of its own, and the copies of textures that
    // are gone stay until they are evicted.
    static constexpr std::size_t kBorderedBytes = 1024u * 1024u;

    static RenderCaches& getInstance();

    SurfaceCache& tinted() { return tinted_; }
    SurfaceCache& resampled() { return resampled_; }
    SurfaceCache& bordered() { return bordered_; }
    void clear();

private:
    RenderCaches();

    SurfaceCache tinted_{kTintedBytes};
    SurfaceCache resampled_{kResampledBytes};
    SurfaceCache bordered_{kBorderedBytes};
};

}  // namespace nubo
