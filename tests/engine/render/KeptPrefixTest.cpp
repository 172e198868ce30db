#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/KeptPrefix.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace nubo {
namespace {

using test::AdditiveSwitch;
using test::bytesOf;
using test::quadrantImage;
using test::solidImage;

constexpr int kWidth = 80;
constexpr int kHeight = 96;

// Draws its children inside a clip of its content size.
class ClippedGroup : public Node {
public:
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               float parentOpacity) override {
        renderer.pushClip(Rect({0, 0}, getContentSize()),
                          parentTransform * getNodeToParentTransform());
        Node::visit(renderer, parentTransform, parentOpacity);
        renderer.popClip();
    }
};

// Backgrounds that stand still under a sprite that moves a fraction of a pixel every frame.
struct Screen {
    RefPtr<Node> root = create<Node>();
    Sprite* back = Sprite::createWithTexture(create<Texture>(*quadrantImage(32)));
    RenderTexture* painted = RenderTexture::create(20, 20);
    ClippedGroup* clipped = create<ClippedGroup>();
    Sprite* inClip =
        Sprite::createWithTexture(create<Texture>(*solidImage(30, 30, {20, 200, 90, 200})));
    Sprite* mover =
        Sprite::createWithTexture(create<Texture>(*solidImage(10, 10, {230, 40, 40, 180})));
    bool moving = true;

    Screen() {
        back->setPosition({kWidth / 2.0f, kHeight / 2.0f});
        back->setScale(2.7f, 3.1f);
        root->addChild(back);
        painted->clear({250, 200, 0, 255});
        painted->setPosition({20, 70});
        root->addChild(painted);
        clipped->setContentSize({30, 20});
        clipped->setPosition({40, 10});
        inClip->setPosition({15, 10});
        clipped->addChild(inClip);
        root->addChild(clipped);
        mover->setPosition({10.2f, 30.4f});
        root->addChild(mover);
    }

    void nextFrame() {
        if (moving) {
            mover->setPosition(mover->getPosition() + Vec2{1.37f, 0.61f});
        }
    }
};

// Draws six frames of a screen with the change made before the fourth, comparing each with a
// fresh renderer's drawing of it; `drawn` is told of each frame once it is drawn.
template <class Screen>
void drawFramesChangedAtTheFourth(
    Screen& screen, const std::function<void(Screen&)>& change,
    const std::function<void(int, const CairoRenderer&)>& drawn = {}) {
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 3) {
            change(screen);
        }
        renderer->renderScene(*screen.root);
        EXPECT_EQ(bytesOf(*renderer->readPixels()),
                  bytesOf(*test::renderNode(*screen.root, kWidth, kHeight)))
            << "frame " << frame;
        if (drawn) {
            drawn(frame, *renderer);
        }
        screen.nextFrame();
    }
}

struct StillPartChange {
    std::string name;
    std::function<void(Screen&)> apply;
};

void PrintTo(const StillPartChange& c, std::ostream* out) {
    *out << c.name;
}

using KeptPrefixTest = test::FreshCachesTest<StillPartChange>;

// Frame after frame, a renderer that keeps the still part of the frames draws each byte for
// byte as a renderer drawing it alone does: before a change to the still part, in the frame of
// the change, and in the frames after it.
TEST_P(KeptPrefixTest, EveryFrameIsDrawnAsAFreshRendererDrawsIt) {
    Screen screen;
    drawFramesChangedAtTheFourth(screen, GetParam().apply);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptPrefixTest,
    ::testing::Values(
        StillPartChange{"nothing", [](Screen&) {}},
        StillPartChange{"moverStops", [](Screen& s) { s.moving = false; }},
        StillPartChange{"backgroundMoves",
                        [](Screen& s) {
                            s.back->setPosition({41, 47});
                        }},
        StillPartChange{"backgroundTinted",
                        [](Screen& s) {
                            s.back->setColor({120, 255, 200});
                        }},
        StillPartChange{"textureDrawnInto",
                        [](Screen& s) {
                            s.painted->clear({0, 90, 250, 255});
                        }},
        StillPartChange{"clippedChildMoves",
                        [](Screen& s) {
                            s.inClip->setPosition({19, 12});
                        }},
        StillPartChange{"clipGrows",
                        [](Screen& s) {
                            s.clipped->setContentSize({34, 26});
                        }},
        StillPartChange{"backgroundRemoved", [](Screen& s) { s.back->removeFromParent(); }},
        StillPartChange{"addedUnderneath",
                        [](Screen& s) {
                            Sprite* more = Sprite::createWithTexture(
                                create<Texture>(*solidImage(6, 6, {0, 255, 0, 255})));
                            more->setPosition({30, 30});
                            s.root->addChild(more, -1);
                        }},
        // The mover is drawn after the kept part, added as drawing the part leaves it.
        StillPartChange{"stillPartLeavesAdditiveBlending",
                        [](Screen& s) { s.root->addChild(create<AdditiveSwitch>(), -1); }}),
    [](const auto& info) { return info.param.name; });

