#pragma once

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/math/Color3B.h"

namespace nubo {

// Premultiplied 32-bit pixels (alpha in the top byte), rows `stride` pixels apart.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Far enough past any target or texture that clamping a position there changes nothing drawn,
// near enough that the spans' fixed-point arithmetic cannot overflow.
constexpr double kFarTexturePosition = 1 << 24;

// `value` in the spans' 16.16 fixed point, rounded half away from zero, kept within
// +-kFarTexturePosition first (NaN becomes -kFarTexturePosition).
std::int64_t toFixed(double value);

// Pixels [x0, x1) of one target row and the texture position under them: 16.16 texture
// pixels at x0, measured so that whole numbers fall on texel centres, and the step per pixel.
struct TexturedSpan {
    std::uint32_t* row = nullptr;
    int x0 = 0;
    int x1 = 0;
    std::int64_t u = 0, v = 0, du = 0, dv = 0;
};

// Fills spans of a textured shape: each pixel takes the bilinear sample of the texture under it,
// tinted and faded, laid over or added to what is there. Texels that are clear all round a pixel
// leave it untouched.
//
// Three kernels give the same pixels: the wide one works eight pixels at a time with AVX2 where
// the processor has it and is what x86-64 builds draw with; the vector one, four at a time with
// SSE2, draws what the wide one cannot (pixels whose texels reach past the texture's edges,
// the last few of a span, processors without AVX2); the scalar one, a pixel at a time, is what
// other processors run (tests run all three everywhere against each other). Pixels that a
// shape's edge crosses are weighted by their coverage, a pixel at a time in every kernel.
class SpanFiller {
public:
    enum class Blend { Over, Add };
    enum class Kernel { Wide, Vector, Scalar };
    // What a sample past the texture's edges mixes in: the edge texels repeated outwards, or
    // clear texels.
    enum class Outside { EdgeTexels, Clear };
#ifdef __SSE2__
    static constexpr Kernel kFastest = Kernel::Wide;
#else
    static constexpr Kernel kFastest = Kernel::Scalar;
#endif

    // The wide kernel falls back to the vector one where the processor has no AVX2, and the
    // vector one to the scalar one where the build has no SSE2.
    SpanFiller(PixelRows texture, Outside outside, Blend blend, float opacity, Color3B tint,
               Kernel kernel = kFastest);

    bool hasTexels() const {
        return texture_.width > 0 && texture_.height > 0;
    }
    void fill(const TexturedSpan& span) const;
    // The same with every pixel's sample weighted by `coverage` (out of 256), the part of the
    // pixel a shape covers.
    void fill(const TexturedSpan& span, std::uint32_t coverage) const;
    // Whether the four texels round 16.16 texture position (u, v) are clear, so that a pixel
    // sampling there is left as it is.
    bool clearAt(std::int64_t u, std::int64_t v) const;

private:
    // Fixed-point factors out of 256: colour channels by tint and opacity, alpha by opacity.
    struct Factors {
        std::uint32_t red, green, blue, alpha;
        // Without a tint every channel takes the same factor.
        bool uniform;

        static Factors of(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                          std::uint32_t alpha);
        // Every factor times by / 256, rounded.
        Factors scaled(std::uint32_t by) const;
    };

    template <Blend kBlend>
    void fillScalar(const TexturedSpan& span, const Factors& factors) const;
#ifdef __SSE2__
    template <Blend kBlend>
    void fillVector(const TexturedSpan& span) const;
    template <Blend kBlend>
    [[gnu::target("avx2")]] void fillWide(const TexturedSpan& span) const;
    // The factors for two pixels' 16-bit channels, blue first.
    __m128i factorLanes() const;
    // Whether the wide kernel can work out positions in this texture in 32 bits.
    bool fitsWideKernel() const;
#endif
    // The sample at (u, v) tinted and faded; zero where its four texels are clear.
    [[gnu::always_inline]] inline std::uint32_t shade(std::int64_t u, std::int64_t v,
                                                      const Factors& factors) const;

    PixelRows texture_;
    bool clearOutside_;
    Blend blend_;
    Kernel kernel_;
    Factors factors_;
};

}  // namespace nubo
