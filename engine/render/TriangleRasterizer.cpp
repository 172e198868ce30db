#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nubo {

namespace {

// ceil(value - 0.5) as an int, value kept within +-kFar first (NaN becomes -kFar).
int firstCentreAtOrAfter(double value) {
    constexpr double kFar = kFarTexturePosition;
    double clamped = value > -kFar ? std::min(value, kFar) : -kFar;
    return static_cast<int>(std::ceil(clamped - 0.5));
}

// How far x moves along the edge from a to b per unit of y; nothing for a level edge.
double slopeOf(Vec2 a, Vec2 b) {
    return b.y == a.y ? 0.0 : (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
}

}  // namespace

TriangleRasterizer::TriangleRasterizer(PixelRows target, PixelRows texture,
                                       std::vector<PixelBox> clip, Blend blend, float opacity,
                                       Color3B tint, Kernel kernel)
    : target_(target),
      clip_(std::move(clip), target.width, target.height),
      filler_(texture, SpanFiller::Outside::EdgeTexels, blend, opacity, tint, kernel) {}

void TriangleRasterizer::fill(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2) const {
    // The affine map from target pixels to texture pixels.
    double ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p2.x - p0.x, fy = p2.y - p0.y;
    double det = ex * fy - ey * fx;
    const PixelBox& bounds = clip_.bounds();
    if (!std::isfinite(det) || !(std::abs(det) > 1e-9) || !filler_.hasTexels() ||
        std::max({p0.x, p1.x, p2.x}) <= bounds.x0 || std::min({p0.x, p1.x, p2.x}) >= bounds.x1) {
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
    int firstRow = std::max(firstCentreAtOrAfter(top.y), bounds.y0);
    int endRow = std::min(firstCentreAtOrAfter(bottom.y), bounds.y1);
    const RowStep step{dudx, dvdx, toFixed(dudx), toFixed(dvdx)};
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
    clip_.eachRun(y, first, end, [&](int x0, int x1) {
        // Sampling at pixel centres, bilinear weights measured from texel centres.
        double centre = x0 + 0.5;
        filler_.fill({row, x0, x1, toFixed(u + step.du * centre - 0.5),
                      toFixed(v + step.dv * centre - 0.5), step.fixedDu, step.fixedDv});
    });
}

}  // namespace nubo
