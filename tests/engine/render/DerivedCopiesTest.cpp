#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SurfaceCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "support/Stage.h"

namespace nubo {
namespace {

using test::bytesOf;
using test::solidImage;

constexpr int kWidth = 160;
constexpr int kHeight = 200;

// Colour changing across and down, alpha given: every resampled pixel differs from its
// neighbours, so a shifted or rounded copy shows.
RefPtr<Image> gradientImage(int width, int height, std::uint8_t alpha) {
    RefPtr<Image> image = create<Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setPixel(x, y,
                            {static_cast<std::uint8_t>(x * 255 / width),
                             static_cast<std::uint8_t>(y * 255 / height),
                             static_cast<std::uint8_t>((x * 7 + y * 13) & 0xff), alpha});
        }
    }
    return image;
}

struct DrawCase {
    std::string name;
    RefPtr<Image> picture;
    Vec2 position;
    Vec2 scale;
    Color3B tint = Color3B::white();
    std::uint8_t opacity = 255;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

int differingBytes(const Image& image, const std::vector<std::uint8_t>& expected) {
    int count = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        count += image.data()[i] != expected[i] ? 1 : 0;
    }
    return count;
}

// Draws a scene that has not changed again: a frame that stands still is otherwise not drawn,
// as the target holds it already, and its copies are neither made nor laid down.
void drawAgain(CairoRenderer& renderer, Node& scene) {
    renderer.clear({0, 0, 0, 255});
    renderer.renderScene(scene);
}

class ResampledDrawTest : public ::testing::TestWithParam<DrawCase> {
protected:
    void SetUp() override { RenderCaches::getInstance().clear(); }
    void TearDown() override { RenderCaches::getInstance().clear(); }
};

