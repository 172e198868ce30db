#include "engine/dragonbones/TweenEasing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nubo {

namespace {
// Bisection steps when inverting a curve's x; 24 halvings are below float precision on 0..1.
constexpr int kCurveSearchSteps = 24;
}  // namespace

TweenEasing TweenEasing::fromNumber(float amount) {
    return TweenEasing(Kind::Number, std::clamp(amount, -1.0f, 2.0f), {});
}

TweenEasing TweenEasing::fromCurve(std::vector<Vec2> controlPoints) {
    for (Vec2& p : controlPoints) {
        p.x = std::clamp(p.x, 0.0f, 1.0f);
    }
    std::vector<Vec2> points;
    points.reserve(controlPoints.size() + 2);
    points.push_back({0, 0});
    points.insert(points.end(), controlPoints.begin(), controlPoints.end());
    points.push_back({1, 1});
    return TweenEasing(Kind::Curve, 0, std::move(points));
}

float TweenEasing::apply(float progress) const {
    float p = std::clamp(progress, 0.0f, 1.0f);
    switch (kind_) {
        case Kind::Hold:
            return 0;
        case Kind::Number: {
            if (amount_ < 0) {
                return p + (p * p - p) * -amount_;
            }
            if (amount_ <= 1) {
                float out = 1 - (1 - p) * (1 - p);
                return p + (out - p) * amount_;
            }
            float inOut = (1 - std::cos(p * std::numbers::pi_v<float>)) / 2;
            return p + (inOut - p) * (amount_ - 1);
        }
        case Kind::Curve: {
            // The exported curves have x increasing with the parameter, so the parameter for a
            // given time is found by bisection.
            float lo = 0, hi = 1;
            for (int i = 0; i < kCurveSearchSteps; ++i) {
                float mid = (lo + hi) / 2;
                (curvePoint(mid).x < p ? lo : hi) = mid;
            }
            return curvePoint((lo + hi) / 2).y;
        }
    }
    return p;
}

Vec2 TweenEasing::curvePoint(float s) const {
    // De Casteljau on a copy: the point lists are a handful of entries long.
    std::vector<Vec2> work = points_;
    for (std::size_t level = work.size() - 1; level > 0; --level) {
        for (std::size_t i = 0; i < level; ++i) {
            work[i] = work[i] + (work[i + 1] - work[i]) * s;
        }
    }
    return work[0];
}

}  // namespace nubo
