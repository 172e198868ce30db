/*
 * Maps points and rectangles between coordinate spaces with a 2x3 matrix, and composes or inverts
 * such maps by value.
 */
#pragma once

#include <algorithm>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace nubo {

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (this * other): applies other first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    constexpr AffineTransform inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale, has no inverse; the identity
        // is returned instead.
        if (det == 0) {
            return {};
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone in the inverted axes: scale 2 with tx 10 gives scale 0.5 with
        // tx -5, taking 14 back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    Rect applyToRect(const Rect& r) const {
        // Rotation or a negative scale can make any corner the outermost, so all four are mapped
        // and the result is their upright bounding box.
        Vec2 p0 = apply({r.minX(), r.minY()});
        Vec2 p1 = apply({r.maxX(), r.minY()});
        Vec2 p2 = apply({r.minX(), r.maxY()});
        Vec2 p3 = apply({r.maxX(), r.maxY()});
        float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
        float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
        float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
        float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace nubo
