#pragma once

#include <cstdint>

#include "engine/math/Color3B.h"

namespace nubo {

// Premultiplied 32-bit pixels (alpha in the top byte), rows `stride` pixels apart.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Pixels [x0, x1) of one target row and the texture position under them: 16.16 texture
// pixels at x0, measured so that whole numbers fall on texel centres, and the step per pixel.
struct TexturedSpan {
    std::uint32_t* row = nullptr;
    int x0 = 0;
    int x1 = 0;
    std::int64_t u = 0, v = 0, du = 0, dv = 0;
};

// Fills spans of a textured triangle: each pixel takes the bilinear sample of the texture under
// it (edge texels repeated outwards), tinted and faded, laid over or added to what is there.
// Texels that are clear all round a pixel leave it untouched.
//
// Two kernels give the same pixels: the vector one works four pixels at a time with SSE2 and is
// what x86-64 builds draw with; the scalar one, a pixel at a time, is what other processors run
// (tests run it everywhere against the vector one).
class SpanFiller {
public:
    enum class Blend { Over, Add };
    enum class Kernel { Vector, Scalar };
#ifdef __SSE2__
    static constexpr Kernel kFastest = Kernel::Vector;
#else
    static constexpr Kernel kFastest = Kernel::Scalar;
#endif

    // The vector kernel falls back to the scalar one where the build has no SSE2.
    SpanFiller(PixelRows texture, Blend blend, float opacity, Color3B tint,
               Kernel kernel = kFastest);

    bool hasTexels() const {
        return texture_.width > 0 && texture_.height > 0;
    }
    void fill(const TexturedSpan& span) const;

private:
    template <Blend kBlend>
    void fillScalar(const TexturedSpan& span) const;
#ifdef __SSE2__
    template <Blend kBlend>
    void fillVector(const TexturedSpan& span) const;
#endif
    // The sample at (u, v) tinted and faded; zero where its four texels are clear.
    [[gnu::always_inline]] inline std::uint32_t shade(std::int64_t u, std::int64_t v) const;

    PixelRows texture_;
    Blend blend_;
    Kernel kernel_;
    // Fixed-point factors out of 256: colour channels by tint and opacity, alpha by opacity.
    std::uint32_t red_, green_, blue_, alpha_;
    // Without a tint every channel takes the same factor.
    bool uniform_;
};

}  // namespace nubo
