#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/QuadRasterizer.h"

namespace nubo {
namespace {

constexpr int kTextureSide = 256;
constexpr int kTargetSide = 512;

// A 256 x 256 atlas piece, mostly opaque with a translucent band, turned by 3 degrees and
// enlarged 1.5 times over a 512 x 512 target: a swaying curtain of the show scene. Argument:
// the span kernel (0 wide, 1 vector, 2 scalar), all three drawing the same pixels.
void BM_TurnedQuadFill(benchmark::State& state) {
    const auto kernel = static_cast<SpanFiller::Kernel>(state.range(0));
    std::vector<std::uint32_t> texels(kTextureSide * kTextureSide);
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            const std::uint32_t alpha = y % 64 < 8 ? 128 : 255;
            const std::uint32_t shade = (x + y) % 256 * alpha / 255;
            texels[y * kTextureSide + x] =
                alpha << 24 | shade << 16 | (x % 256 * alpha / 255) << 8 | (y % 256 * alpha / 255);
        }
    }
    std::vector<std::uint32_t> target(kTargetSide * kTargetSide, 0xff304050u);
    const PixelRows texture{texels.data(), kTextureSide, kTextureSide, kTextureSide};
    const PixelRows rows{target.data(), kTargetSide, kTargetSide, kTargetSide};
    const float radians = 3 * 3.14159265f / 180;
    const float c = std::cos(radians) * 1.5f, s = std::sin(radians) * 1.5f;
    const AffineTransform placed{c, s, -s, c, 70, 40};
    const QuadRasterizer quad(rows, texture, {{0, 0, kTargetSide, kTargetSide}},
                              QuadRasterizer::Blend::Over, 1, Color3B::white(), kernel);
    for (auto _ : state) {
        quad.fill({0, 0, kTextureSide, kTextureSide}, placed);
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_TurnedQuadFill)
    ->ArgName("kernel")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace nubo
