#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace nubo {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

RefPtr<Texture> gradientTexture(int width, int height, std::uint8_t alpha) {
    RefPtr<Image> image = create<Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setPixel(x, y,
                            {static_cast<std::uint8_t>(x * 255 / width),
                             static_cast<std::uint8_t>(y * 255 / height), 128, alpha});
        }
    }
    return create<Texture>(*image);
}

// Three full-window backgrounds (the top two partly transparent) and 60 smaller sprites, every
// third tinted grey and every fourth rotated, as a busy dress-up screen draws.
RefPtr<Node> busyScene() {
    RefPtr<Node> root = create<Node>();
    for (std::uint8_t alpha : {255, 200, 120}) {
        // The art is designed for 680 x 1024 and scaled to cover the window.
        Sprite* background = Sprite::createWithTexture(gradientTexture(680, 1024, alpha).get());
        background->setPosition({kWidth / 2.0f, kHeight / 2.0f});
        background->setScale(kWidth / 680.0f, kHeight / 1024.0f);
        root->addChild(background);
    }
    RefPtr<Texture> item = gradientTexture(96, 96, 230);
    for (int i = 0; i < 60; ++i) {
        Sprite* sprite = Sprite::createWithTexture(item.get());
        sprite->setPosition(
            {static_cast<float>(60 + (i % 6) * 120), static_cast<float>(80 + (i / 6) * 120)});
        if (i % 3 == 0) {
            sprite->setColor(Color3B::gray());
        }
        if (i % 4 == 0) {
            sprite->setRotation(static_cast<float>(i * 7));
        }
        root->addChild(sprite);
    }
    return root;
}

void BM_RenderBusyFrame(benchmark::State& state) {
    RefPtr<Node> scene = busyScene();
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    for (auto _ : state) {
        renderer->renderScene(*scene);
        benchmark::DoNotOptimize(renderer->surface());
    }
}
BENCHMARK(BM_RenderBusyFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_RenderTextureShotAndSave(benchmark::State& state) {
    RefPtr<Node> scene = busyScene();
    RefPtr<RenderTexture> shot = RenderTexture::create(kWidth, kHeight);
    const std::string path =
        (std::filesystem::temp_directory_path() / "nubo-bench-shot.png").string();
    for (auto _ : state) {
        shot->begin();
        shot->visit(scene.get());
        shot->end();
        benchmark::DoNotOptimize(shot->saveToFile(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RenderTextureShotAndSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace nubo
