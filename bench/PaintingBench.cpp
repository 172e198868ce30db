/*
 * Times two costs of painting on a 680 x 1024 canvas: a stroke step through the draw manager, and
 * turning a canvas-sized image into a texture. The stroke benchmark first writes two flat pictures
 * to the temp folder and passes their paths to every step; the texture one works from memory.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/NuboDrawManager.h"

namespace nubo {
namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 1024;

std::string writeCanvas(const std::string& name, std::uint8_t value) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubo-paint-bench";
    std::filesystem::create_directories(folder);
    RefPtr<Image> image = create<Image>(kWidth, kHeight);
    // Every byte gets the same value, alpha included, so 0 gives a fully transparent picture.
    std::fill(image->data(), image->data() + image->dataSize(), value);
    std::string path = (folder / name).string();
    image->saveToPNG(path);
    return path;
}

// One stroke step of radius 40 with the gap filled across 60 pixels. No scene runs, so the
// refresh gate stays closed and the figure is the pixel work alone.
void BM_PaintingStep(benchmark::State& state) {
    Director::getInstance().reset();
    std::string dirty = writeCanvas("dirty.png", 200);
    std::string clean = writeCanvas("clean.png", 0);
    NuboDrawManager& draw = NuboDrawManager::getInstance();
    RefPtr<Sprite> sprite = Sprite::create(dirty);
    sprite->setAnchorPoint({0, 0});
    float x = 100;
    for (auto _ : state) {
        draw.onDrawBegan({x, 500});
        draw.onDrawImage(sprite.get(), {x + 60, 510}, dirty, clean, DRAW_CLEAR, 40, true);
        // Starts run 100, 107 and so on to 506, then wrap to 100; the furthest end point, 566,
        // plus the radius of 40 stays inside the 680 width.
        x = x > 500 ? 100 : x + 7;
    }
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_PaintingStep)->Unit(benchmark::kMicrosecond);

void BM_TextureFromCanvas(benchmark::State& state) {
    RefPtr<Image> canvas = create<Image>(kWidth, kHeight);
    std::fill(canvas->data(), canvas->data() + canvas->dataSize(), 128);
    for (auto _ : state) {
        RefPtr<Texture> texture = create<Texture>(*canvas);
        benchmark::DoNotOptimize(texture.get());
        // Drained each pass so that pooled textures don't pile up; the RefPtr keeps this one alive
        // until the pass ends.
        AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_TextureFromCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nubo
