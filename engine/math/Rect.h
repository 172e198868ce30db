/*
 * Describes a rectangle by corner and size, and derives its edges, hit tests and unions from them.
 * The tests expect width and height not to be negative.
 */
#pragma once

#include <algorithm>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace nubo {

// An axis-aligned rectangle: origin is the bottom-left corner (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }

    // Points on any edge count as inside, so two rectangles sharing an edge both contain its
    // points.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Touching edges count as intersecting, since only a real gap on one axis separates the
        // two.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    // An empty rectangle still counts through its origin: a default one joined with (10, 10, 5, 5)
    // gives (0, 0, 15, 15).
    Rect unionWith(const Rect& r) const {
        float x0 = std::min(minX(), r.minX());
        float y0 = std::min(minY(), r.minY());
        float x1 = std::max(maxX(), r.maxX());
        float y1 = std::max(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace nubo
