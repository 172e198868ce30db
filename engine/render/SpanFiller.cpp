#include "engine/render/SpanFiller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace nubo {

namespace {

constexpr int kFractionBits = 16;

std::uint32_t factor(float f) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 256));
}

inline std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xffu;
}

// The bilinear weight (0..255, out of 256) in a 16.16 position's fraction.
inline std::uint32_t weightOf(std::int64_t position) {
    return static_cast<std::uint32_t>((position >> (kFractionBits - 8)) & 0xff);
}

// Mixes two pixels channel by channel, `w` (0..256) of the way from a to b, two channels at a
// time: no channel's sum reaches past its 16 bits.
[[gnu::always_inline]] inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t rb = (((a & 0x00ff00ffu) * (256 - w) + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    std::uint32_t ag =
        ((((a >> 8) & 0x00ff00ffu) * (256 - w) + ((b >> 8) & 0x00ff00ffu) * w)) & 0xff00ff00u;
    return rb | ag;
}

// All four channels times factor / 256 (0..256), two at a time.
[[gnu::always_inline]] inline std::uint32_t scaleAll(std::uint32_t p, std::uint32_t factor) {
    std::uint32_t rb = (((p & 0x00ff00ffu) * factor) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = (((p >> 8) & 0x00ff00ffu) * factor) & 0xff00ff00u;
    return rb | ag;
}

// Channel-wise a + b, each channel stopping at 255, two at a time.
[[gnu::always_inline]] inline std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
    auto lanes = [](std::uint32_t x, std::uint32_t y) {
        std::uint32_t t = x + y;
        t |= 0x01000100u - ((t >> 8) & 0x00010001u);
        return t & 0x00ff00ffu;
    };
    return lanes(a & 0x00ff00ffu, b & 0x00ff00ffu) |
           (lanes((a >> 8) & 0x00ff00ffu, (b >> 8) & 0x00ff00ffu) << 8);
}

// All four channels times factor / 255 (0..255), rounded, two at a time.
[[gnu::always_inline]] inline std::uint32_t scaleAllBy255ths(std::uint32_t p,
                                                             std::uint32_t factor) {
    std::uint32_t rb = (p & 0x00ff00ffu) * factor + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((p >> 8) & 0x00ff00ffu) * factor + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// `s` laid over `d`: d keeps (255 - s's alpha) / 255 of itself, rounded as the compositor
// rounds it, so that an opaque pixel stays opaque under anything laid over it.
[[gnu::always_inline]] inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    return s + scaleAllBy255ths(d, 255 - channel(s, 24));
}

// Whether the square of texels from (x, y) to (x + 1, y + 1) lies inside the texture.
[[gnu::always_inline]] inline bool inside(const PixelRows& texture, std::int64_t x,
                                          std::int64_t y) {
    return static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(texture.width - 1) &&
           static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(texture.height - 1);
}

// The four texels a sample mixes, top row first.
struct TexelSquare {
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

// The texels round texel (x, y) where some lie past the texture's edges: the edge texels
// repeated outwards.
TexelSquare edgeTexels(const PixelRows& texture, std::int64_t x, std::int64_t y) {
    std::int64_t lastX = texture.width - 1, lastY = texture.height - 1;
    std::int64_t x0 = std::clamp<std::int64_t>(x, 0, lastX);
    std::int64_t x1 = std::clamp<std::int64_t>(x + 1, 0, lastX);
    const std::uint32_t* r0 =
        texture.pixels + std::clamp<std::int64_t>(y, 0, lastY) * texture.stride;
    const std::uint32_t* r1 =
        texture.pixels + std::clamp<std::int64_t>(y + 1, 0, lastY) * texture.stride;
    return {r0[x0], r0[x1], r1[x0], r1[x1]};
}

// The same with clear texels past the edges.
TexelSquare texelsOrClear(const PixelRows& texture, std::int64_t x, std::int64_t y) {
    auto texel = [&](std::int64_t tx, std::int64_t ty) -> std::uint32_t {
        bool within = static_cast<std::uint64_t>(tx) < static_cast<std::uint64_t>(texture.width) &&
                      static_cast<std::uint64_t>(ty) < static_cast<std::uint64_t>(texture.height);
        return within ? texture.pixels[ty * texture.stride + tx] : 0;
    };
    return {texel(x, y), texel(x + 1, y), texel(x, y + 1), texel(x + 1, y + 1)};
}

// The texels round 16.16 texture position (u, v).
[[gnu::always_inline]] inline TexelSquare texelsAt(const PixelRows& texture, bool clearOutside,
                                                   std::int64_t u, std::int64_t v) {
    std::int64_t x = u >> kFractionBits;
    std::int64_t y = v >> kFractionBits;
    if (!inside(texture, x, y)) {
        return clearOutside ? texelsOrClear(texture, x, y) : edgeTexels(texture, x, y);
    }
    const std::uint32_t* r0 = texture.pixels + static_cast<std::ptrdiff_t>(y) * texture.stride + x;
    const std::uint32_t* r1 = r0 + texture.stride;
    return {r0[0], r0[1], r1[0], r1[1]};
}

#ifdef __SSE2__

// The texels of four pixels in a row, two pixels a register: `top01` holds pixel 0's top-left
// and top-right texels, then pixel 1's; `bottom01` the texels below them.
struct FourSquares {
    __m128i top01, top23, bottom01, bottom23;
};

// Two texels side by side at `a`, then two at `b`.
[[gnu::always_inline]] inline __m128i twoPairs(const std::uint32_t* a, const std::uint32_t* b) {
    __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
    return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(b)));
}

