#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/PixelClip.h"
#include "engine/render/SpanFiller.h"

namespace nubo::test {

inline std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Premultiplied pixels in rows with room to spare after each, so that a write past a row's end
// shows.
struct Pixels {
    int width, height, stride;
    std::vector<std::uint32_t> memory;

    Pixels(int w, int h, int padding) : width(w), height(h), stride(w + padding) {
        memory.assign(static_cast<std::size_t>(stride) * h, 0);
    }
    std::uint32_t& at(int x, int y) { return memory[static_cast<std::size_t>(y) * stride + x]; }
    PixelRows rows() { return {memory.data(), width, height, stride}; }
};

// Gradients in every channel and alpha, with clear patches, as an atlas of effect images has.
inline Pixels patternedTexture() {
    Pixels texture(37, 23, 3);
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            if ((x / 3 + y / 2) % 5 == 0) {
                continue;
            }
            std::uint32_t a = 40 + (x * 37 + y * 91) % 216;
            texture.at(x, y) = argb(a, a * ((x * 13) % 256) / 255, a * ((y * 29) % 256) / 255,
                                    a * (((x + y) * 7) % 256) / 255);
        }
    }
    return texture;
}

// A varied picture to draw over, bright enough that adding saturates in places.
inline Pixels background(int side) {
    Pixels target(side, side, 5);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint32_t a = (x * 5 + y * 3) % 256;
            target.at(x, y) = argb(a, a * (x % 7) / 6, a * (y % 5) / 4, a * ((x + y) % 3) / 2);
        }
    }
    return target;
}

// Draws with every kernel over `before` (`draw(target, kernel)`) and checks that something was
// drawn, that all give the very same pixels as the scalar one, and that none wrote outside the
// clip or past a row's end.
template <class Draw>
void expectKernelsAgree(const Pixels& before, const std::vector<PixelBox>& clip, Draw draw) {
    Pixels scalar = before;
    draw(scalar, SpanFiller::Kernel::Scalar);
    for (SpanFiller::Kernel kernel : {SpanFiller::Kernel::Wide, SpanFiller::Kernel::Vector}) {
        SCOPED_TRACE(kernel == SpanFiller::Kernel::Wide ? "wide" : "vector");
        Pixels drawnBy = before;
        draw(drawnBy, kernel);
        int changed = 0, different = 0, outside = 0;
        for (int y = 0; y < before.height; ++y) {
            for (int x = 0; x < before.stride; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * before.stride + x;
                different += drawnBy.memory[i] != scalar.memory[i];
                bool drawn = drawnBy.memory[i] != before.memory[i];
                changed += drawn;
                bool inClip = false;
                for (const PixelBox& box : clip) {
                    inClip |= x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
                }
                outside += drawn && !inClip;
            }
        }
        EXPECT_GT(changed, 40);
        EXPECT_EQ(different, 0) << "of " << changed << " pixels drawn";
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace nubo::test
