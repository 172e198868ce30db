#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace nubo {

namespace {

constexpr int kFractionBits = 16;
constexpr double kOne = 1 << kFractionBits;
// Far enough past any target or texture that clamping there changes nothing drawn, near enough
// that the fixed-point arithmetic cannot overflow.
constexpr double kFar = 1 << 24;

// ceil(value - 0.5) as an int, value kept within +-kFar first (NaN becomes -kFar).
int firstCentreAtOrAfter(double value) {
    double clamped = value > -kFar ? std::min(value, kFar) : -kFar;
    return static_cast<int>(std::ceil(clamped - 0.5));
}

std::int64_t fixed(double value) {
    return static_cast<std::int64_t>(std::llround(std::clamp(value, -kFar, kFar) * kOne));
}

std::uint32_t factor(float f) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 256));
}

#ifndef __SSE2__
// Mixes two pixels channel by channel, `w` (0..256) of the way from a to b.
[[gnu::always_inline]] inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t rb = (((a & 0x00ff00ffu) * (256 - w) + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    std::uint32_t ag =
        ((((a >> 8) & 0x00ff00ffu) * (256 - w) + ((b >> 8) & 0x00ff00ffu) * w)) & 0xff00ff00u;
    return rb | ag;
}
#endif

inline std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xffu;
}

// All four channels times factor / 256 (0..256), two at a time.
[[gnu::always_inline]] inline std::uint32_t scaleAll(std::uint32_t p, std::uint32_t factor) {
    std::uint32_t rb = (((p & 0x00ff00ffu) * factor) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = (((p >> 8) & 0x00ff00ffu) * factor) & 0xff00ff00u;
    return rb | ag;
}

// Channel-wise a + b, each channel stopping at 255.
[[gnu::always_inline]] inline std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
#ifdef __SSE2__
    __m128i sum = _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(a)),
                                _mm_cvtsi32_si128(static_cast<int>(b)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
#else
    auto lanes = [](std::uint32_t x, std::uint32_t y) {
        std::uint32_t t = x + y;
        t |= 0x01000100u - ((t >> 8) & 0x00010001u);
        return t & 0x00ff00ffu;
    };
    return lanes(a & 0x00ff00ffu, b & 0x00ff00ffu) |
           (lanes((a >> 8) & 0x00ff00ffu, (b >> 8) & 0x00ff00ffu) << 8);
#endif
}

// The bilinear sample at 16.16 texture pixel (u, v); past the edges the edge texels repeat.
[[gnu::always_inline]] inline std::uint32_t sample(const PixelRows& texture, std::int64_t u,
                                                   std::int64_t v) {
    std::int64_t x = u >> kFractionBits;
    std::int64_t y = v >> kFractionBits;
    auto wx = static_cast<std::uint32_t>((u >> (kFractionBits - 8)) & 0xff);
    auto wy = static_cast<std::uint32_t>((v >> (kFractionBits - 8)) & 0xff);
    std::int64_t x0 = x, x1 = x + 1, y0 = y, y1 = y + 1;
    if (static_cast<std::uint64_t>(x) + 1 >= static_cast<std::uint64_t>(texture.width) ||
        static_cast<std::uint64_t>(y) + 1 >= static_cast<std::uint64_t>(texture.height)) {
        std::int64_t lastX = texture.width - 1, lastY = texture.height - 1;
        x0 = std::clamp<std::int64_t>(x, 0, lastX);
        x1 = std::clamp<std::int64_t>(x + 1, 0, lastX);
        y0 = std::clamp<std::int64_t>(y, 0, lastY);
        y1 = std::clamp<std::int64_t>(y + 1, 0, lastY);
    }
    const std::uint32_t* r0 = texture.pixels + static_cast<std::ptrdiff_t>(y0) * texture.stride;
    const std::uint32_t* r1 = texture.pixels + static_cast<std::ptrdiff_t>(y1) * texture.stride;
    std::uint32_t p00 = r0[x0], p01 = r0[x1], p10 = r1[x0], p11 = r1[x1];
    if ((p00 | p01 | p10 | p11) == 0) {
        return 0;  // the clear parts of an image cost no mixing
    }
#ifdef __SSE2__
    // Both columns down first, then across, four channels at a time in 16-bit lanes; the
    // weights (out of 256) keep every sum within 16 bits.
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](std::uint32_t left, std::uint32_t right) {
        return _mm_unpacklo_epi8(
            _mm_set_epi32(0, 0, static_cast<int>(right), static_cast<int>(left)), zero);
    };
    auto weigh = [](__m128i a, __m128i b, std::uint32_t w) {
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(static_cast<short>(256 - w))),
                                    _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(w))));
        return _mm_srli_epi16(sum, 8);
    };
    __m128i columns = weigh(pair(p00, p01), pair(p10, p11), wy);
    __m128i mixed = weigh(columns, _mm_srli_si128(columns, 8), wx);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
    return mix(mix(p00, p01, wx), mix(p10, p11, wx), wy);
#endif
}

}  // namespace