// The first frame resamples while drawing; the later ones lay down the kept copy. A copy that
// is off by a rounding step or a pixel of placement shows as a changed byte.
TEST_P(ResampledDrawTest, KeptCopyDrawsTheSameBytesAsResampling) {
    const DrawCase& c = GetParam();
    test::Stage stage({kWidth, kHeight});
    Sprite* under = Sprite::createWithTexture(create<Texture>(*gradientImage(40, 50, 255)));
    under->setPosition({kWidth / 2.0f, kHeight / 2.0f});
    under->setScale(4);
    stage.scene()->addChild(under);
    Sprite* sprite = Sprite::createWithTexture(create<Texture>(*c.picture));
    sprite->setPosition(c.position);
    sprite->setScale(c.scale.x, c.scale.y);
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);
    stage.scene()->addChild(sprite);

    auto renderer = CairoRenderer::create({kWidth, kHeight});
    renderer->renderScene(*stage.scene());
    std::vector<std::uint8_t> resampled = bytesOf(*renderer->readPixels());
    EXPECT_EQ(RenderCaches::getInstance().resampled().size(), 0u);
    for (int frame = 0; frame < 2; ++frame) {
        drawAgain(*renderer, *stage.scene());
    }
    EXPECT_EQ(RenderCaches::getInstance().resampled().size(), 2u);
    EXPECT_EQ(differingBytes(*renderer->readPixels(), resampled), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, ResampledDrawTest,
    ::testing::Values(
        DrawCase{"OpaqueFittedToTheWindow",
                 gradientImage(68, 102, 255),
                 {80, 100},
                 {kWidth / 68.0f, kHeight / 102.0f}},
        DrawCase{"TranslucentShrunk", gradientImage(128, 128, 120), {70.3f, 90.6f}, {0.55f, 0.7f}},
        DrawCase{"FadedAndEnlarged",
                 gradientImage(40, 40, 200),
                 {63.25f, 80.5f},
                 {2.3f, 1.7f},
                 Color3B::white(),
                 140},
        DrawCase{"TintedCopyScaled",
                 gradientImage(48, 48, 230),
                 {80.4f, 101.1f},
                 {1.6f, 1.6f},
                 Color3B::gray()},
        DrawCase{"WhiteThroughItsAlphaScaled",
                 solidImage(32, 32, {255, 255, 255, 170}),
                 {60.7f, 70.2f},
                 {2.5f, 2.5f},
                 {255, 128, 0},
                 200},
        DrawCase{"UnscaledBetweenPixels", gradientImage(80, 80, 255), {70.5f, 90.25f}, {1, 1}},
        DrawCase{"Mirrored", gradientImage(60, 60, 255), {90.2f, 100.7f}, {-1.5f, 1.25f}},
        // Drawn once, only the part that shows is resampled: a pop-up sliding in.
        DrawCase{"HangingOffTheLeft", gradientImage(100, 120, 255), {10.3f, 100.6f}, {1.3f, 1.3f}},
        DrawCase{"HangingOffACorner", gradientImage(90, 90, 210), {150.4f, 15.7f}, {1.45f, 0.9f}},
        DrawCase{"OneColourSlidingIn",
                 solidImage(10, 10, {30, 60, 90, 255}),
                 {-60.2f, 100.0f},
                 {16, 12}},
        // The target's edges cut through the fringes the filter blends with the clear outside.
        DrawCase{"OneColourJustOffTheLeft",
                 solidImage(10, 10, {30, 60, 90, 255}),
                 {78.3f, 100.0f},
                 {16, 12}},
        DrawCase{"OneColourFadedOverTheTopRightCorner",
                 solidImage(12, 12, {200, 40, 90, 160}),
                 {140.6f, 158.5f},
                 {9.5f, 7.25f},
                 Color3B::white(),
                 180}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST(ResampledDrawTest, DrawsThatDoNotRepeatKeepNoCopy) {
    RenderCaches::getInstance().clear();
    test::Stage stage({kWidth, kHeight});
    Sprite* sliding = Sprite::createWithTexture(create<Texture>(*gradientImage(60, 60, 255)));
    sliding->setScale(1.5f);
    stage.scene()->addChild(sliding);
    Sprite* turned = Sprite::createWithTexture(create<Texture>(*gradientImage(60, 60, 255)));
    turned->setPosition({80, 100});
    turned->setScale(2);
    turned->setRotation(30);
    stage.scene()->addChild(turned);
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    for (int frame = 0; frame < 20; ++frame) {
        sliding->setPosition({40 + frame * 1.3f, 60});
        renderer->renderScene(*stage.scene());
    }
    EXPECT_EQ(RenderCaches::getInstance().resampled().size(), 0u);
}

// A headless run draws only its shots: a background drawn at two shots with frames of the game
// between them is not a draw that repeats, while one drawn in consecutive frames is.
TEST(ResampledDrawTest, DrawsWithUndrawnFramesBetweenKeepNoCopy) {
    RenderCaches::getInstance().clear();
    test::Stage stage({kWidth, kHeight});
    // Something moving under the background keeps any of the frame from standing still, so
    // the background is drawn in every frame.
    Sprite* under = Sprite::createWithTexture(create<Texture>(*solidImage(4, 4, {9, 9, 9, 255})));
    stage.scene()->addChild(under);
    Sprite* background = Sprite::createWithTexture(create<Texture>(*gradientImage(60, 60, 255)));
    background->setPosition({80, 100});
    background->setScale(2.5f);
    stage.scene()->addChild(background);
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    auto drawMoved = [&](int frame) {
        under->setPosition({static_cast<float>(frame), 0});
        renderer->renderScene(*stage.scene());
    };
    for (int shot = 0; shot < 3; ++shot) {
        drawMoved(shot);
        renderer->skipFrame();
    }
    EXPECT_EQ(RenderCaches::getInstance().resampled().size(), 0u);
    for (int frame = 3; frame < 5; ++frame) {
        drawMoved(frame);
    }
    EXPECT_EQ(RenderCaches::getInstance().resampled().size(), 1u);
    RenderCaches::getInstance().clear();
}

struct StretchCase {
    std::string name;
    RefPtr<Image> picture;
    float scaleX, scaleY, x, y;  // the node's transform: texture pixels to the window's points
    Renderer::Blend blend = Renderer::Blend::Normal;
    bool clipped = false;  // to kClip, whole pixels of the window
    float opacity = 1;
};

const Rect kClip{21, 33, 95, 110};

void PrintTo(const StretchCase& c, std::ostream* out) {
    *out << c.name;
}

class StretchedDrawTest : public ::testing::TestWithParam<StretchCase> {
protected:
    void SetUp() override { RenderCaches::getInstance().clear(); }
    void TearDown() override { RenderCaches::getInstance().clear(); }
};

// A small texture stretched over the window at a fraction of a pixel (the dimming layer under
// a pop-up as it slides in) comes out as the compositor's own bilinear paint of it, byte for
// byte, resampled on the first frame (or not at all where none of it lands on the window) and
// laid down from the kept copy on the third; a texture in one colour gets there with the
// filter worked out only along its fringe, and a kept opaque copy copied in rather than
// blended stays within the clip.
TEST_P(StretchedDrawTest, DrawsTheFiltersPaint) {
    const StretchCase& c = GetParam();
    RefPtr<Texture> texture = create<Texture>(*c.picture);
    const Rect source({0, 0}, texture->getContentSize());
    const AffineTransform placed{c.scaleX, 0, 0, c.scaleY, c.x, c.y};

    cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(expected);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.7);
    cairo_paint(cr);
    // Window points are y-up and the texture's rows top-down.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, c.scaleX, 0, 0, c.scaleY, c.x,
                      kHeight - c.y - c.scaleY * source.size.height);
    cairo_set_matrix(cr, &matrix);
    cairo_set_source_surface(cr, texture->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_set_operator(
        cr, c.blend == Renderer::Blend::Additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, c.opacity);
    if (c.clipped) {
        // Outside the clip the window stays as it was cleared.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_rectangle(cr, kClip.minX(), kHeight - kClip.maxY(), kClip.size.width,
                        kClip.size.height);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0.2, 0.5, 0.7);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(expected);

    auto renderer = CairoRenderer::create({kWidth, kHeight});
    for (int frame = 1; frame <= 3; ++frame) {
        renderer->clear({51, 128, 179, 255});
        renderer->beginFrame();
        renderer->setBlend(c.blend);
        if (c.clipped) {
            renderer->pushClip(kClip, AffineTransform::identity());
        }
        renderer->drawTexture(*texture, source, placed, c.opacity, Color3B::white());
        if (c.clipped) {
            renderer->popClip();
        }
        renderer->finish();
        if (frame == 2) {
            continue;
        }
        cairo_surface_t* drawn = renderer->surface();
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            const unsigned char* a =
                cairo_image_surface_get_data(drawn) + y * cairo_image_surface_get_stride(drawn);
            const unsigned char* b = cairo_image_surface_get_data(expected) +
                                     y * cairo_image_surface_get_stride(expected);
            differing += std::memcmp(a, b, kWidth * 4) != 0;
        }
        EXPECT_EQ(differing, 0) << "rows differ on frame " << frame;
    }
    EXPECT_EQ(RenderCaches::getInstance().resampled().size(), 1u);
    cairo_surface_destroy(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, StretchedDrawTest,
    ::testing::Values(
        StretchCase{"TranslucentBlack", solidImage(10, 10, {0, 0, 0, 153}), 16.3f, 20.7f, 0.37f,
                    -2.6f},
        StretchCase{"OpaqueColour", solidImage(10, 10, {40, 90, 200, 255}), 17.25f, 21.1f, -3.8f,
                    0.45f},
        StretchCase{"MirroredBar", solidImage(6, 2, {200, 30, 60, 220}), -25.6f, 30.3f, 150.2f,
                    40.7f},
        StretchCase{"Gradient", gradientImage(12, 10, 255), 13.7f, 20.2f, 0.6f, -0.3f},
        StretchCase{"AddedGlow", solidImage(10, 10, {90, 60, 20, 255}), 16.3f, 20.7f, 0.37f, -2.6f,
                    Renderer::Blend::Additive},
        StretchCase{"OpaqueInAClip", gradientImage(12, 10, 255), 13.7f, 20.2f, 0.6f, -0.3f,
                    Renderer::Blend::Normal, true},
        StretchCase{"TranslucentInAClip", solidImage(10, 10, {120, 20, 0, 190}), 16.3f, 20.7f,
                    0.37f, -2.6f, Renderer::Blend::Normal, true},
        StretchCase{"FadedTranslucent", solidImage(10, 10, {0, 0, 0, 153}), 16.3f, 20.7f, 0.37f,
                    -2.6f, Renderer::Blend::Normal, false, 0.6f},
        // Past the window's edges but for the filter's fringe, or wholly.
        StretchCase{"FringeOverTheLeftEdge", gradientImage(10, 10, 255), 16.3f, 20.7f, -170.4f,
                    30.2f},
        StretchCase{"FringeOverTheBottomEdge", gradientImage(10, 10, 255), 16.3f, 20.7f, 20.3f,
                    -216.4f},
        StretchCase{"PastTheRightEdge", gradientImage(10, 10, 255), 16.3f, 20.7f, 168.2f, 30.2f}),
    [](const ::testing::TestParamInfo<StretchCase>& info) { return info.param.name; });

