#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Color4B.h"

namespace nubo {

// A colour with alpha in floating point, each channel from 0 to 1.
struct Color4F {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    Color4B toColor4B() const {
        auto channel = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {channel(r), channel(g), channel(b), channel(a)};
    }
};

}  // namespace nubo
