#include "engine/render/QuadRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace nubo {

namespace {

struct Point {
    double x = 0, y = 0;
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

    // The part where x (kAxis 0) or y (kAxis 1) is at most `at` (kKeepLess) or at least `at`;
    // corners made on the line lie exactly on it.
    template <int kAxis, bool kKeepLess>
    Outline cut(double at) const {
        auto coordinate = [](const Point& p) { return kAxis == 0 ? p.x : p.y; };
        auto kept = [at, coordinate](const Point& p) {
            return kKeepLess ? coordinate(p) <= at : coordinate(p) >= at;
        };
        Outline out;
        for (int i = 0; i < count; ++i) {
            const Point& a = points[i];
            const Point& b = points[i + 1 < count ? i + 1 : 0];
            const bool keptA = kept(a);
            if (keptA) {
                out.points[out.count++] = a;
            }
            if (keptA != kept(b)) {
                double t = (at - coordinate(a)) / (coordinate(b) - coordinate(a));
                out.points[out.count++] = kAxis == 0 ? Point{at, a.y + (b.y - a.y) * t}
                                                     : Point{a.x + (b.x - a.x) * t, at};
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
};

// The parallelogram as two chains of edges from its top corner to the opposite, bottom one,
// each through one of the other corners.
struct QuadRasterizer::Sides {
    struct Chain {
        Point middle;
        double upperSlope, lowerSlope;  // x per y above and below the middle corner
    };
    Point top, bottom;
    Chain chains[2];

    explicit Sides(const Outline& quad) {
        int first = 0;
        for (int i = 1; i < 4; ++i) {
            first = quad.points[i].y < quad.points[first].y ? i : first;
        }
        top = quad.points[first];
        bottom = quad.points[(first + 2) % 4];
        for (int k = 0; k < 2; ++k) {
            const Point& middle = quad.points[(first + 1 + 2 * k) % 4];
            chains[k] = {middle, slope(top, middle), slope(middle, bottom)};
        }
    }

    static double slope(const Point& a, const Point& b) {
        return b.y == a.y ? 0 : (b.x - a.x) / (b.y - a.y);
    }

    // Where the chain crosses the line at y, which lies between the top and the bottom.
    double xAt(const Chain& chain, double y) const {
        return y < chain.middle.y ? top.x + chain.upperSlope * (y - top.y)
                                  : chain.middle.x + chain.lowerSlope * (y - chain.middle.y);
    }
};

// Row y's piece of the outline, cut out only once a pixel along an edge needs its area.
struct QuadRasterizer::RowPiece {
    const Outline& quad;
    int y;
    // The least and greatest x of the piece.
    double left, right;
    mutable std::optional<Outline> piece;
    mutable double whole = 0;

    // The area of the piece left of the line at x.
    double areaLeftOf(double x) const {
        if (x <= left) {
            return 0;
        }
        if (!piece) {
            piece = quad.cut<1, false>(y).cut<1, true>(y + 1);
            whole = piece->area();
        }
        return x >= right ? whole : piece->cut<0, true>(x).area();
    }
};

struct QuadRasterizer::Placed {
    Outline quad;
    TextureMap map;
};

QuadRasterizer::QuadRasterizer(PixelRows target, PixelRows texture, std::vector<PixelBox> clip,
                               Blend blend, float opacity, Color3B tint, Kernel kernel,
                               int clearBorder)
    : target_(target),
      clip_(std::move(clip), target.width, target.height),
      filler_(texture, SpanFiller::Outside::Clear, blend, opacity, tint, kernel),
      borderOffset_(toFixed(clearBorder)) {}

std::optional<QuadRasterizer::Placed> QuadRasterizer::place(const Rect& source,
                                                            const AffineTransform& toTarget) const {
    const double a = toTarget.a, b = toTarget.b, c = toTarget.c, d = toTarget.d;
    const double tx = toTarget.tx, ty = toTarget.ty;
    const double det = a * d - b * c;
    const double area = std::abs(det) * source.size.width * source.size.height;
    const PixelBox& bounds = clip_.bounds();
    if (!std::isfinite(area) || !(area > 1e-9) || !filler_.hasTexels() || bounds.x0 >= bounds.x1) {
        return std::nullopt;
    }
    Outline quad;
    for (Vec2 corner : {Vec2{source.minX(), source.minY()}, Vec2{source.maxX(), source.minY()},
                        Vec2{source.maxX(), source.maxY()}, Vec2{source.minX(), source.maxY()}}) {
        Point p{a * corner.x + c * corner.y + tx, b * corner.x + d * corner.y + ty};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return std::nullopt;
        }
        quad.points[quad.count++] = p;
    }
    // The inverse map, sampled at pixel centres with bilinear weights from texel centres.
    TextureMap map{0, 0, d / det, -c / det, -b / det, a / det, 0, 0};
    map.u0 = -(map.dudx * tx + map.dudy * ty) - 0.5;
    map.v0 = -(map.dvdx * tx + map.dvdy * ty) - 0.5;
    map.fixedDu = toFixed(map.dudx);
    map.fixedDv = toFixed(map.dvdx);
    return Placed{quad, map};
}

void QuadRasterizer::fill(const Rect& source, const AffineTransform& toTarget) const {
    const std::optional<Placed> placed = place(source, toTarget);
    if (!placed) {
        return;
    }
    const Sides sides(placed->quad);
    const PixelBox& bounds = clip_.bounds();
    const int endRow = ceilWithin(sides.bottom.y, bounds.y0, bounds.y1);
    for (int y = floorWithin(sides.top.y, bounds.y0, bounds.y1); y < endRow; ++y) {
        fillRow(y, placed->quad, sides, placed->map);
    }
}

void QuadRasterizer::fillSampled(const Rect& source, const AffineTransform& toTarget) const {
    const std::optional<Placed> placed = place(source, toTarget);
    if (!placed) {
        return;
    }
    // A pixel is drawn when its centre lies in the parallelogram: row y when y + 0.5 does,
    // and in it the pixels from the first centre at or past the left side.
    const Sides sides(placed->quad);
    const PixelBox& bounds = clip_.bounds();
    const int endRow = ceilWithin(sides.bottom.y - 0.5, bounds.y0, bounds.y1);
    for (int y = ceilWithin(sides.top.y - 0.5, bounds.y0, bounds.y1); y < endRow; ++y) {
        const double centre = y + 0.5;
        const double a = sides.xAt(sides.chains[0], centre);
        const double b = sides.xAt(sides.chains[1], centre);
        const int first = ceilWithin(std::min(a, b) - 0.5, bounds.x0, bounds.x1);
        const int end = ceilWithin(std::max(a, b) - 0.5, bounds.x0, bounds.x1);
        clip_.eachRun(y, first, end,
                      [&](int x0, int x1) { filler_.fill(spanAt(y, x0, x1, placed->map)); });
    }
}

void QuadRasterizer::fillRow(int y, const Outline& quad, const Sides& sides,
                             const TextureMap& map) const {
    // The row's piece of the parallelogram reaches furthest out at a corner within the row or
    // where the chains cross its top or bottom, and the pixels it covers wholly lie between the
    // innermost of those crossings.
    const double upper = std::max<double>(y, sides.top.y);
    const double lower = std::min<double>(y + 1, sides.bottom.y);
    const double a0 = sides.xAt(sides.chains[0], upper), a1 = sides.xAt(sides.chains[0], lower);
    const double b0 = sides.xAt(sides.chains[1], upper), b1 = sides.xAt(sides.chains[1], lower);
    double left = std::min({a0, a1, b0, b1}), right = std::max({a0, a1, b0, b1});
    for (const Sides::Chain& chain : sides.chains) {
        if (chain.middle.y > upper && chain.middle.y < lower) {
            left = std::min(left, chain.middle.x);
            right = std::max(right, chain.middle.x);
        }
    }
    if (!(left < right)) {
        return;
    }
    const double topLeft = std::min(a0, b0), topRight = std::max(a0, b0);
    const double bottomLeft = std::min(a1, b1), bottomRight = std::max(a1, b1);
    const bool spansRow = sides.top.y <= y && y + 1 <= sides.bottom.y;
    const double innerLeft = spansRow ? std::max(topLeft, bottomLeft) : right;
    const double innerRight = spansRow ? std::min(topRight, bottomRight) : left;
    const PixelBox& bounds = clip_.bounds();
    const int first = floorWithin(left, bounds.x0, bounds.x1);
    const int end = ceilWithin(right, bounds.x0, bounds.x1);
    int innerFirst = ceilWithin(innerLeft, bounds.x0, bounds.x1);
    int innerEnd = floorWithin(innerRight, bounds.x0, bounds.x1);
    if (innerFirst >= innerEnd) {
        innerFirst = innerEnd = end;
    }
    const RowPiece row{quad, y, left, right, std::nullopt};
    clip_.eachRun(y, first, innerFirst, [&](int x0, int x1) { fillEdge(row, x0, x1, map); });
    clip_.eachRun(y, innerFirst, innerEnd,
                  [&](int x0, int x1) { filler_.fill(spanAt(y, x0, x1, map)); });
    clip_.eachRun(y, innerEnd, end, [&](int x0, int x1) { fillEdge(row, x0, x1, map); });
}

void QuadRasterizer::fillEdge(const RowPiece& row, int x0, int x1, const TextureMap& map) const {
    // The area is worked out only for the pixels that show something: the margins of an
    // atlas's pieces are mostly clear.
    double before = 0;
    bool beforeKnown = false;
    for (int x = x0; x < x1; ++x) {
        const TexturedSpan span = spanAt(row.y, x, x + 1, map);
        if (filler_.clearAt(span.u, span.v)) {
            beforeKnown = false;
            continue;
        }
        if (!beforeKnown) {
            before = row.areaLeftOf(x);
        }
        double after = row.areaLeftOf(x + 1);
        filler_.fill(span, static_cast<std::uint32_t>(
                               std::lround(std::clamp(after - before, 0.0, 1.0) * 256)));
        before = after;
        beforeKnown = true;
    }
}

TexturedSpan QuadRasterizer::spanAt(int y, int x0, int x1, const TextureMap& map) const {
    const double cx = x0 + 0.5, cy = y + 0.5;
    std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.stride;
    return {row,
            x0,
            x1,
            toFixed(map.u0 + map.dudx * cx + map.dudy * cy) + borderOffset_,
            toFixed(map.v0 + map.dvdx * cx + map.dvdy * cy) + borderOffset_,
            map.fixedDu,
            map.fixedDv};
}

}  // namespace nubo
