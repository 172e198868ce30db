#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "app/ShotWriter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCaches.h"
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

// The busy frame as it stands still (argument 0), when the renderer finds the frame in its
// target already and draws nothing, and with its 60 sprites moving a whole pixel every frame
// (1), when it lays down the backgrounds it kept and draws the sprites over them.
void BM_RenderBusyFrame(benchmark::State& state) {
    RenderCaches::getInstance().clear();
    RefPtr<Node> scene = busyScene();
    const bool spritesMove = state.range(0) != 0;
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    float step = 1;
    for (auto _ : state) {
        if (spritesMove) {
            for (std::size_t i = 3; i < scene->getChildren().size(); ++i) {
                Node* sprite = scene->getChildren()[i];
                sprite->setPosition(sprite->getPosition() + Vec2{step, 0});
            }
            step = -step;
        }
        renderer->renderScene(*scene);
        benchmark::DoNotOptimize(renderer->surface());
    }
}
BENCHMARK(BM_RenderBusyFrame)
    ->ArgName("sprites_moving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// A pop-up sliding in from the left: the dimming layer (one translucent colour, 10 x 10,
// stretched over the window) and a 620 x 720 panel, a fraction of a pixel further each frame
// so that nothing drawn repeats. One iteration is one frame.
void BM_PopUpSlidingIn(benchmark::State& state) {
    RenderCaches::getInstance().clear();
    RefPtr<Node> root = create<Node>();
    RefPtr<Image> dim = create<Image>(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            dim->setPixel(x, y, {0, 0, 0, 153});
        }
    }
    Sprite* layer = Sprite::createWithTexture(create<Texture>(*dim));
    layer->setScale(kWidth / 10.0f, kHeight / 10.0f);
    root->addChild(layer);
    Sprite* panel = Sprite::createWithTexture(gradientTexture(620, 720, 255).get());
    panel->setScale(1.0588f);
    root->addChild(panel);
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    float x = -kWidth / 2.0f;
    for (auto _ : state) {
        x = x < kWidth / 2.0f ? x + 5.37f : -kWidth / 2.0f;
        layer->setPosition({x, kHeight / 2.0f});
        panel->setPosition({x, kHeight / 2.0f});
        renderer->renderScene(*root);
        benchmark::DoNotOptimize(renderer->surface());
    }
}
BENCHMARK(BM_PopUpSlidingIn)->Unit(benchmark::kMillisecond);

// A soft white dot as particle descriptions draw it: clear at its rim, opaque at its centre.
RefPtr<Texture> particleTexture(int side) {
    RefPtr<Image> image = create<Image>(side, side);
    const float centre = (side - 1) / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            const auto alpha =
                static_cast<std::uint8_t>(255 * std::clamp(1 - distance, 0.0f, 1.0f));
            image->setPixel(x, y, {255, 255, 255, alpha});
        }
    }
    return create<Texture>(*image);
}

// Draws what follows it with additive blending, as glowing particle descriptions ask.
class AdditiveFromHere : public Node {
public:
    void draw(Renderer& renderer, const AffineTransform&, float) override {
        renderer.setBlend(Renderer::Blend::Additive);
    }
};

// 600 particles of a 32 x 32 dot over the window, each turned, scaled, tinted and faded its own
// way, the second half added, turning a little every frame: a screen of the game's bursts.
void BM_ParticlesDrawn(benchmark::State& state) {
    RenderCaches::getInstance().clear();
    RefPtr<Node> root = create<Node>();
    RefPtr<Texture> dot = particleTexture(32);
    std::vector<Sprite*> particles;
    for (int i = 0; i < 600; ++i) {
        Sprite* particle = Sprite::createWithTexture(dot.get());
        particle->setPosition(
            {static_cast<float>((i * 151) % kWidth), static_cast<float>((i * 263) % kHeight)});
        particle->setScale(0.3f + static_cast<float>(i % 10) * 0.1f);
        particle->setColor({255, static_cast<std::uint8_t>(80 + i % 170), 60});
        particle->setOpacity(static_cast<std::uint8_t>(120 + i % 130));
        if (i == 300) {
            root->addChild(create<AdditiveFromHere>());
        }
        root->addChild(particle);
        particles.push_back(particle);
    }
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    float turn = 0;
    for (auto _ : state) {
        turn += 7;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            particles[i]->setRotation(turn + static_cast<float>(i * 13));
        }
        renderer->renderScene(*root);
        benchmark::DoNotOptimize(renderer->surface());
    }
}
BENCHMARK(BM_ParticlesDrawn)->Unit(benchmark::kMillisecond);

