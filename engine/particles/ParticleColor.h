#pragma once

namespace nubo {

// A particle colour: straight (not premultiplied) channels from 0 to 1, as particle
// descriptions give them.
struct ParticleColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr ParticleColor operator+(ParticleColor o) const {
        return {r + o.r, g + o.g, b + o.b, a + o.a};
    }
    constexpr ParticleColor operator-(ParticleColor o) const {
        return {r - o.r, g - o.g, b - o.b, a - o.a};
    }
    constexpr ParticleColor operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const ParticleColor&) const = default;
};

}  // namespace nubo
