/*
 * Holds a width and height, zero by default; scaling returns a new size, and equality compares the
 * floats exactly.
 */
#pragma once

namespace nubo {

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

}  // namespace nubo