// Zoomed or placed absurdly far, a draw is no copy's business: nothing is kept and the frame
// is drawn (the texture, stretched past the window, covers it).
TEST(ResampledDrawTest, AbsurdScalesAndPlacesKeepNoCopy) {
    RenderCaches::getInstance().clear();
    RefPtr<Texture> texture = create<Texture>(*solidImage(4, 4, {200, 40, 10, 255}));
    const Rect source({0, 0}, texture->getContentSize());
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    for (const AffineTransform& placed :
         {AffineTransform{3e9f, 0, 0, 3e9f, -6e9f, -6e9f}, AffineTransform{2, 0, 0, 2, 1e12f, 5},
          AffineTransform{1.5f, 0, 0, 1.5f, 20, -1e13f}}) {
        for (int frame = 0; frame < 3; ++frame) {
            renderer->clear({0, 0, 0, 255});
            renderer->beginFrame();
            renderer->drawTexture(*texture, source, placed, 1, Color3B::white());
            renderer->finish();
        }
    }
    EXPECT_EQ(RenderCaches::getInstance().resampled().size(), 0u);
    renderer->clear({0, 0, 0, 255});
    renderer->beginFrame();
    renderer->drawTexture(*texture, source, {3e9f, 0, 0, 3e9f, -6e9f, -6e9f}, 1, Color3B::white());
    renderer->finish();
    EXPECT_EQ(renderer->readPixels()->pixelAt(80, 100), (Color4B{200, 40, 10, 255}));
}

