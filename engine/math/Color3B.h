#pragma once

#include <cstdint>

namespace nubo {

// An opaque 8-bit colour, used as a node's tint: white leaves the art as drawn.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    // The standard grey that dims a selected or locked item.
    static constexpr Color3B gray() { return {166, 166, 166}; }
};

}  // namespace nubo
