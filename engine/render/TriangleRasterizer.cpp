#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// `value` in 16.16 fixed point, rounded half away from zero, kept within +-kFar first (NaN
// becomes -kFar).
std::int64_t fixed(double value) {
    double scaled = (value > -kFar ? std::min(value, kFar) : -kFar) * kOne;
    return static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// How far x moves along the edge from a to b per unit of y; nothing for a level edge.
double slopeOf(Vec2 a, Vec2 b) {
    return b.y == a.y ? 0.0 : (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
}

}  // namespace

TriangleRasterizer::TriangleRasterizer(PixelRows target, PixelRows texture,
                                       std::vector<PixelBox> clip, Blend blend, float opacity,
                                       Color3B tint, Kernel kernel)
    : target_(target), clip_(std::move(clip)), filler_(texture, blend, opacity, tint, kernel) {
    clipBounds_ = {target_.width, target_.height, 0, 0};
    for (PixelBox& box : clip_) {
        box.x0 = std::max(box.x0, 0);
        box.y0 = std::max(box.y0, 0);
        box.x1 = std::min(box.x1, target_.width);
        box.y1 = std::min(box.y1, target_.height);
        clipBounds_ = {std::min(clipBounds_.x0, box.x0), std::min(clipBounds_.y0, box.y0),
                       std::max(clipBounds_.x1, box.x1), std::max(clipBounds_.y1, box.y1)};
    }
}

void TriangleRasterizer::fill(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2) const {
    // The affine map from target pixels to texture pixels.
    double ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p2.x - p0.x, fy = p2.y - p0.y;
    double det = ex * fy - ey * fx;
    if (!std::isfinite(det) || !(std::abs(det) > 1e-9) || !filler_.hasTexels() ||
        std::max({p0.x, p1.x, p2.x}) <= clipBounds_.x0 ||
        std::min({p0.x, p1.x, p2.x}) >= clipBounds_.x1) {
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
    // Two triangles sharing an edge see it from the same end, so they agree where it crosses
    // each row.
    const double longSlope = slopeOf(top, bottom);
    const double upperSlope = slopeOf(top, middle);
    const double lowerSlope = slopeOf(middle, bottom);
    // Rows whose centre lies in [top.y, bottom.y), within the clip.
    int firstRow = std::max(firstCentreAtOrAfter(top.y), clipBounds_.y0);
    int endRow = std::min(firstCentreAtOrAfter(bottom.y), clipBounds_.y1);
    const RowStep step{dudx, dvdx, fixed(dudx), fixed(dvdx)};
    for (int y = firstRow; y < endRow; ++y) {
        double centre = y + 0.5;
        double a = top.x + longSlope * (centre - top.y);
        double b = centre < middle.y ? top.x + upperSlope * (centre - top.y)
                                     : middle.x + lowerSlope * (centre - middle.y);
        fillRow(y, static_cast<float>(std::min(a, b)), static_cast<float>(std::max(a, b)),
                u0 + dudy * centre, v0 + dvdy * centre, step);
    }
}

[[gnu::always_inline]] inline void TriangleRasterizer::fillRow(int y, float left, float right,
                                                               double u, double v,
                                                               const RowStep& step) const {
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
        double centre = x0 + 0.5;
        filler_.fill({row, x0, x1, fixed(u + step.du * centre - 0.5),
                      fixed(v + step.dv * centre - 0.5), step.fixedDu, step.fixedDv});
    }
}

}  // namespace nubo
