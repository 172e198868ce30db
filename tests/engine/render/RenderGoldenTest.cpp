/*
 * Builds small scenes in code and compares their rendering with stored golden pictures, covering
 * tint, opacity, stacking, rotation, a tile effect and render textures. Each test adds nodes to
 * the fixture's scene, then frame() draws it for expectMatchesGolden, which lets a channel differ
 * by up to 3. The name passed there picks the golden file, so changing one means renaming the
 * other.
 */
#include <gtest/gtest.h>

#include "../platform/TestTempDir.h"
#include "RenderTestSupport.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/Stage.h"

namespace nubo {
namespace {

using test::expectMatchesGolden;
using test::quadrantImage;
using test::renderNode;
using test::solidImage;

constexpr int kSide = 64;

class RenderGoldenTest : public ::testing::Test {
protected:
    Sprite* addSprite(const RefPtr<Image>& image, Vec2 position, int z = 0) {
        Sprite* sprite = Sprite::createWithTexture(create<Texture>(*image));
        sprite->setPosition(position);
        stage_.scene()->addChild(sprite, z);
        return sprite;
    }
    RefPtr<Image> frame() { return renderNode(*stage_.scene(), kSide, kSide); }

    // GoogleTest builds a new fixture for each test, so no nodes or running actions carry over
    // between them.
    test::Stage stage_{Size(kSide, kSide)};
};

TEST_F(RenderGoldenTest, TintMultipliesAndGreyDarkens) {
    addSprite(quadrantImage(16), {16, 32});
    addSprite(quadrantImage(16), {48, 32})->setColor(Color3B::gray());
    // White times the tint gives the tint itself, so this square shows 255, 128, 0 directly.
    addSprite(solidImage(8, 8, {255, 255, 255, 255}), {32, 8})->setColor({255, 128, 0});
    expectMatchesGolden(*frame(), "tint");
}

TEST_F(RenderGoldenTest, OpacityCascadesToChildren) {
    addSprite(solidImage(kSide, kSide, {255, 255, 255, 255}), {32, 32});
    Sprite* parent = addSprite(solidImage(24, 24, {255, 0, 0, 255}), {20, 32});
    parent->setOpacity(128);
    Sprite* child =
        Sprite::createWithTexture(create<Texture>(*solidImage(12, 12, {0, 0, 255, 255})));
    // At x 36 the child lies wholly beyond its 24-pixel-wide parent, so its blue blends with the
    // white backdrop and not with the red.
    child->setPosition({36, 12});
    parent->addChild(child);
    addSprite(solidImage(16, 16, {0, 128, 0, 255}), {50, 50})->setOpacity(64);
    expectMatchesGolden(*frame(), "opacity");
}

// The squares share an 8 by 8 patch where red must cover blue and blue cover green, though red is
// added first.
TEST_F(RenderGoldenTest, ZOrderBeatsOrderOfArrival) {
    addSprite(solidImage(24, 24, {255, 0, 0, 255}), {24, 24}, 2);
    addSprite(solidImage(24, 24, {0, 255, 0, 255}), {32, 32}, -1);
    addSprite(solidImage(24, 24, {0, 0, 255, 255}), {40, 40}, 1);
    expectMatchesGolden(*frame(), "zorder");
}

TEST_F(RenderGoldenTest, RotationTurnsClockwiseAboutTheAnchor) {
    Sprite* centred = addSprite(quadrantImage(16), {20, 44});
    centred->setRotation(30);
    Sprite* corner = addSprite(quadrantImage(16), {36, 12});
    corner->setAnchorPoint({0, 0});
    corner->setRotation(45);
    expectMatchesGolden(*frame(), "rotation");
}

TEST_F(RenderGoldenTest, TileFadeHalfWayLeavesTopRightWhole) {
    Node* cover = create<Node>();
    stage_.scene()->addChild(cover);
    Sprite* picture = Sprite::createWithTexture(create<Texture>(*quadrantImage(kSide)));
    picture->setPosition({32, 32});
    cover->addChild(picture);
    cover->runAction(FadeOutTRTiles::create(1.0f, 4, 4));
    // Half of the one-second action; the 4 by 4 grid cuts the 64-pixel picture into 16-pixel
    // tiles.
    stage_.advance(0.5f);
    expectMatchesGolden(*frame(), "grid");
}

TEST_F(RenderGoldenTest, RenderTextureSavedAndDrawnUpright) {
    TestTempDir dir;
    RefPtr<RenderTexture> target = RenderTexture::create(32, 32);
    RefPtr<Node> content = Sprite::createWithTexture(create<Texture>(*quadrantImage(16)));
    content->setPosition({12, 20});
    // The half-transparent grey makes the saved file's alpha count in the comparison too.
    target->clear({40, 40, 40, 128});
    target->begin();
    target->visit(content.get());
    target->end();

    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(target->saveToFile(path));
    RefPtr<Image> saved = create<Image>(path);
    ASSERT_TRUE(saved);
    expectMatchesGolden(*saved, "render_texture_file");

    target->setPosition({32, 32});
    // Enlarges the 32-pixel target to 48, which still fits the frame.
    target->setScale(1.5f);
    stage_.scene()->addChild(target.get());
    expectMatchesGolden(*frame(), "render_texture_drawn");
}

}  // namespace
}  // namespace nubo
