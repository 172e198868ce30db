#pragma once

#include <cmath>
#include <numbers>

#include "engine/math/AffineTransform.h"

namespace nubo {

// A bone, display or keyframe transform, already in engine coordinates: the loader negates the
// file's y and its angles once, so that everything after it works y-up like the rest of the
// engine. Angles are in degrees; rotation is skewY and the shear is skewX minus skewY.
struct BoneTransform {
    float x = 0;
    float y = 0;
    float skewX = 0;
    float skewY = 0;
    float scaleX = 1;
    float scaleY = 1;

    AffineTransform toAffine() const {
        AffineTransform t = axes() * scaling();
        t.tx = x;
        t.ty = y;
        return t;
    }

    // The directions of the transform's x and y axes (rotation and shear, unit length), without
    // its scale or translation: toAffine() is the translation times axes() times scaling().
    AffineTransform axes() const {
        constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
        float sx = skewX * kRadians;
        float sy = skewY * kRadians;
        return {std::cos(sy), std::sin(sy), -std::sin(sx), std::cos(sx), 0, 0};
    }

    AffineTransform scaling() const { return {scaleX, 0, 0, scaleY, 0, 0}; }
};

}  // namespace nubo
