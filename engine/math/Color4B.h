/*
 * Holds a colour in four bytes that default to zero, so a default one is fully transparent black,
 * whereas a default Color3B is white.
 */
#pragma once

#include <cstdint>

#include "engine/math/Color3B.h"

namespace nubo {

// A straight (not premultiplied) 8-bit colour with alpha.
struct Color4B {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace nubo
