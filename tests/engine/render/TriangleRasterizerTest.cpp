#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/TriangleRasterizer.h"
#include "tests/engine/render/RasterTestSupport.h"

namespace nubo {
namespace {

using Blend = TriangleRasterizer::Blend;
using Kernel = TriangleRasterizer::Kernel;
using test::argb;
using test::background;
using test::patternedTexture;
using test::Pixels;

struct KernelCase {
    const char* label;
    Blend blend;
    float opacity;
    Color3B tint;
    float scale;          // of a 3 x 3 grid of squares, each cut into two triangles
    float rotation;       // degrees, about the grid's centre
    float textureMargin;  // texture pixels the grid's texture reaches past each edge
    std::vector<PixelBox> clip;
};

void PrintTo(const KernelCase& c, std::ostream* os) {
    *os << c.label;
}

// Draws the case's grid centred in `target` with the given kernel.
void drawGrid(const KernelCase& c, Pixels& texture, Pixels& target, Kernel kernel) {
    TriangleRasterizer rasterizer(target.rows(), texture.rows(), c.clip, c.blend, c.opacity, c.tint,
                                  kernel);
    constexpr int kCells = 3;
    const float radians = c.rotation * std::numbers::pi_v<float> / 180;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const Vec2 centre{target.width / 2.0f + 0.3f, target.height / 2.0f - 0.2f};
    auto position = [&](int column, int row) {
        float x = (column - kCells / 2.0f) * texture.width * c.scale / kCells;
        float y = (row - kCells / 2.0f) * texture.height * c.scale / kCells;
        return Vec2{centre.x + x * cosine - y * sine, centre.y + x * sine + y * cosine};
    };
    auto texel = [&](int column, int row) {
        return Vec2{-c.textureMargin + column * (texture.width + 2 * c.textureMargin) / kCells,
                    -c.textureMargin + row * (texture.height + 2 * c.textureMargin) / kCells};
    };
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            rasterizer.fill(position(column, row), position(column + 1, row),
                            position(column + 1, row + 1), texel(column, row),
                            texel(column + 1, row), texel(column + 1, row + 1));
            rasterizer.fill(position(column, row), position(column + 1, row + 1),
                            position(column, row + 1), texel(column, row),
                            texel(column + 1, row + 1), texel(column, row + 1));
        }
    }
}

class TriangleRasterizerKernels : public ::testing::TestWithParam<KernelCase> {};

// The kernel a processor without SSE2 draws with gives the very pixels of the four- and
// eight-at-a-time ones, over spans of every length, at the texture's edges, tinted, faded and
// clipped; none writes outside the clip or past a row's end.
TEST_P(TriangleRasterizerKernels, EveryKernelDrawsTheSamePixels) {
    const KernelCase& c = GetParam();
    Pixels texture = patternedTexture();
    constexpr int kSide = 96;
    test::expectKernelsAgree(background(kSide), c.clip, [&](Pixels& target, Kernel kernel) {
        drawGrid(c, texture, target, kernel);
    });
}

const std::vector<PixelBox> kWholeTarget{{0, 0, 96, 96}};

INSTANTIATE_TEST_SUITE_P(
    Table, TriangleRasterizerKernels,
    ::testing::Values(
        KernelCase{"laidOverEnlargedAndTurned",
                   Blend::Over,
                   1,
                   {255, 255, 255},
                   2.3f,
                   20,
                   0,
                   kWholeTarget},
        KernelCase{
            "addedTintedAndFaded", Blend::Add, 0.6f, {255, 128, 40}, 2.1f, -35, 0, kWholeTarget},
        KernelCase{"laidOverTintedAndFaded",
                   Blend::Over,
                   0.45f,
                   {90, 200, 255},
                   1.7f,
                   75,
                   0,
                   kWholeTarget},
        KernelCase{"reachingPastTheTexturesEdges",
                   Blend::Over,
                   1,
                   {255, 255, 255},
                   2.5f,
                   8,
                   6,
                   kWholeTarget},
        KernelCase{
            "shrunkToShortSpans", Blend::Add, 1, {255, 255, 255}, 0.35f, 50, 1, kWholeTarget},
        KernelCase{
            "overTheTargetsEdges", Blend::Add, 0.8f, {200, 255, 120}, 4.5f, 10, 2, kWholeTarget},
        KernelCase{"throughTwoClipBoxes",
                   Blend::Over,
                   0.7f,
                   {255, 60, 160},
                   2.4f,
                   -12,
                   3,
                   {{5, 7, 41, 30}, {47, 22, 90, 71}}}),
    [](const auto& info) { return std::string(info.param.label); });

class TriangleRasterizerEdges : public ::testing::TestWithParam<Kernel> {};

// Past the texture's edges the edge texels repeat, on the left and top as on the right and
// bottom: nothing of the memory round the texture (red here, in a texture without red) shows.
TEST_P(TriangleRasterizerEdges, SamplesPastTheEdgesRepeatTheEdgeTexels) {
    constexpr int kWidth = 6, kHeight = 5;
    const std::uint32_t red = argb(255, 255, 0, 0);
    // A guard row above the texture, and guard pixels after each row of it.
    Pixels memory(kWidth, kHeight + 2, 2);
    std::fill(memory.memory.begin(), memory.memory.end(), red);
    for (int y = 1; y <= kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            memory.at(x, y) = argb(255, 0, 40 * x + 30, 50 * y);
        }
    }
    PixelRows texture{memory.memory.data() + memory.stride, kWidth, kHeight, memory.stride};
    constexpr int kSide = 48;
    Pixels target(kSide, kSide, 0);
    TriangleRasterizer rasterizer(target.rows(), texture, {{0, 0, kSide, kSide}}, Blend::Over, 1,
                                  {255, 255, 255}, GetParam());
    const Vec2 a{0, 0}, b{kSide, 0}, c{kSide, kSide}, d{0, kSide};
    const Vec2 ta{-3, -3}, tb{kWidth + 3, -3}, tc{kWidth + 3, kHeight + 3}, td{-3, kHeight + 3};
    rasterizer.fill(a, b, c, ta, tb, tc);
    rasterizer.fill(a, c, d, ta, tc, td);
    int reddened = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            ASSERT_EQ(target.at(x, y) >> 24, 255u) << "at " << x << ", " << y;
            reddened += ((target.at(x, y) >> 16) & 0xff) != 0;
        }
    }
    EXPECT_EQ(reddened, 0);
    // The corners show the corner texels themselves.
    EXPECT_EQ(target.at(0, 0), memory.at(0, 1));
    EXPECT_EQ(target.at(kSide - 1, kSide - 1), memory.at(kWidth - 1, kHeight));
}

INSTANTIATE_TEST_SUITE_P(Kernels, TriangleRasterizerEdges,
                         ::testing::Values(Kernel::Wide, Kernel::Vector, Kernel::Scalar),
                         [](const auto& info) {
                             return info.param == Kernel::Wide     ? "wide"
                                    : info.param == Kernel::Vector ? "vector"
                                                                   : "scalar";
                         });

}  // namespace
}  // namespace nubo
