/*
 * Checks the engine's drawing by its pixels: a test builds a picture, renderer or node, draws it
 * in memory and compares chosen pixels, whole buffers or counts of lit pixels with what was
 * expected. The first group works on textures and the Cairo renderer directly, mostly on straight
 * RGBA turning into premultiplied storage and back. Later groups put sprites, labels, lines,
 * streaks, particles and animations on a test::Stage, move its time with step or advance, and draw
 * the scene with renderNode. Log and MissingLookups are shared between tests, so a test that looks
 * into them clears them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../platform/TestTempDir.h"
#include "RenderTestSupport.h"
#include "engine/actions/Animate.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineNode.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "support/Stage.h"

namespace nubo {
namespace {

using test::countNonBlack;
using test::renderNode;
using test::solidImage;

TEST(CairoRendererTest, GreyTintDarkensAndReadBackIsStraightRgba) {
    test::Stage stage({8, 8});
    Sprite* sprite =
        Sprite::createWithTexture(create<Texture>(*solidImage(8, 8, {200, 100, 50, 255})));
    // An 8 by 8 sprite centred at (4, 4) covers the whole stage, so the sampled pixel lies well
    // inside it and no edge blending enters the result.
    sprite->setPosition({4, 4});
    sprite->setColor(Color3B::gray());
    stage.scene()->addChild(sprite);
    Color4B tinted = renderNode(*stage.scene(), 8, 8)->pixelAt(3, 3);
    // The tint multiplies every channel by the same factor, here about 0.65: 200 becomes 130, 100
    // becomes 65, and 50 becomes about 32.5, which is stored as 33. Alpha stays at 255.
    EXPECT_EQ(tinted, (Color4B{130, 65, 33, 255}));

    // Half-transparent pixels in a render texture come back un-premultiplied.
    RefPtr<RenderTexture> target = RenderTexture::create(4, 4);
    // At alpha 128 the red 200 is stored as 200 * 128 / 255, about 100, and 100 * 255 / 128 reads
    // back as 199. That lost step is why the colours are compared with a tolerance of one while
    // alpha must match exactly.
    target->clear({200, 100, 50, 128});
    // Premultiplied storage at alpha 128 keeps each channel to within one step.
    Color4B back = target->getTexture()->toImage()->pixelAt(1, 1);
    EXPECT_NEAR(back.r, 200, 1);
    EXPECT_NEAR(back.g, 100, 1);
    EXPECT_NEAR(back.b, 50, 1);
    EXPECT_EQ(back.a, 128);
}

// Every straight colour at every alpha survives the trip into premultiplied pixels and back to
// within what premultiplication keeps: reading back and storing again changes nothing, and
// opaque pixels come back exactly.
// Every channel value in a column, every alpha in a row.
RefPtr<Image> everyColourAtEveryAlpha() {
    RefPtr<Image> straight = create<Image>(256, 256);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            auto v = static_cast<std::uint8_t>(c);
            // Green runs against red and blue, so a conversion that mixed up green with either of
            // them would show. The column x is the channel value and the row y is the alpha.
            straight->setPixel(
                c, a, {v, static_cast<std::uint8_t>(255 - c), v, static_cast<std::uint8_t>(a)});
        }
    }
    return straight;
}

TEST(CairoRendererTest, ReadBackIsTheNearestStraightColourAtEveryAlpha) {
    RefPtr<Image> straight = everyColourAtEveryAlpha();
    RefPtr<Texture> stored = create<Texture>(*straight);
    RefPtr<Image> back = stored->toImage();
    // The second trip starts from colours that have already been rounded once. If the read-back
    // picks the nearest straight colour, storing it again gives the same premultiplied bytes, and
    // so the same picture.
    RefPtr<Image> again = create<Texture>(*back)->toImage();
    int unstable = 0;
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            // Differences are counted and checked once after the loop, so a broken conversion
            // gives one failure with a total instead of up to 65536 messages.
            unstable += back->pixelAt(c, a) == again->pixelAt(c, a) ? 0 : 1;
        }
        // Here the outer counter serves as the column: row 255 holds the opaque pixels, which must
        // come back exactly, and row 0 the fully transparent ones, whose colour is lost and reads
        // back as zeros.
        ASSERT_EQ(back->pixelAt(a, 255), straight->pixelAt(a, 255));
        ASSERT_EQ(back->pixelAt(a, 0), (Color4B{0, 0, 0, 0}));
    }
    EXPECT_EQ(unstable, 0);
    // At alpha 100 straight 77 is stored as 30, which is 76.5 straight: rounded, not cut.
    EXPECT_EQ(back->pixelAt(77, 100).r, 77);
}

// A decoded picture's texture takes its pixels over rather than copying them: the surface is
// the same as a copy's at every alpha, and stays whole after the image is gone.
TEST(CairoRendererTest, TextureTakingAnImagesPixelsOverMatchesACopy) {
    // Dereferencing the RefPtr gives an lvalue, so this texture is made by copying. It is the
    // reference for the one made from a moved image below.
    RefPtr<Texture> copied = create<Texture>(*everyColourAtEveryAlpha());
    RefPtr<Image> source = everyColourAtEveryAlpha();
    RefPtr<Texture> taken = create<Texture>(std::move(*source));
    ASSERT_TRUE(copied && taken);
    // Once its pixels are taken, the image reports no width and no bytes instead of keeping a size
    // that nothing stands behind.
    EXPECT_EQ(source->width(), 0);
    EXPECT_EQ(source->dataSize(), 0u);
    // Letting go of the image and draining the pool comes before any read of the texture, so the
    // comparison below can't lean on pixels that the image still keeps alive.
    source = nullptr;
    AutoreleasePool::instance().drain();
    ASSERT_EQ(taken->getPixelsWide(), 256);
    ASSERT_EQ(taken->getPixelsHigh(), 256);
    RefPtr<Image> fromCopy = copied->toImage();
    RefPtr<Image> fromTaken = taken->toImage();
    // The four-iterator form of std::equal compares lengths as well, so a texture that came back
    // short fails too.
    EXPECT_TRUE(std::equal(fromCopy->data(), fromCopy->data() + fromCopy->dataSize(),
                           fromTaken->data(), fromTaken->data() + fromTaken->dataSize()));
}

// Opaque pixels cross in blocks, the rest a pixel at a time: a picture whose blocks mix opaque
// and translucent pixels, and whose rows end short of a block, converts every pixel as a picture
// of that pixel alone does, both ways.
TEST(CairoRendererTest, MixedBlocksConvertAsSinglePixelsDo) {
    // Eleven is odd, so no block of two, four or eight pixels divides the row evenly and the
    // pixel-by-pixel tail is exercised in each row.
    constexpr int kWidth = 11;
    constexpr int kHeight = 3;
    RefPtr<Image> straight = create<Image>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // One pixel in three is translucent, and the pattern shifts by a column from row to
            // row. Any three neighbours in a row therefore hold one translucent and two opaque
            // pixels, so a block of three or more can't be all of one kind.
            const auto alpha = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 128 : 255);
            // With x at most 10, red rises from 1 to 201 and blue falls from 250 to 50. Nothing
            // wraps in the byte, and each column has a colour of its own, so a shifted pixel is
            // noticed.
            straight->setPixel(
                x, y,
                {static_cast<std::uint8_t>(20 * x + 1), static_cast<std::uint8_t>(90),
                 static_cast<std::uint8_t>(250 - 20 * x), alpha});
        }
    }
    RefPtr<Image> back = create<Texture>(*straight)->toImage();
    ASSERT_TRUE(back);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A picture of one pixel has no neighbours to share a block with, so its result is
            // what the pixel gives when converted by itself.
            RefPtr<Image> alone = create<Image>(1, 1);
            alone->setPixel(0, 0, straight->pixelAt(x, y));
            EXPECT_EQ(back->pixelAt(x, y), create<Texture>(*alone)->toImage()->pixelAt(0, 0))
                << "pixel " << x << ", " << y;
        }
    }
    // At (1, 0) the sum x + y is 1, so the pixel is opaque and must equal the source exactly. This
    // ties the result to the input, not just to the single-pixel path.
    EXPECT_EQ(back->pixelAt(1, 0), straight->pixelAt(1, 0));
}

// A shot leaves the frame's thread premultiplied and is made straight on the writer's: the same
// bytes as reading the pixels back straight, for pictures whose size is no multiple of the
// pieces the straightening works in.
TEST(CairoRendererTest, StraightenedPremultipliedPixelsAreTheReadBack) {
    // 1031 is a prime, and the 3093 pixels in all are odd in number, so pieces of any even size
    // leave a remainder.
    RefPtr<Image> odd = create<Image>(1031, 3);
    for (int y = 0; y < odd->height(); ++y) {
        for (int x = 0; x < odd->width(); ++x) {
            // The casts wrap values past 255 on purpose. Every fifth column takes its alpha from
            // x, so column 0 is transparent, column 5 has alpha 5 and column 260 has alpha 4; the
            // other columns are opaque.
            odd->setPixel(
                x, y,
                {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 80),
                 static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(x % 5 ? 255 : x)});
        }
    }
    for (const RefPtr<Image>& picture : {everyColourAtEveryAlpha(), odd}) {
        RefPtr<Texture> texture = create<Texture>(*picture);
        Texture::Premultiplied frame;
        // The texture fills the frame with its size and premultiplied bytes. straightenInPlace
        // then rewrites that same buffer, so the frame holds straight pixels from there on.
        texture->copyInto(frame);
        ASSERT_EQ(frame.width, picture->width());
        ASSERT_EQ(frame.height, picture->height());
        Texture::straightenInPlace(frame.argb);
        RefPtr<Image> back = texture->toImage();
        // Comparing both ranges with their ends also proves that the frame's rows are packed:
        // padding at the end of a row would make it longer than the image.
        EXPECT_TRUE(std::equal(frame.argb.begin(), frame.argb.end(), back->data(),
                               back->data() + back->dataSize()));
    }
}

// Pixels made ready on another thread are taken over only when they are as many as their size
// says: a texture over fewer bytes would draw from memory past them.
TEST(CairoRendererTest, PremultipliedPixelsOfTheWrongSizeAreRefused) {
    Log::clearHistory();
    // A 4 by 4 picture needs 4 * 4 * 4 = 64 bytes and gets ten. Both ways of building the struct,
    // filling it directly and going through of(), must end in a null texture.
    EXPECT_EQ(create<Texture>(Texture::Premultiplied{4, 4, std::vector<std::uint8_t>(10)}),
              nullptr);
    EXPECT_EQ(create<Texture>(Texture::Premultiplied::of(4, 4, std::vector<std::uint8_t>(10))),
              nullptr);
    EXPECT_TRUE(Log::contains("texture: empty image"));
    // Two pixels of four bytes make exactly the eight given here, so this one is accepted. It
    // shows that the refusals above come from the size and not from the way the texture is made.
    RefPtr<Texture> fine =
        create<Texture>(Texture::Premultiplied::of(2, 1, {10, 20, 30, 255, 0, 0, 0, 0}));
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->toImage()->pixelAt(0, 0), (Color4B{10, 20, 30, 255}));
}

TEST(CairoRendererTest, ClipLimitsDrawingUntilPopped) {
    auto renderer = CairoRenderer::create({16, 16});
    Log::clearHistory();
    // The clip covers the left half, x from 0 to 8, while the polygon covers the whole frame. Red
    // at x = 2 and plain background at x = 12 show that the clip cuts the fill.
    renderer->pushClip({0, 0, 8, 16}, AffineTransform::identity());
    renderer->fillPolygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}}, {255, 0, 0, 255},
                          AffineTransform::identity());
    renderer->popClip();
    // The line crosses the full width after the clip is popped, so blue at x = 12 proves that the
    // right half can be drawn on again.
    renderer->drawSegment({0, 2}, {16, 2}, 2, {0, 0, 255, 255}, AffineTransform::identity());
    // This pop has no matching push. It has to leave a log line and a renderer that can still be
    // read.
    renderer->popClip();
    RefPtr<Image> image = renderer->readPixels();
    EXPECT_EQ(image->pixelAt(2, 2), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(12, 2), (Color4B{0, 0, 0, 255}));
    // y up: a line at y = 2 is near the bottom row.
    EXPECT_EQ(image->pixelAt(12, 13), (Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(Log::contains("popClip without pushClip"));
}

TEST(CairoRendererTest, ANodeScaledToNothingDoesNotBlankTheFrame) {
    auto renderer = CairoRenderer::create({16, 16});
    // All four scale and shear terms are zero, so every point lands on (8, 8) and the matrix has
    // no inverse. Cairo puts a context given such a matrix into an error state in which it ignores
    // later drawing, which is what the renderer has to avoid.
    const AffineTransform flat{0, 0, 0, 0, 8, 8};
    RefPtr<Texture> red = create<Texture>(*solidImage(4, 4, {255, 0, 0, 255}));
    renderer->drawTexture(*red, {0, 0, 4, 4}, flat, 1, Color3B::white());
    renderer->drawSegment({0, 0}, {4, 4}, 2, {0, 255, 0, 255}, flat);
    // A clip pushed with the flat matrix still has to pair with its popClip. If it stayed in
    // force, the blue fill after it would not reach (8, 8).
    renderer->pushClip({0, 0, 4, 4}, flat);
    renderer->fillPolygon({{0, 0}, {16, 0}, {16, 16}}, {0, 255, 0, 255},
                          AffineTransform::identity());
    renderer->popClip();
    renderer->fillPolygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}}, {0, 0, 255, 255},
                          AffineTransform::identity());
    RefPtr<Image> image = renderer->readPixels();
    EXPECT_EQ(image->pixelAt(8, 8), (Color4B{0, 0, 255, 255}))
        << "drawing after a flat transform still reaches the frame";
}

// Two begin and end pairs draw one half each. Red on the left and green on the right in the saved
// picture mean that the second begin kept what the first pair had drawn.
TEST(RenderTextureTest, KeepsEarlierDrawingAndSavesToTheExactPath) {
    TestTempDir dir;
    RefPtr<RenderTexture> target = RenderTexture::create(16, 16);
    RefPtr<Node> left =
        Sprite::createWithTexture(create<Texture>(*solidImage(8, 16, {255, 0, 0, 255})));
    left->setPosition({4, 8});
    RefPtr<Node> right =
        Sprite::createWithTexture(create<Texture>(*solidImage(8, 16, {0, 255, 0, 255})));
    right->setPosition({12, 8});
    target->begin();
    target->visit(left.get());
    target->end();
    target->begin();
    target->visit(right.get());
    target->end();

    const std::string path = dir.file("deep/er/../shot.png");
    // The folder deep/er has to exist before saving, because the system walks through it to
    // resolve the two dots. The picture then lies at deep/shot.png and is loaded from there.
    std::filesystem::create_directories(dir.file("deep/er"));
    ASSERT_TRUE(target->saveToFile(path));
    RefPtr<Image> saved = create<Image>(dir.file("deep/shot.png"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelAt(2, 8), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(saved->pixelAt(13, 8), (Color4B{0, 255, 0, 255}));

    // Clearing to transparent replaces the pixels instead of blending over them; blending with
    // alpha 0 would leave the red in place.
    target->clear({0, 0, 0, 0});
    EXPECT_EQ(target->getTexture()->toImage()->pixelAt(2, 8), (Color4B{0, 0, 0, 0}));
}

TEST(LabelTest, WrapsAtSpacesOrBetweenCharactersAndDrawsInItsColour) {
    // Measures a text on one line with the same font and size as the cases, so the limits below
    // follow the installed font and not fixed numbers.
    auto width = [](const char* text) {
        return Label::createWithSystemFont(text, Label::kDefaultFamily, 20)->getContentSize().width;
    };
    // Each string is two characters of three UTF-8 bytes and holds no space, so a wrap between
    // them must fall on a character boundary and never inside the bytes of one.
    const std::string flower = "\xe8\x8a\xb1\xe7\xab\xa5";
    const std::string wedding = "\xe5\xa9\x9a\xe7\xa4\xbc";
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A limit of 0 means no wrapping by width. The other limits are one unit wider than the
    // expected first line, so that line just fits and what follows moves down; the space at the
    // break belongs to neither line. The byte 0xff is never valid in UTF-8 and comes out as a
    // question mark.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", width("one two") + 1, {"one two", "three"}},
        {"first\nsecond", 0, {"first", "second"}},
        {flower + wedding, width(flower.c_str()) + 1, {flower, wedding}},
        {"bad \xff byte", 0, {"bad ? byte"}},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont(c.text, Label::kDefaultFamily, 20);
        label->setMaxLineWidth(c.maxWidth);
        EXPECT_EQ(label->getLines(), c.lines) << c.text;
        if (c.maxWidth > 0) {
            EXPECT_LE(label->getContentSize().width, c.maxWidth) << c.text;
        }
    }

    test::Stage stage({120, 40});
    Label* label = Label::createWithSystemFont("Hi", Label::kDefaultFamily, 30);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition({60, 20});
    stage.scene()->addChild(label);
    RefPtr<Image> frame = renderNode(*stage.scene(), 120, 40);
    int red = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            Color4B p = frame->pixelAt(x, y);
            // Only strongly red pixels count. The low green bound rules out white text, and the
            // high red bound leaves out the dim edges of the letters.
            red += p.r > 200 && p.g < 30 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 40);
}

TEST(LabelTest, MissingFontFileFallsBackToTheDefaultFamily) {
    MissingLookups::clear();
    // The label must still be usable when its font can't be found: it has a width, and the failed
    // search is recorded in MissingLookups.
    Label* label = Label::createWithTTF("text", "fonts/none.ttf", 20);
    EXPECT_GT(label->getContentSize().width, 10);
    EXPECT_FALSE(MissingLookups::empty());
    // This font has to be installed at that path. Without it the label would fall back to the
    // default family, and the widths compared at the end would be equal.
    Label* file =
        Label::createWithTTF("text", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", 20);
    EXPECT_GT(file->getContentSize().width, 10);
    // The file's own face is used, not the default family.
    const std::string words = "The flower girl carries the petal basket";
    // A long sentence adds up small differences between the letters of two faces, so their widths
    // differ clearly.
    file->setString(words);
    EXPECT_NE(
        file->getContentSize().width,
        Label::createWithSystemFont(words, Label::kDefaultFamily, 20)->getContentSize().width);
}

TEST(LineNodeTest, DrawsItsSegmentsUntilCleared) {
    test::Stage stage({32, 32});
    LineNode* lines = LineNode::create();
    lines->addSegment({4, 16}, {28, 16}, 4, {0, 255, 0, 255});
    stage.scene()->addChild(lines);
    EXPECT_EQ(renderNode(*stage.scene(), 32, 32)->pixelAt(16, 16), (Color4B{0, 255, 0, 255}));
    lines->clear();
    // The node is still in the scene here, so an empty frame means that clear dropped its
    // segments.
    EXPECT_EQ(countNonBlack(*renderNode(*stage.scene(), 32, 32)), 0);
}

TEST(MotionStreakTest, TrailsItsPositionAndFadesOut) {
    test::Stage stage({64, 64});
    MotionStreak* streak = MotionStreak::create(0.5f, 1, 6, Color3B::white(), "");
    streak->setPosition({8, 32});
    stage.scene()->addChild(streak);
    for (int i = 0; i < 12; ++i) {
        // The position is set before each step, so the streak sees a new place every time: from x
        // = 8 in steps of 4 up to 8 + 4 * 11 = 52.
        streak->setPosition({8.0f + 4.0f * static_cast<float>(i), 32});
        stage.step();
    }
    RefPtr<Image> moving = renderNode(*stage.scene(), 64, 64);
    // x = 50 lies just behind the last position and x = 14 near the start of the path, so the
    // second sample is older and must be dimmer.
    Color4B head = moving->pixelAt(50, 32);
    Color4B tail = moving->pixelAt(14, 32);
    EXPECT_GT(head.r, 200);
    EXPECT_LT(tail.r, head.r);
    // The streak now stands still for 0.6 seconds, longer than the 0.5 it was created with, and by
    // then nothing of the trail may be left.
    stage.advance(0.6f);
    EXPECT_EQ(countNonBlack(*renderNode(*stage.scene(), 64, 64)), 0);
}

TEST(ParticleSystemTest, EveryFixtureDescriptionEmitsVisibly) {
    const std::filesystem::path root = std::filesystem::path(NUBO_FIXTURES_DIR) / "particles";
    // No fixture folder means the test is skipped, but a folder without a single .plist fails at
    // the final count, so an empty set can't pass unnoticed.
    if (!std::filesystem::is_directory(root)) {
        GTEST_SKIP() << "no particle fixtures at " << root;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        ++files;
        // Each description gets a stage of its own, so particles from one file can't light pixels
        // counted for the next.
        test::Stage stage({256, 256});
        ParticleSystem* system = ParticleSystem::create(entry.path().string());
        ASSERT_TRUE(system);
        system->setPosition({128, 128});
        stage.scene()->addChild(system);
        // Explosions are over well before a second has passed, so every tenth of that second
        // is looked at and the fullest frame counts.
        int most = 0;
        for (int tenth = 0; tenth < 10; ++tenth) {
            stage.advance(0.1f);
            most = std::max(most, countNonBlack(*renderNode(*stage.scene(), 256, 256)));
        }
        EXPECT_GT(most, 100) << entry.path();
    }
    EXPECT_GT(files, 0);
}

TEST(ParticleSystemTest, ParticlesStayWhereEmittedAndMissingFilesDoNotEmit) {
    const std::string file = std::string(NUBO_FIXTURES_DIR) + "/particles/chemtd/sleep.plist";
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no particle fixture " << file;
    }
    test::Stage stage({256, 256});
    ParticleSystem* system = ParticleSystem::create(file);
    system->setPosition({64, 64});
    stage.scene()->addChild(system);
    stage.advance(0.5f);
    // Without particles both frames would be black and the comparison below would hold for
    // nothing.
    ASSERT_GT(system->getParticleCount(), 0);
    RefPtr<Image> before = renderNode(*stage.scene(), 256, 256);
    // Emission stops before the node moves, and no time passes between the two renders. Only the
    // move to (200, 200) could change the count of lit pixels, and it must not.
    system->stopSystem();
    system->setPosition({200, 200});
    RefPtr<Image> after = renderNode(*stage.scene(), 256, 256);
    EXPECT_EQ(countNonBlack(*before), countNonBlack(*after));

    MissingLookups::clear();
    // A missing description still gives a node that can be added and stepped; it just never holds
    // a particle.
    ParticleSystem* missing = ParticleSystem::create("particles/none.plist");
    stage.scene()->addChild(missing);
    stage.advance(0.5f);
    EXPECT_EQ(missing->getParticleCount(), 0);
    EXPECT_FALSE(MissingLookups::empty());
}

TEST(AnimateTest, ShowsEachFrameForItsDelayAndKeepsTheImageOnAMissingFrame) {
    TestTempDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back(dir.file("frame" + std::to_string(i) + ".png"));
        // The pictures are 4, 5 and 6 pixels wide, so the sprite's width tells which image it
        // really shows. The fourth path is listed below but never written.
        ASSERT_TRUE(solidImage(4 + i, 4, {255, 255, 255, 255})->saveToPNG(files.back()));
    }
    files.push_back(dir.file("missing.png"));
    test::Stage stage({32, 32});
    Sprite* sprite = Sprite::create(files[0]);
    stage.scene()->addChild(sprite);
    sprite->runAction(Animate::create(files, 0.1f));
    // Cleared after the action is made, so the count at the end covers only lookups made while it
    // runs.
    MissingLookups::clear();
    stage.step();
    EXPECT_EQ(sprite->getFileName(), files[0]);
    stage.advance(0.1f);
    EXPECT_EQ(sprite->getFileName(), files[1]);
    stage.advance(0.1f);
    EXPECT_EQ(sprite->getFileName(), files[2]);
    // Width 4 + 2 = 6 shows that the texture changed along with the file name.
    EXPECT_EQ(sprite->getContentSize().width, 6);
    // This goes past 0.3 seconds, where the unwritten fourth frame is due. The sprite keeps the
    // third image, and the miss leaves a single entry.
    stage.advance(0.2f);
    EXPECT_EQ(sprite->getFileName(), files[2]);
    EXPECT_EQ(MissingLookups::all().size(), 1u);
}

}  // namespace
}  // namespace nubo
