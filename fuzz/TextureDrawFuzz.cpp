#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/Texture.h"
#include "engine/scene/TileGrid.h"
#include "fuzz/QuietFuzzLog.h"

namespace {

using nubo::AffineTransform;
using nubo::Renderer;

constexpr int kWindowWidth = 48;
constexpr int kWindowHeight = 40;
constexpr int kMaxSide = 24;
constexpr int kMaxDraws = 6;
// Each input's draws are drawn this many frames running, so that the later frames lay down
// the copies the first ones kept.
constexpr int kFrames = 3;

int upTo(FuzzedDataProvider& in, int count) {
    return in.ConsumeIntegralInRange(0, count - 1);
}

std::uint8_t byte(FuzzedDataProvider& in) {
    return in.ConsumeIntegral<std::uint8_t>();
}

// A coordinate-sized number with a fraction, now and then an absurd one.
float number(FuzzedDataProvider& in) {
    const float value = static_cast<float>(in.ConsumeIntegral<std::int16_t>()) / 256.0f;
    return upTo(in, 16) == 0 ? value * 1e9f : value;
}

// One of the kinds of picture the renderer treats apart: patterned, one colour, white through
// its alpha, or opaque.
nubo::RefPtr<nubo::Texture> textureFrom(FuzzedDataProvider& in) {
    const int width = 1 + upTo(in, kMaxSide);
    const int height = 1 + upTo(in, kMaxSide);
    const int kind = upTo(in, 4);
    const nubo::Color4B one{byte(in), byte(in), byte(in), byte(in)};
    nubo::RefPtr<nubo::Image> image = nubo::create<nubo::Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto shade = static_cast<std::uint8_t>(x * 37 + y * 91 + one.r);
            switch (kind) {
                case 0:
                    image->setPixel(
                        x, y, {shade, one.g, one.b, static_cast<std::uint8_t>(shade ^ one.a)});
                    break;
                case 1:
                    image->setPixel(x, y, one);
                    break;
                case 2:
                    image->setPixel(x, y, {255, 255, 255, shade});
                    break;
                default:
                    image->setPixel(x, y, {shade, one.g, one.b, 255});
                    break;
            }
        }
    }
    return nubo::create<nubo::Texture>(*image);
}

struct Draw {
    nubo::Rect source;
    AffineTransform transform;
    float opacity = 1;
    nubo::Color3B tint;
    Renderer::Blend blend = Renderer::Blend::Normal;
    bool clipped = false;
    nubo::Rect clip;
};

Draw drawFrom(FuzzedDataProvider& in, const nubo::Texture& texture) {
    Draw draw;
    const nubo::Size size = texture.getContentSize();
    if (upTo(in, 2) == 0) {
        draw.source = nubo::Rect({0, 0}, size);
    } else {
        const float x = static_cast<float>(upTo(in, kMaxSide + 4)) - 2;
        const float y = static_cast<float>(upTo(in, kMaxSide + 4)) - 2;
        draw.source = nubo::Rect(x, y, static_cast<float>(1 + upTo(in, kMaxSide)),
                                 static_cast<float>(1 + upTo(in, kMaxSide)));
    }
    // Level and scaled more often than turned, as the game draws.
    const float a = number(in), d = number(in);
    const bool turned = upTo(in, 3) == 0;
    draw.transform = {a,         turned ? number(in) : 0, turned ? number(in) : 0, d, number(in),
                      number(in)};
    draw.opacity = static_cast<float>(byte(in)) / 255.0f;
    draw.tint = {byte(in), byte(in), byte(in)};
    constexpr Renderer::Blend kBlends[] = {Renderer::Blend::Normal, Renderer::Blend::Additive,
                                           Renderer::Blend::Multiply};
    draw.blend = kBlends[upTo(in, 3)];
    draw.clipped = upTo(in, 4) == 0;
    if (draw.clipped) {
        draw.clip = nubo::Rect(number(in), number(in), number(in), number(in));
    }
    return draw;
}

void drawAll(Renderer& renderer, const nubo::Texture& texture, const Draw* draws, int count) {
    for (int i = 0; i < count; ++i) {
        const Draw& draw = draws[i];
        if (draw.clipped) {
            renderer.pushClip(draw.clip, AffineTransform::identity());
        }
        renderer.setBlend(draw.blend);
        renderer.drawTexture(texture, draw.source, draw.transform, draw.opacity, draw.tint);
        renderer.setBlend(Renderer::Blend::Normal);
        if (draw.clipped) {
            renderer.popClip();
        }
    }
}

}  // namespace

// Draws one texture a few times under arbitrary placements, blends, fades, tints and clips,
// into a small window, directly or inside a grid effect, for several frames: every path a
// texture draw can take (our rasterisers, resampled copies kept or not, cairo) stays within
// its pixels whatever the numbers are.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    FuzzedDataProvider in(data, size);
    nubo::RefPtr<nubo::Texture> texture = textureFrom(in);
    Draw draws[kMaxDraws];
    const int count = 1 + upTo(in, kMaxDraws);
    for (int i = 0; i < count; ++i) {
        draws[i] = drawFrom(in, *texture);
    }
    const bool inGrid = upTo(in, 3) == 0;
    nubo::TileGrid grid(2, 2);
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 2; ++r) {
            grid.setTileScale(c, r, static_cast<float>(upTo(in, 5)) / 4.0f);
        }
    }
    std::unique_ptr<nubo::CairoRenderer> renderer =
        nubo::CairoRenderer::create({kWindowWidth, kWindowHeight});
    for (int frame = 0; frame < kFrames; ++frame) {
        renderer->clear({0, 0, 0, 255});
        renderer->beginFrame();
        if (inGrid) {
            renderer->drawWithGrid(
                grid, [&](nubo::Renderer& into) { drawAll(into, *texture, draws, count); });
        } else {
            drawAll(*renderer, *texture, draws, count);
        }
        renderer->finish();
    }
    nubo::RenderCaches::getInstance().clear();
    nubo::AutoreleasePool::instance().drain();
    return 0;
}