// The squares under the four positions from (u, v) in steps of (du, dv), all inside the texture.
[[gnu::always_inline]] inline FourSquares squaresInside(const PixelRows& texture, std::int64_t u,
                                                        std::int64_t v, std::int64_t du,
                                                        std::int64_t dv) {
    auto at = [&](int k) {
        return texture.pixels +
               static_cast<std::ptrdiff_t>((v + dv * k) >> kFractionBits) * texture.stride +
               static_cast<std::ptrdiff_t>((u + du * k) >> kFractionBits);
    };
    const std::uint32_t *p0 = at(0), *p1 = at(1), *p2 = at(2), *p3 = at(3);
    const int below = texture.stride;
    return {twoPairs(p0, p1), twoPairs(p2, p3), twoPairs(p0 + below, p1 + below),
            twoPairs(p2 + below, p3 + below)};
}

// The same where some of them reach past an edge.
inline FourSquares squaresAtEdges(const PixelRows& texture, bool clearOutside, std::int64_t u,
                                  std::int64_t v, std::int64_t du, std::int64_t dv) {
    TexelSquare s[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = texelsAt(texture, clearOutside, u + du * k, v + dv * k);
    }
    auto lanes = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return _mm_setr_epi32(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c),
                              static_cast<int>(d));
    };
    return {lanes(s[0].topLeft, s[0].topRight, s[1].topLeft, s[1].topRight),
            lanes(s[2].topLeft, s[2].topRight, s[3].topLeft, s[3].topRight),
            lanes(s[0].bottomLeft, s[0].bottomRight, s[1].bottomLeft, s[1].bottomRight),
            lanes(s[2].bottomLeft, s[2].bottomRight, s[3].bottomLeft, s[3].bottomRight)};
}

// a + (b - a) * w / 256 in 16-bit lanes, w 0..255: the true sum a * 256 + (b - a) * w lies in
// 0..65280, so working modulo 2^16 gives it exactly, as a * (256 - w) + b * w.
[[gnu::always_inline]] inline __m128i lerp(__m128i a, __m128i b, __m128i w) {
    __m128i sum = _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w));
    return _mm_srli_epi16(sum, 8);
}

// The weights (0..255) in four 16.16 positions, each doubled into both 16-bit halves of its lane.
[[gnu::always_inline]] inline __m128i weightsOf(__m128i positions) {
    __m128i w = _mm_and_si128(_mm_srli_epi32(positions, kFractionBits - 8), _mm_set1_epi32(0xff));
    return _mm_or_si128(w, _mm_slli_epi32(w, 16));
}

