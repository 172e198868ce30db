#pragma once

#include <utility>
#include <vector>

#include "engine/math/Vec2.h"

namespace nubo {

// How a keyframe moves towards the next one. A number follows the format's convention: -1 to 0
// eases in, 0 is linear, 0 to 1 eases out and 1 to 2 eases in and out, the fraction giving the
// strength. A curve lists the inner control points of a Bezier from (0, 0) to (1, 1). A held
// keyframe keeps its value until the next one starts.
class TweenEasing {
public:
    static TweenEasing hold() { return TweenEasing(Kind::Hold, 0, {}); }
    static TweenEasing fromNumber(float amount);
    static TweenEasing fromCurve(std::vector<Vec2> controlPoints);

    bool tweens() const { return kind_ != Kind::Hold; }
    // Maps linear progress 0..1 to eased progress; a held key answers 0.
    float apply(float progress) const;

private:
    enum class Kind { Hold, Number, Curve };
    TweenEasing(Kind kind, float amount, std::vector<Vec2> points)
        : kind_(kind), amount_(amount), points_(std::move(points)) {}

    Vec2 curvePoint(float s) const;

    Kind kind_;
    float amount_;
    std::vector<Vec2> points_;
};

}  // namespace nubo