// A layer of backgrounds drawn from resampled copies (the top one hanging over the window's top
// edge), under a dot that turns every frame: after the first frames the backgrounds are kept.
struct MovingLayer {
    RefPtr<Node> root = create<Node>();
    Node* layer = create<Node>();
    Sprite* sky = Sprite::createWithTexture(create<Texture>(*quadrantImage(32)));
    Sprite* hill =
        Sprite::createWithTexture(create<Texture>(*solidImage(32, 24, {40, 160, 60, 200})));
    Sprite* dot = Sprite::createWithTexture(create<Texture>(*solidImage(8, 8, {230, 40, 40, 255})));

    MovingLayer() {
        sky->setPosition({40, 80});
        sky->setScale(2.7f, 3.1f);
        layer->addChild(sky);
        hill->setPosition({37.5f, 20.25f});
        hill->setScale(2.5f);
        layer->addChild(hill);
        root->addChild(layer);
        dot->setPosition({50, 50});
        root->addChild(dot);
    }

    void nextFrame() { dot->setRotation(dot->getRotation() + 7); }
};

struct LayerChange {
    std::string name;
    Vec2 layerMove;
    std::function<void(MovingLayer&)> alsoChange;
    bool movedPixelsServe;  // the kept pixels, moved, stand for the backgrounds

    void apply(MovingLayer& screen) const {
        screen.layer->setPosition(layerMove);
        if (alsoChange) {
            alsoChange(screen);
        }
    }
};

void PrintTo(const LayerChange& c, std::ostream* out) {
    *out << c.name;
}

using MovedPrefixTest = test::FreshCachesTest<LayerChange>;

// When the layer moves, the kept backgrounds are laid down moved, and drawn only where the move
// brought in what was off the window, if every one of them moved alike by whole pixels and
// nothing else about them changed; otherwise they are drawn again. Either way every frame is
// what a renderer drawing it alone draws.
TEST_P(MovedPrefixTest, EveryFrameIsDrawnAsAFreshRendererDrawsIt) {
    MovingLayer screen;
    drawFramesChangedAtTheFourth<MovingLayer>(
        screen, [](MovingLayer& s) { GetParam().apply(s); },
        [](int frame, const CairoRenderer& renderer) {
            // The backgrounds are kept before the change, and moved or drawn again at it.
            if (frame == 2 || frame == 3) {
                EXPECT_EQ(renderer.lastHeldSteps() > 0, frame == 2 || GetParam().movedPixelsServe)
                    << "frame " << frame;
            }
        });
}

INSTANTIATE_TEST_SUITE_P(Table, MovedPrefixTest,
                         ::testing::Values(LayerChange{"down", {0, -7}, {}, true},
                                           LayerChange{"right", {5, 0}, {}, true},
                                           LayerChange{"upAndLeft", {-3, 4}, {}, true},
                                           LayerChange{"byAFractionOfAPixel", {0, 2.5f}, {}, false},
                                           LayerChange{"movedAndTinted",
                                                       {0, -7},
                                                       [](MovingLayer& s) {
                                                           s.hill->setColor({255, 200, 120});
                                                       },
                                                       false},
                                           LayerChange{
                                               "movedAndFaded",
                                               {0, -7},
                                               [](MovingLayer& s) { s.hill->setOpacity(150); },
                                               false},
                                           LayerChange{"oneMovedAlone",
                                                       {0, 0},
                                                       [](MovingLayer& s) {
                                                           s.hill->setPosition({37.5f, 26.25f});
                                                       },
                                                       false}),
                         [](const auto& info) { return info.param.name; });