// Two pixels' samples as 16-bit channels, columns down first then across: `top` and `bottom`
// hold both pixels' texel pairs, `wyA` and `wyB` their vertical weights in every lane, `wx`
// their horizontal ones, four lanes each.
[[gnu::always_inline]] inline __m128i samplePair(__m128i top, __m128i bottom, __m128i wyA,
                                                 __m128i wyB, __m128i wx) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), wyA);
    __m128i b = lerp(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero), wyB);
    return lerp(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b), wx);
}

// Per pixel of two in 16-bit channels, what a pixel under it keeps: (255 - alpha) in 255ths.
[[gnu::always_inline]] inline __m128i keptBelow(__m128i pair) {
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pair, 0xff), 0xff);
    return _mm_sub_epi16(_mm_set1_epi16(255), alpha);
}

// 16-bit products of two channels divided by 255 and rounded, as over() divides them.
[[gnu::always_inline]] inline __m128i dividedBy255(__m128i products) {
    __m128i t = _mm_add_epi16(products, _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four lanes of a 16.16 position and its steps, wrapping at 32 bits: a weight needs only the
// low 16 bits.
inline __m128i positionLanes(std::int64_t start, std::int64_t step) {
    auto at = [&](int k) { return static_cast<int>(static_cast<std::uint32_t>(start + step * k)); };
    return _mm_setr_epi32(at(0), at(1), at(2), at(3));
}

// Whether the processor runs AVX2, asked once.
bool hasWideInstructions() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// What lerp(), weightsOf(), keptBelow() and dividedBy255() do, in eight lanes at once: the same
// arithmetic, so the same pixels.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i lerpWide(__m256i a, __m256i b,
                                                                    __m256i w) {
    __m256i sum =
        _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
    return _mm256_srli_epi16(sum, 8);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i weightsOfWide(__m256i positions) {
    __m256i w =
        _mm256_and_si256(_mm256_srli_epi32(positions, kFractionBits - 8), _mm256_set1_epi32(0xff));
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i keptBelowWide(__m256i pairs) {
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pairs, 0xff), 0xff);
    return _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i dividedBy255Wide(__m256i products) {
    __m256i t = _mm256_add_epi16(products, _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Four pixels' samples as 16-bit channels, pixels k and k + 4 a lane each: `top` and `bottom`
// hold the texel pairs of pixels (k, k + 1 | k + 4, k + 5) as gathered, `wyFirst` and
// `wySecond` the vertical weights of the first and second of each lane's two, `wx` their
// horizontal ones. What samplePair() gives for two pixels, for two lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i sampleQuad(__m256i top, __m256i bottom,
                                                                      __m256i wyFirst,
                                                                      __m256i wySecond,
                                                                      __m256i wx) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i a =
        lerpWide(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), wyFirst);
    __m256i b =
        lerpWide(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), wySecond);
    return lerpWide(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b), wx);
}

// The texel pairs at offsets at[a], at[b] (the lower lane) and at[c], at[d] (the upper) of `row`.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i pairsOf(const std::uint32_t* row,
                                                                   const int* at, int a, int b,
                                                                   int c, int d) {
    return _mm256_set_m128i(twoPairs(row + at[c], row + at[d]), twoPairs(row + at[a], row + at[b]));
}

// Eight lanes of a 16.16 position and its steps, wrapping at 32 bits.
[[gnu::target("avx2")]] inline __m256i positionLanesWide(std::int64_t start, std::int64_t step) {
    auto at = [&](int k) { return static_cast<int>(static_cast<std::uint32_t>(start + step * k)); };
    return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

#endif

}  // namespace