// A texture whose tint changes every frame (a particle fading through its colours) is tinted
// in place: no copy per colour, so the cache keeps only the lasting tint.
TEST(TintedDrawTest, ChangingTintsMakeNoCopiesAndLastingOnesOne) {
    RenderCaches::getInstance().clear();
    test::Stage stage({kWidth, kHeight});
    RefPtr<Texture> art = create<Texture>(*gradientImage(16, 16, 255));
    Sprite* pulsing = Sprite::createWithTexture(art.get());
    pulsing->setPosition({20, 20});
    stage.scene()->addChild(pulsing);
    Sprite* greyed = Sprite::createWithTexture(art.get());
    greyed->setPosition({60, 20});
    greyed->setColor(Color3B::gray());
    stage.scene()->addChild(greyed);
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    for (int frame = 0; frame < 200; ++frame) {
        pulsing->setColor({255, static_cast<std::uint8_t>(frame), 40});
        renderer->renderScene(*stage.scene());
    }
    EXPECT_EQ(RenderCaches::getInstance().tinted().size(), 1u);
    // The last colour, tinted in place, matches the tint rule exactly.
    Color4B expected = gradientImage(16, 16, 255)->pixelAt(8, 8);
    Color4B drawn = renderer->readPixels()->pixelAt(20, kHeight - 20);
    auto tinted = [](std::uint8_t c, std::uint8_t t) { return (c * t + 127) / 255; };
    EXPECT_EQ(drawn.r, tinted(expected.r, 255));
    EXPECT_EQ(drawn.g, tinted(expected.g, 199));
    EXPECT_EQ(drawn.b, tinted(expected.b, 40));
}

