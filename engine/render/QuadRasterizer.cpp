#include "engine/render/QuadRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace nubo {

namespace {

struct Point {
    double x, y;
};

// floor or ceil of `value` as an int within [low, high] (NaN gives low).
int floorWithin(double value, int low, int high) {
    return value > low ? static_cast<int>(std::min(std::floor(value), double(high))) : low;
}
int ceilWithin(double value, int low, int high) {
    return value > low ? static_cast<int>(std::min(std::ceil(value), double(high))) : low;
}

}  // namespace

// A convex polygon: the parallelogram, or what of it lies in a row or left of a column. Each
// cut at a line gains at most one corner, and no outline is cut more than three times.
struct QuadRasterizer::Outline {
    std::array<Point, 8> points;
    int count = 0;

    // The part where coordinate `axis` (0 for x, 1 for y) is at most `at` (`keepLess`) or at
    // least `at`; corners made on the line lie exactly on it.
    Outline cut(int axis, double at, bool keepLess) const {
        auto coordinate = [axis](const Point& p) { return axis == 0 ? p.x : p.y; };
        auto kept = [&](const Point& p) {
            return keepLess ? coordinate(p) <= at : coordinate(p) >= at;
        };
        Outline out;
        for (int i = 0; i < count; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % count];
            if (kept(a)) {
                out.points[out.count++] = a;
            }
            if (kept(a) != kept(b)) {
                double t = (at - coordinate(a)) / (coordinate(b) - coordinate(a));
                Point crossing{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                (axis == 0 ? crossing.x : crossing.y) = at;
                out.points[out.count++] = crossing;
            }
        }
        return out;
    }

    double area() const {
        double twice = 0;
        for (int i = 0; i < count; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % count];
            twice += a.x * b.y - b.x * a.y;
        }
        return std::abs(twice) / 2;
    }

    // The least and greatest x of the corners, of those on the line y = at when `onLine`.
    std::pair<double, double> extentX(bool onLine = false, double at = 0) const {
        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (int i = 0; i < count; ++i) {
            if (!onLine || points[i].y == at) {
                low = std::min(low, points[i].x);
                high = std::max(high, points[i].x);
            }
        }
        return {low, high};
    }
};

QuadRasterizer::QuadRasterizer(PixelRows target, PixelRows texture, std::vector<PixelBox> clip,
                               Blend blend, float opacity, Color3B tint, Kernel kernel)
    : target_(target),
      clip_(std::move(clip), target.width, target.height),
      filler_(texture, SpanFiller::Outside::Clear, blend, opacity, tint, kernel) {}

void QuadRasterizer::fill(const Rect& source, const AffineTransform& toTarget) const {
    const double a = toTarget.a, b = toTarget.b, c = toTarget.c, d = toTarget.d;
    const double tx = toTarget.tx, ty = toTarget.ty;
    const double det = a * d - b * c;
    const double area = std::abs(det) * source.size.width * source.size.height;
    const PixelBox& bounds = clip_.bounds();
    if (!std::isfinite(area) || !(area > 1e-9) || !filler_.hasTexels() || bounds.x0 >= bounds.x1) {
        return;
    }
    Outline quad;
    for (Vec2 corner : {Vec2{source.minX(), source.minY()}, Vec2{source.maxX(), source.minY()},
                        Vec2{source.maxX(), source.maxY()}, Vec2{source.minX(), source.maxY()}}) {
        Point p{a * corner.x + c * corner.y + tx, b * corner.x + d * corner.y + ty};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return;
        }
        quad.points[quad.count++] = p;
    }
    // The inverse map, sampled at pixel centres with bilinear weights from texel centres.
    TextureMap map{0, 0, d / det, -c / det, -b / det, a / det, 0, 0};
    map.u0 = -(map.dudx * tx + map.dudy * ty) - 0.5;
    map.v0 = -(map.dvdx * tx + map.dvdy * ty) - 0.5;
    map.fixedDu = toFixed(map.dudx);
    map.fixedDv = toFixed(map.dvdx);
    double top = quad.points[0].y, bottom = top;
    for (const Point& p : quad.points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int endRow = ceilWithin(bottom, bounds.y0, bounds.y1);
    for (int y = floorWithin(top, bounds.y0, bounds.y1); y < endRow; ++y) {
        fillRow(y, quad, top <= y && y + 1 <= bottom, map);
    }
}

void QuadRasterizer::fillRow(int y, const Outline& quad, bool spansRow,
                             const TextureMap& map) const {
    const Outline strip = quad.cut(1, y, false).cut(1, y + 1, true);
    if (strip.count < 3) {
        return;
    }
    // The pixels wholly covered lie between the edges' innermost points in the row, which
    // for a convex outline are where the edges cross the row's top or bottom.
    auto [left, right] = strip.extentX();
    double innerLeft = right, innerRight = left;
    if (spansRow) {
        auto [topLeft, topRight] = strip.extentX(true, y);
        auto [bottomLeft, bottomRight] = strip.extentX(true, y + 1);
        innerLeft = std::max(topLeft, bottomLeft);
        innerRight = std::min(topRight, bottomRight);
    }
    const PixelBox& bounds = clip_.bounds();
    const int first = floorWithin(left, bounds.x0, bounds.x1);
    const int end = ceilWithin(right, bounds.x0, bounds.x1);
    int innerFirst = ceilWithin(innerLeft, bounds.x0, bounds.x1);
    int innerEnd = floorWithin(innerRight, bounds.x0, bounds.x1);
    if (innerFirst >= innerEnd) {
        innerFirst = innerEnd = end;
    }
    clip_.eachRun(y, first, innerFirst, [&](int x0, int x1) { fillEdge(y, x0, x1, strip, map); });
    clip_.eachRun(y, innerFirst, innerEnd,
                  [&](int x0, int x1) { filler_.fill(spanAt(y, x0, x1, map)); });
    clip_.eachRun(y, innerEnd, end, [&](int x0, int x1) { fillEdge(y, x0, x1, strip, map); });
}

void QuadRasterizer::fillEdge(int y, int x0, int x1, const Outline& strip,
                              const TextureMap& map) const {
    const auto [left, right] = strip.extentX();
    const double whole = strip.area();
    auto areaLeftOf = [&](double x) {
        return x <= left ? 0 : x >= right ? whole : strip.cut(0, x, true).area();
    };
    double before = areaLeftOf(x0);
    for (int x = x0; x < x1; ++x) {
        double after = areaLeftOf(x + 1);
        auto coverage =
            static_cast<std::uint32_t>(std::lround(std::clamp(after - before, 0.0, 1.0) * 256));
        filler_.fill(spanAt(y, x, x + 1, map), coverage);
        before = after;
    }
}

TexturedSpan QuadRasterizer::spanAt(int y, int x0, int x1, const TextureMap& map) const {
    const double cx = x0 + 0.5, cy = y + 0.5;
    std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.stride;
    return {row,
            x0,
            x1,
            toFixed(map.u0 + map.dudx * cx + map.dudy * cy),
            toFixed(map.v0 + map.dvdx * cx + map.dvdy * cy),
            map.fixedDu,
            map.fixedDv};
}

}  // namespace nubo