std::int64_t toFixed(double value) {
    constexpr double kFar = kFarTexturePosition;
    double scaled = (value > -kFar ? std::min(value, kFar) : -kFar) * (1 << kFractionBits);
    return static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

SpanFiller::Factors SpanFiller::Factors::of(std::uint32_t red, std::uint32_t green,
                                            std::uint32_t blue, std::uint32_t alpha) {
    return {red, green, blue, alpha, red == alpha && green == alpha && blue == alpha};
}

SpanFiller::Factors SpanFiller::Factors::scaled(std::uint32_t by) const {
    auto times = [by](std::uint32_t f) { return (f * by + 128) >> 8; };
    return of(times(red), times(green), times(blue), times(alpha));
}

SpanFiller::SpanFiller(PixelRows texture, Outside outside, Blend blend, float opacity, Color3B tint,
                       Kernel kernel)
    : texture_(texture),
      clearOutside_(outside == Outside::Clear),
      blend_(blend),
      kernel_(kernel),
      factors_(Factors::of(factor(opacity * tint.r / 255.0f), factor(opacity * tint.g / 255.0f),
                           factor(opacity * tint.b / 255.0f), factor(opacity))) {}

void SpanFiller::fill(const TexturedSpan& span) const {
    if (span.x0 >= span.x1 || !hasTexels()) {
        return;
    }
#ifdef __SSE2__
    if (kernel_ == Kernel::Wide && fitsWideKernel() && hasWideInstructions()) {
        blend_ == Blend::Add ? fillWide<Blend::Add>(span) : fillWide<Blend::Over>(span);
        return;
    }
    if (kernel_ != Kernel::Scalar) {
        blend_ == Blend::Add ? fillVector<Blend::Add>(span) : fillVector<Blend::Over>(span);
        return;
    }
#endif
    blend_ == Blend::Add ? fillScalar<Blend::Add>(span, factors_)
                         : fillScalar<Blend::Over>(span, factors_);
}

void SpanFiller::fill(const TexturedSpan& span, std::uint32_t coverage) const {
    if (span.x0 >= span.x1 || !hasTexels() || coverage == 0) {
        return;
    }
    const Factors covered = factors_.scaled(std::min(coverage, 256u));
    blend_ == Blend::Add ? fillScalar<Blend::Add>(span, covered)
                         : fillScalar<Blend::Over>(span, covered);
}

bool SpanFiller::clearAt(std::int64_t u, std::int64_t v) const {
    if (!hasTexels()) {
        return true;
    }
    TexelSquare t = texelsAt(texture_, clearOutside_, u, v);
    return (t.topLeft | t.topRight | t.bottomLeft | t.bottomRight) == 0;
}

std::uint32_t SpanFiller::shade(std::int64_t u, std::int64_t v, const Factors& factors) const {
    TexelSquare t = texelsAt(texture_, clearOutside_, u, v);
    if ((t.topLeft | t.topRight | t.bottomLeft | t.bottomRight) == 0) {
        return 0;  // the clear parts of an image cost no mixing
    }
    std::uint32_t wy = weightOf(v);
    std::uint32_t s =
        mix(mix(t.topLeft, t.bottomLeft, wy), mix(t.topRight, t.bottomRight, wy), weightOf(u));
    if (factors.uniform) {
        return scaleAll(s, factors.alpha);
    }
    return (((channel(s, 24) * factors.alpha) >> 8) << 24) |
           (((channel(s, 16) * factors.red) >> 8) << 16) |
           (((channel(s, 8) * factors.green) >> 8) << 8) | ((channel(s, 0) * factors.blue) >> 8);
}

template <SpanFiller::Blend kBlend>
void SpanFiller::fillScalar(const TexturedSpan& span, const Factors& factors) const {
    std::int64_t u = span.u, v = span.v;
    for (int x = span.x0; x < span.x1; ++x, u += span.du, v += span.dv) {
        std::uint32_t s = shade(u, v, factors);
        if (s == 0) {
            continue;  // premultiplied: nothing to lay over or add
        }
        std::uint32_t& d = span.row[x];
        d = kBlend == Blend::Add ? addSaturated(s, d) : over(s, d);
    }
}

#ifdef __SSE2__
__m128i SpanFiller::factorLanes() const {
    const auto lane = [](std::uint32_t f) { return static_cast<short>(f); };
    const Factors& f = factors_;
    return _mm_set_epi16(lane(f.alpha), lane(f.red), lane(f.green), lane(f.blue), lane(f.alpha),
                         lane(f.red), lane(f.green), lane(f.blue));
}

template <SpanFiller::Blend kBlend>
void SpanFiller::fillVector(const TexturedSpan& span) const {
    const __m128i factors = factorLanes();
    const std::int64_t du = span.du, dv = span.dv;
    __m128i us = positionLanes(span.u, du);
    __m128i vs = positionLanes(span.v, dv);
    const __m128i uStep = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(du * 4)));
    const __m128i vStep = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(dv * 4)));
    std::int64_t u = span.u, v = span.v;
    // The last group may stand out past the span; its extra pixels are worked out (their
    // texels stay inside the texture like any) but not written.
    const int last = (span.x1 - span.x0 + 3) / 4 * 4 - 1;
    // All positions lie on a line, so when its ends are inside, every one is.
    auto within = [&](std::int64_t from, std::int64_t to) {
        return inside(texture_, (u + du * from) >> kFractionBits,
                      (v + dv * from) >> kFractionBits) &&
               inside(texture_, (u + du * to) >> kFractionBits, (v + dv * to) >> kFractionBits);
    };
    const bool allInside = within(0, last);
    for (int x = span.x0; x < span.x1; x += 4, u += du * 4, v += dv * 4) {
        const bool inner = allInside || within(0, 3);
        FourSquares q = inner ? squaresInside(texture_, u, v, du, dv)
                              : squaresAtEdges(texture_, clearOutside_, u, v, du, dv);
        __m128i wx = weightsOf(us), wy = weightsOf(vs);
        us = _mm_add_epi32(us, uStep);
        vs = _mm_add_epi32(vs, vStep);
        __m128i any =
            _mm_or_si128(_mm_or_si128(q.top01, q.top23), _mm_or_si128(q.bottom01, q.bottom23));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xffff) {
            continue;  // four clear samples change nothing
        }
        __m128i s01 = samplePair(q.top01, q.bottom01, _mm_shuffle_epi32(wy, 0x00),
                                 _mm_shuffle_epi32(wy, 0x55), _mm_unpacklo_epi32(wx, wx));
        __m128i s23 = samplePair(q.top23, q.bottom23, _mm_shuffle_epi32(wy, 0xaa),
                                 _mm_shuffle_epi32(wy, 0xff), _mm_unpackhi_epi32(wx, wx));
        s01 = _mm_srli_epi16(_mm_mullo_epi16(s01, factors), 8);
        s23 = _mm_srli_epi16(_mm_mullo_epi16(s23, factors), 8);
        // A clear sample leaves its pixel as it was in both blends, so no pixel is singled out.
        const int count = std::min(4, span.x1 - x);
        std::uint32_t* target = span.row + x;
        std::uint32_t part[4] = {};
        if (count < 4) {
            std::memcpy(part, target, sizeof(std::uint32_t) * count);
        }
        __m128i* pixels = reinterpret_cast<__m128i*>(count < 4 ? part : target);
        __m128i d = _mm_loadu_si128(pixels);
        __m128i s = _mm_packus_epi16(s01, s23);
        if constexpr (kBlend == Blend::Add) {
            d = _mm_adds_epu8(s, d);
        } else {
            const __m128i zero = _mm_setzero_si128();
            __m128i d01 = dividedBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keptBelow(s01)));
            __m128i d23 = dividedBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keptBelow(s23)));
            d = _mm_add_epi8(s, _mm_packus_epi16(d01, d23));
        }
        _mm_storeu_si128(pixels, d);
        if (count < 4) {
            std::memcpy(target, part, sizeof(std::uint32_t) * count);
        }
    }
}