// A white texture takes its tint through its alpha with no copy, and one the size of a page
// of text is tinted once into a copy, which scales faster: the same colour either way (to a
// rounding step: cairo rounds a colour through a scaled alpha its own way), in the first frame
// and in the frames that draw from the copy.
TEST(TintedDrawTest, WhiteTexturesAreTintedThroughTheirAlphaOrOnceIntoACopy) {
    struct Case {
        int textureSide;
        std::size_t copies;
    };
    for (const Case c : {Case{16, 0}, Case{300, 1}}) {
        RenderCaches::getInstance().clear();
        // Scaled a little past the window's side, as a window's scale draws a page.
        const int side = c.textureSide + 20;
        test::Stage stage({static_cast<float>(side), static_cast<float>(side)});
        Sprite* white = Sprite::createWithTexture(
            create<Texture>(*solidImage(c.textureSide, c.textureSide, {255, 255, 255, 255})));
        white->setPosition({side / 2.0f, side / 2.0f});
        white->setScale(1.06f);
        white->setColor({250, 120, 10});
        stage.scene()->addChild(white);
        auto renderer = CairoRenderer::create({static_cast<float>(side), static_cast<float>(side)});
        for (int frame = 0; frame < 3; ++frame) {
            drawAgain(*renderer, *stage.scene());
            const Color4B drawn = renderer->readPixels()->pixelAt(side / 2, side / 2);
            EXPECT_NEAR(drawn.r, 250, 1) << c.textureSide << " frame " << frame;
            EXPECT_NEAR(drawn.g, 120, 1) << c.textureSide << " frame " << frame;
            EXPECT_NEAR(drawn.b, 10, 1) << c.textureSide << " frame " << frame;
            EXPECT_EQ(drawn.a, 255);
        }
        EXPECT_EQ(RenderCaches::getInstance().tinted().size(), c.copies) << c.textureSide;
    }
    RenderCaches::getInstance().clear();
}

TEST(RenderCachesTest, DroppingCachedDataEmptiesThem) {
    test::Stage stage({kWidth, kHeight});
    Sprite* background = Sprite::createWithTexture(create<Texture>(*gradientImage(40, 50, 255)));
    background->setPosition({80, 100});
    background->setScale(4);
    background->setColor(Color3B::gray());
    stage.scene()->addChild(background);
    Sprite* particle = Sprite::createWithTexture(create<Texture>(*gradientImage(16, 16, 200)));
    particle->setPosition({30, 40});
    particle->setRotation(20);
    stage.scene()->addChild(particle);
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    renderer->renderScene(*stage.scene());
    drawAgain(*renderer, *stage.scene());
    RenderCaches& caches = RenderCaches::getInstance();
    ASSERT_GT(caches.resampled().size() + caches.tinted().size(), 0u);
    ASSERT_GT(caches.bordered().size(), 0u);
    Director::getInstance().purgeCachedData();
    EXPECT_EQ(caches.resampled().size(), 0u);
    EXPECT_EQ(caches.tinted().size(), 0u);
    EXPECT_EQ(caches.bordered().size(), 0u);
    EXPECT_EQ(caches.resampled().bytes() + caches.tinted().bytes() + caches.bordered().bytes(), 0u);
}

cairo_surface_t* surfaceOfBytes(int kib) {
    // 256 pixels of four bytes make a KiB-long row.
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, kib);
}

SurfaceCache::Key keyFor(std::uint64_t n) {
    return {n};
}

TEST(SurfaceCacheTest, EvictsTheLeastRecentlyUsedOneAtATime) {
    SurfaceCache cache(10 * 1024);
    for (std::uint64_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(cache.insert(keyFor(n), surfaceOfBytes(3)));
    }
    ASSERT_NE(cache.find(keyFor(1)), nullptr);  // 2 is now the oldest
    ASSERT_TRUE(cache.insert(keyFor(4), surfaceOfBytes(3)));
    EXPECT_EQ(cache.find(keyFor(2)), nullptr);
    EXPECT_NE(cache.find(keyFor(1)), nullptr);
    EXPECT_NE(cache.find(keyFor(3)), nullptr);
    EXPECT_NE(cache.find(keyFor(4)), nullptr);
    EXPECT_EQ(cache.bytes(), 9u * 1024u);

    cairo_surface_t* huge = surfaceOfBytes(11);
    EXPECT_FALSE(cache.insert(keyFor(5), huge));
    cairo_surface_destroy(huge);
    EXPECT_EQ(cache.size(), 3u);

    // Replacing a key's copy frees the old one's bytes.
    ASSERT_TRUE(cache.insert(keyFor(3), surfaceOfBytes(1)));
    EXPECT_EQ(cache.bytes(), 7u * 1024u);
}

}  // namespace
}  // namespace nubo
