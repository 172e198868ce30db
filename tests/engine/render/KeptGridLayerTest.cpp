#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/Stage.h"

namespace nubo {
namespace {

using test::AdditiveSwitch;
using test::bytesOf;
using test::quadrantImage;
using test::solidImage;

constexpr int kSide = 64;

// A cover half-way through breaking up: a picture, a patch and a drawn texture under a grid,
// with a sprite drawn after it.
struct Cover {
    test::Stage stage{{kSide, kSide}};
    Node* grid = create<Node>();
    Sprite* picture = Sprite::createWithTexture(create<Texture>(*quadrantImage(kSide)));
    Sprite* patch =
        Sprite::createWithTexture(create<Texture>(*solidImage(12, 12, {40, 90, 200, 160})));
    RenderTexture* drawn = RenderTexture::create(10, 10);
    Sprite* after =
        Sprite::createWithTexture(create<Texture>(*solidImage(8, 8, {90, 30, 30, 255})));

    Cover() {
        stage.scene()->addChild(grid);
        picture->setPosition({kSide / 2.0f, kSide / 2.0f});
        grid->addChild(picture);
        patch->setPosition({20.3f, 41.6f});
        grid->addChild(patch);
        drawn->clear({250, 200, 0, 255});
        drawn->setPosition({45, 18});
        grid->addChild(drawn);
        after->setPosition({50, 50});
        stage.scene()->addChild(after);
        grid->runAction(FadeOutTRTiles::create(1.0f, 4, 4));
        stage.advance(0.4f);
    }
};

struct ContentChange {
    std::string name;
    std::function<void(Cover&)> apply;
    // Whether the second frame shows something the first did not.
    bool visible = true;
};

void PrintTo(const ContentChange& c, std::ostream* out) {
    *out << c.name;
}

using KeptGridLayerTest = test::FreshCachesTest<ContentChange>;

// A renderer that drew the cover's content a frame before draws the next frame byte for byte
// as one that never saw it, whatever changed in the content (or nothing did), and so does the
// frame after that, where nothing changed again.
TEST_P(KeptGridLayerTest, NextFrameIsDrawnAsAFreshRendererDrawsIt) {
    Cover cover;
    auto renderer = CairoRenderer::create({kSide, kSide});
    renderer->renderScene(*cover.stage.scene());
    const std::vector<std::uint8_t> first = bytesOf(*renderer->readPixels());
    GetParam().apply(cover);
    renderer->renderScene(*cover.stage.scene());
    const std::vector<std::uint8_t> second = bytesOf(*renderer->readPixels());
    const std::vector<std::uint8_t> fresh =
        bytesOf(*test::renderNode(*cover.stage.scene(), kSide, kSide));
    EXPECT_EQ(second, fresh);
    if (GetParam().visible) {
        EXPECT_NE(second, first) << "the change does not show";
    }
    renderer->renderScene(*cover.stage.scene());
    EXPECT_EQ(bytesOf(*renderer->readPixels()), fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptGridLayerTest,
    ::testing::Values(ContentChange{"nothing", [](Cover&) {}, false},
                      ContentChange{"tilesMoveOn", [](Cover& c) { c.stage.step(); }},
                      ContentChange{"childMoves",
                                    [](Cover& c) {
                                        c.patch->setPosition({21.3f, 41.6f});
                                    }},
                      ContentChange{"childFades", [](Cover& c) { c.patch->setOpacity(90); }},
                      ContentChange{"childTinted",
                                    [](Cover& c) {
                                        c.patch->setColor({255, 120, 120});
                                    }},
                      ContentChange{"childHidden", [](Cover& c) { c.patch->setVisible(false); }},
                      ContentChange{"childAdded",
                                    [](Cover& c) {
                                        Sprite* more = Sprite::createWithTexture(
                                            create<Texture>(*solidImage(6, 6, {0, 255, 0, 255})));
                                        more->setPosition({10, 10});
                                        c.grid->addChild(more);
                                    }},
                      ContentChange{"textureDrawnInto",
                                    [](Cover& c) {
                                        c.drawn->clear({0, 200, 250, 255});
                                    }},
                      ContentChange{"pictureSwapped",
                                    [](Cover& c) {
                                        c.picture->setTexture(create<Texture>(
                                            *solidImage(kSide, kSide, {200, 0, 200, 255})));
                                    }},
                      // Kept content leaves the blending as drawing it would: the sprite after the
                      // grid is added in the third frame too.
                      ContentChange{"contentLeavesAdditiveBlending",
                                    [](Cover& c) { c.grid->addChild(create<AdditiveSwitch>()); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nubo