bool SpanFiller::fitsWideKernel() const {
    // Positions inside the texture then stay below 2^31 in 16.16, and texel indices too.
    constexpr int kWideLimit = 1 << 15;
    return texture_.width < kWideLimit && texture_.height < kWideLimit &&
           texture_.stride < kWideLimit;
}

template <SpanFiller::Blend kBlend>
void SpanFiller::fillWide(const TexturedSpan& span) const {
    const __m256i factors = _mm256_broadcastsi128_si256(factorLanes());
    const std::int64_t du = span.du, dv = span.dv;
    __m256i us = positionLanesWide(span.u, du);
    __m256i vs = positionLanesWide(span.v, dv);
    const __m256i uStep = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(du * 8)));
    const __m256i vStep = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(dv * 8)));
    const __m256i stride = _mm256_set1_epi32(texture_.stride);
    std::int64_t u = span.u, v = span.v;
    int x = span.x0;
    for (; x + 8 <= span.x1; x += 8, u += du * 8, v += dv * 8) {
        const __m256i groupUs = us, groupVs = vs;
        us = _mm256_add_epi32(us, uStep);
        vs = _mm256_add_epi32(vs, vStep);
        // All positions lie on a line, so when its ends are inside, every one is.
        if (!inside(texture_, u >> kFractionBits, v >> kFractionBits) ||
            !inside(texture_, (u + du * 7) >> kFractionBits, (v + dv * 7) >> kFractionBits)) {
            fillVector<kBlend>({span.row, x, x + 8, u, v, du, dv});
            continue;
        }
        alignas(32) int at[8];
        _mm256_store_si256(
            reinterpret_cast<__m256i*>(at),
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(groupVs, kFractionBits), stride),
                             _mm256_srli_epi32(groupUs, kFractionBits)));
        // Pixels 0, 1, 4 and 5 together, then 2, 3, 6 and 7: how a row of eight target pixels
        // unpacks into 16-bit channels.
        const std::uint32_t* below = texture_.pixels + texture_.stride;
        const __m256i top0 = pairsOf(texture_.pixels, at, 0, 1, 4, 5);
        const __m256i top1 = pairsOf(texture_.pixels, at, 2, 3, 6, 7);
        const __m256i bottom0 = pairsOf(below, at, 0, 1, 4, 5);
        const __m256i bottom1 = pairsOf(below, at, 2, 3, 6, 7);
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(top0, top1), _mm256_or_si256(bottom0, bottom1));
        if (_mm256_testz_si256(any, any)) {
            continue;  // eight clear samples change nothing
        }
        const __m256i wx = weightsOfWide(groupUs), wy = weightsOfWide(groupVs);
        __m256i s0 = sampleQuad(top0, bottom0, _mm256_shuffle_epi32(wy, 0x00),
                                _mm256_shuffle_epi32(wy, 0x55), _mm256_unpacklo_epi32(wx, wx));
        __m256i s1 = sampleQuad(top1, bottom1, _mm256_shuffle_epi32(wy, 0xaa),
                                _mm256_shuffle_epi32(wy, 0xff), _mm256_unpackhi_epi32(wx, wx));
        s0 = _mm256_srli_epi16(_mm256_mullo_epi16(s0, factors), 8);
        s1 = _mm256_srli_epi16(_mm256_mullo_epi16(s1, factors), 8);
        auto* pixels = reinterpret_cast<__m256i*>(span.row + x);
        __m256i d = _mm256_loadu_si256(pixels);
        __m256i s = _mm256_packus_epi16(s0, s1);
        if constexpr (kBlend == Blend::Add) {
            d = _mm256_adds_epu8(s, d);
        } else {
            const __m256i zero = _mm256_setzero_si256();
            __m256i d0 = dividedBy255Wide(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keptBelowWide(s0)));
            __m256i d1 = dividedBy255Wide(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keptBelowWide(s1)));
            d = _mm256_add_epi8(s, _mm256_packus_epi16(d0, d1));
        }
        _mm256_storeu_si256(pixels, d);
    }
    if (x < span.x1) {
        fillVector<kBlend>({span.row, x, span.x1, u, v, du, dv});
    }
}
#endif

}  // namespace nubo