// A premultiplied copy of the texture with every channel multiplied by the tint, made once.
cairo_surface_t* tintedCopy(const Texture& texture, Color3B tint) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(texture.surface());
    const unsigned char* in = cairo_image_surface_get_data(texture.surface());
    unsigned char* out = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(in + y * stride);
        auto* dst = reinterpret_cast<std::uint32_t*>(out + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = src[x];
            dst[x] = (p & 0xff000000u) | ((((p >> 16) & 0xff) * tint.r / 255) << 16) |
                     ((((p >> 8) & 0xff) * tint.g / 255) << 8) | ((p & 0xff) * tint.b / 255);
        }
    }
    cairo_surface_mark_dirty(copy);
    return copy;
}

// The baseline: the same frame drawn straight with cairo, each sprite's texture resampled with
// the bilinear filter on every frame (tinted copies made once), as a plain cairo program would.
void BM_RenderBusyFrameDirectCairo(benchmark::State& state) {
    RefPtr<Node> scene = busyScene();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(target);
    std::map<Texture*, cairo_surface_t*> tinted;
    for (Node* child : scene->getChildren()) {
        auto* sprite = static_cast<Sprite*>(child);
        if (sprite->getColor() != Color3B::white() && !tinted.contains(sprite->getTexture())) {
            tinted[sprite->getTexture()] = tintedCopy(*sprite->getTexture(), sprite->getColor());
        }
    }
    const AffineTransform flipToRows{1, 0, 0, -1, 0, static_cast<float>(kHeight)};
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (Node* child : scene->getChildren()) {
            auto* sprite = static_cast<Sprite*>(child);
            Texture* texture = sprite->getTexture();
            AffineTransform t = flipToRows * sprite->getNodeToParentTransform() *
                                AffineTransform{1, 0, 0, -1, 0, texture->getContentSize().height};
            cairo_matrix_t m;
            cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
            cairo_save(cr);
            cairo_set_matrix(cr, &m);
            bool plain = sprite->getColor() == Color3B::white();
            cairo_set_source_surface(cr, plain ? texture->surface() : tinted[texture], 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    for (auto& [texture, copy] : tinted) {
        cairo_surface_destroy(copy);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_RenderBusyFrameDirectCairo)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// One screenshot as the runner takes it: the busy frame drawn, read back as straight RGBA and
// written as a PNG file.
void BM_Screenshot(benchmark::State& state) {
    RefPtr<Node> scene = busyScene();
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    renderer->renderScene(*scene);
    const std::string path =
        (std::filesystem::temp_directory_path() / "nubo-bench-screenshot.png").string();
    for (auto _ : state) {
        renderer->renderScene(*scene);
        benchmark::DoNotOptimize(renderer->readPixels()->saveToPNG(path));
        // The frame's pool lets go of the picture, as every frame of a run does.
        AutoreleasePool::instance().drain();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// One shot as a script takes it: the busy frame drawn and copied into the memory of the shot
// before, which the shot writer makes straight and writes as a PNG file on its own thread; wall
// time from the drawing to the file written.
void BM_ScriptShot(benchmark::State& state) {
    RefPtr<Node> scene = busyScene();
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    renderer->renderScene(*scene);
    const std::string path =
        (std::filesystem::temp_directory_path() / "nubo-bench-script-shot.png").string();
    ShotWriter writer;
    for (auto _ : state) {
        renderer->renderScene(*scene);
        Texture::Premultiplied frame = writer.spareFrame();
        renderer->readPremultiplied(frame);
        writer.write(std::move(frame), path, 0);
        benchmark::DoNotOptimize(writer.collect(true));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScriptShot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Reading back alone: the opaque frame's pixels made straight RGBA.
void BM_ScreenshotReadBack(benchmark::State& state) {
    RefPtr<Node> scene = busyScene();
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    renderer->renderScene(*scene);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer->readPixels());
        AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_ScreenshotReadBack)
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