TriangleRasterizer::TriangleRasterizer(PixelRows target, PixelRows texture,
                                       std::vector<PixelBox> clip, Blend blend, float opacity,
                                       Color3B tint)
    : target_(target),
      texture_(texture),
      clip_(std::move(clip)),
      blend_(blend),
      red_(factor(opacity * tint.r / 255.0f)),
      green_(factor(opacity * tint.g / 255.0f)),
      blue_(factor(opacity * tint.b / 255.0f)),
      alpha_(factor(opacity)) {
    for (PixelBox& box : clip_) {
        box.x0 = std::max(box.x0, 0);
        box.y0 = std::max(box.y0, 0);
        box.x1 = std::min(box.x1, target_.width);
        box.y1 = std::min(box.y1, target_.height);
    }
}

void TriangleRasterizer::fill(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2) const {
    // The affine map from target pixels to texture pixels.
    double ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p2.x - p0.x, fy = p2.y - p0.y;
    double det = ex * fy - ey * fx;
    if (!std::isfinite(det) || !(std::abs(det) > 1e-9) || texture_.width <= 0 ||
        texture_.height <= 0) {
        return;
    }
    double ux = t1.x - t0.x, uy = t1.y - t0.y, vx = t2.x - t0.x, vy = t2.y - t0.y;
    double dudx = (ux * fy - vx * ey) / det, dudy = (vx * ex - ux * fx) / det;
    double dvdx = (uy * fy - vy * ey) / det, dvdy = (vy * ex - uy * fx) / det;
    double u0 = t0.x - dudx * p0.x - dudy * p0.y;
    double v0 = t0.y - dvdx * p0.x - dvdy * p0.y;
    // Top to bottom; `long` is the edge from the top vertex to the bottom one.
    Vec2 top = p0, middle = p1, bottom = p2;
    if (middle.y < top.y)
        std::swap(middle, top);
    if (bottom.y < top.y)
        std::swap(bottom, top);
    if (bottom.y < middle.y)
        std::swap(bottom, middle);
    auto xAt = [](Vec2 a, Vec2 b, double y) {
        return b.y == a.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
    };
    // Rows whose centre lies in [top.y, bottom.y).
    int firstRow = firstCentreAtOrAfter(top.y);
    int endRow = firstCentreAtOrAfter(bottom.y);
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, target_.height);
    for (int y = firstRow; y < endRow; ++y) {
        double centre = y + 0.5;
        double a = xAt(top, bottom, centre);
        double b = centre < middle.y ? xAt(top, middle, centre) : xAt(middle, bottom, centre);
        double u = u0 + dudy * centre, v = v0 + dvdy * centre;
        fillRow(y, static_cast<float>(std::min(a, b)), static_cast<float>(std::max(a, b)), u, v,
                dudx, dvdx);
    }
}

void TriangleRasterizer::fillRow(int y, float left, float right, double u, double v, double du,
                                 double dv) const {
    // Columns whose centre lies in [left, right).
    int first = firstCentreAtOrAfter(left);
    int end = firstCentreAtOrAfter(right);
    std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.stride;
    for (const PixelBox& box : clip_) {
        if (y < box.y0 || y >= box.y1) {
            continue;
        }
        int x0 = std::max(first, box.x0), x1 = std::min(end, box.x1);
        if (x0 >= x1) {
            continue;
        }
        // Sampling at pixel centres, bilinear weights measured from texel centres.
        double cu = u + du * (x0 + 0.5) - 0.5, cv = v + dv * (x0 + 0.5) - 0.5;
        Span span{row, x0, x1, fixed(cu), fixed(cv), fixed(du), fixed(dv)};
        // Without a tint every channel takes the same factor, two at a time.
        const bool uniform = red_ == alpha_ && green_ == alpha_ && blue_ == alpha_;
        if (blend_ == Blend::Add) {
            uniform ? fillSpan<Blend::Add, true>(span) : fillSpan<Blend::Add, false>(span);
        } else {
            uniform ? fillSpan<Blend::Over, true>(span) : fillSpan<Blend::Over, false>(span);
        }
    }
}

std::uint32_t TriangleRasterizer::tinted(std::uint32_t s) const {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i factors =
        _mm_set_epi16(0, 0, 0, 0, static_cast<short>(alpha_), static_cast<short>(red_),
                      static_cast<short>(green_), static_cast<short>(blue_));
    __m128i channels = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s)), zero);
    channels = _mm_srli_epi16(_mm_mullo_epi16(channels, factors), 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(channels, zero)));
#else
    return (((channel(s, 24) * alpha_) >> 8) << 24) | (((channel(s, 16) * red_) >> 8) << 16) |
           (((channel(s, 8) * green_) >> 8) << 8) | ((channel(s, 0) * blue_) >> 8);
#endif
}

template <TriangleRasterizer::Blend kBlend, bool kUniform>
void TriangleRasterizer::fillSpan(const Span& span) const {
    std::int64_t fu = span.u, fv = span.v;
    for (int x = span.x0; x < span.x1; ++x, fu += span.du, fv += span.dv) {
        std::uint32_t s = sample(texture_, fu, fv);
        if (s == 0) {
            continue;  // premultiplied: nothing to lay over or add
        }
        if constexpr (kUniform) {
            s = scaleAll(s, alpha_);
        } else {
            s = tinted(s);
        }
        std::uint32_t& d = span.row[x];
        if constexpr (kBlend == Blend::Add) {
            d = addSaturated(s, d);
        } else {
            std::uint32_t keep = 255 - channel(s, 24);
            d = s + scaleAll(d, keep + (keep >> 7));
        }
    }
}

}  // namespace nubo
