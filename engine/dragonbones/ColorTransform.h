#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Color4B.h"

namespace nubo {

// A slot's colour: each channel is multiplied (0 to 1) and then offset (in 8-bit steps), as the
// file's aM/rM/gM/bM percentages and aO/rO/gO/bO offsets say.
struct ColorTransform {
    float alphaMultiplier = 1;
    float redMultiplier = 1;
    float greenMultiplier = 1;
    float blueMultiplier = 1;
    float alphaOffset = 0;
    float redOffset = 0;
    float greenOffset = 0;
    float blueOffset = 0;

    static ColorTransform lerp(const ColorTransform& from, const ColorTransform& to, float p) {
        auto mix = [p](float a, float b) { return a + (b - a) * p; };
        return {mix(from.alphaMultiplier, to.alphaMultiplier),
                mix(from.redMultiplier, to.redMultiplier),
                mix(from.greenMultiplier, to.greenMultiplier),
                mix(from.blueMultiplier, to.blueMultiplier),
                mix(from.alphaOffset, to.alphaOffset),
                mix(from.redOffset, to.redOffset),
                mix(from.greenOffset, to.greenOffset),
                mix(from.blueOffset, to.blueOffset)};
    }

    // `inner` applied first and then `outer`: a nested armature's slot colour seen through the
    // colour of the slot that shows it.
    static ColorTransform concat(const ColorTransform& outer, const ColorTransform& inner) {
        return {outer.alphaMultiplier * inner.alphaMultiplier,
                outer.redMultiplier * inner.redMultiplier,
                outer.greenMultiplier * inner.greenMultiplier,
                outer.blueMultiplier * inner.blueMultiplier,
                outer.alphaMultiplier * inner.alphaOffset + outer.alphaOffset,
                outer.redMultiplier * inner.redOffset + outer.redOffset,
                outer.greenMultiplier * inner.greenOffset + outer.greenOffset,
                outer.blueMultiplier * inner.blueOffset + outer.blueOffset};
    }

    // What a white, opaque pixel becomes: the tint and opacity a sprite renderer applies.
    Color4B applyToWhite() const {
        auto channel = [](float multiplier, float offset) {
            float v = std::clamp(255.0f * multiplier + offset, 0.0f, 255.0f);
            return static_cast<std::uint8_t>(std::lround(v));
        };
        return {channel(redMultiplier, redOffset), channel(greenMultiplier, greenOffset),
                channel(blueMultiplier, blueOffset), channel(alphaMultiplier, alphaOffset)};
    }

    bool operator==(const ColorTransform&) const = default;
};

}  // namespace nubo