// A frame that stands still is not drawn at all: the target holds it already. A pixel written
// behind the renderer's back stays until the frame changes or the target is painted over.
TEST(StillFrameTest, IsNotDrawnAgainUntilSomethingChanges) {
    Screen screen;
    screen.moving = false;
    auto renderer = CairoRenderer::create({kWidth, kHeight});
    const std::uint32_t marker = 0xff0000ffu;
    auto mark = [&] {
        *reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(renderer->surface())) =
            marker;
    };
    auto marked = [&] {
        return *reinterpret_cast<std::uint32_t*>(
                   cairo_image_surface_get_data(renderer->surface())) == marker;
    };
    renderer->renderScene(*screen.root);
    mark();
    renderer->renderScene(*screen.root);
    EXPECT_TRUE(marked());
    renderer->clear({0, 0, 0, 255});
    renderer->renderScene(*screen.root);
    EXPECT_FALSE(marked());
    mark();
    screen.painted->clear({0, 90, 250, 255});
    renderer->renderScene(*screen.root);
    EXPECT_FALSE(marked());
    EXPECT_EQ(bytesOf(*renderer->readPixels()),
              bytesOf(*test::renderNode(*screen.root, kWidth, kHeight)));
}

// A target whose every pixel is `pixel`.
struct Target {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);

    explicit Target(std::uint32_t pixel) {
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
        std::fill(data, data + 16 * 16, pixel);
        cairo_surface_mark_dirty(surface);
    }
    ~Target() { cairo_surface_destroy(surface); }
    std::uint32_t pixel() const {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface))[0];
    }
};

KeptPrefix::Steps stepsOf(std::vector<std::uint64_t> values) {
    KeptPrefix::Steps steps;
    for (std::uint64_t v : values) {
        steps.push_back({v, Renderer::Blend::Normal});
    }
    return steps;
}

// What is kept is the last step a frame shares with the one before, and it is held for a
// frame that has the same signature at that step, whatever follows it.
TEST(KeptPrefixPolicyTest, HoldsTheStepsFramesShare) {
    KeptPrefix kept;
    Target drawn(0xff112233u);
    kept.endFrame(stepsOf({1, 2, 3}));
    const KeptPrefix::Steps next = stepsOf({1, 2, 9});
    ASSERT_EQ(kept.stepToKeep(next, 0), 2u);
    kept.keep(drawn.surface, next, 2, 1e6);
    kept.endFrame(next);
    EXPECT_EQ(kept.heldSteps(stepsOf({1, 2, 7, 8}), drawn.surface), 2u);
    EXPECT_EQ(kept.heldSteps(stepsOf({1, 5, 7}), drawn.surface), 0u);
    EXPECT_EQ(kept.heldSteps(stepsOf({1}), drawn.surface), 0u);
    EXPECT_EQ(kept.stepToKeep(stepsOf({1, 2, 9}), 2), 3u);
    EXPECT_EQ(kept.stepToKeep(stepsOf({1, 2, 4}), 2), 0u);
    Target other(0xff000000u);
    kept.layDown(other.surface);
    EXPECT_EQ(other.pixel(), 0xff112233u);
}

// A frame drawn after frames that were not is compared with none, so nothing of it is kept; the
// pixels already kept are still held where the frame draws them.
TEST(KeptPrefixPolicyTest, AFrameAfterUndrawnOnesKeepsNothing) {
    KeptPrefix kept;
    Target drawn(0xff112233u);
    const KeptPrefix::Steps steps = stepsOf({1, 2, 3});
    kept.endFrame(steps);
    kept.keep(drawn.surface, steps, 2, 1e6);
    kept.endFrame(steps);
    kept.skipFrame();
    EXPECT_EQ(kept.stepToKeep(steps, 0), 0u);
    EXPECT_EQ(kept.heldSteps(steps, drawn.surface), 2u);
}

// Pixels that took no time to draw are not worth a copy in every frame.
TEST(KeptPrefixPolicyTest, CheapStepsAreNotHeld) {
    KeptPrefix kept;
    Target drawn(0xff112233u);
    const KeptPrefix::Steps steps = stepsOf({1, 2});
    kept.endFrame(steps);
    kept.keep(drawn.surface, steps, 2, 0);
    EXPECT_EQ(kept.heldSteps(steps, drawn.surface), 0u);
}

}  // namespace
}  // namespace nubo
