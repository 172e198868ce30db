/*
 * Paints one PNG's pixels onto another's canvas through NuboDrawManager and reads the result back.
 * A painting test writes uniform pictures, shows one in a sprite, strokes it, and checks canvas
 * values that follow from radius, draw type and distance. The manager is a process-wide singleton
 * whose canvases, settings and collected areas outlive a test, so file names differ per test and
 * area counts are taken as differences. The last test covers DrawLineView, which keeps line
 * segments in a node instead of changing pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/DrawLineView.h"
#include "game/toolkit/NuboDrawManager.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

// Paints on real PNG files written into the stage's content folder; the sprite sits at the
// origin with its anchor at the bottom-left, so world points are canvas pixels.
class PixelPainting : public ::testing::Test {
protected:
    // The four channels get the same value, so reading red alone is enough, and a uniform picture
    // means that a differing pixel was painted. The returned name is relative to the content
    // folder; sprite and manager both take it in that form.
    std::string writeImage(const std::string& name, int w, int h, std::uint8_t value) {
        RefPtr<Image> image = create<Image>(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                image->setPixel(x, y, {value, value, value, value});
            }
        }
        // Names are unique per test so that the process-wide caches start empty.
        std::string file =
            name + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        image->saveToPNG(stage.folder() + "/" + file);
        return file;
    }
    Sprite* canvasSprite(const std::string& file) {
        Sprite* sprite = Sprite::create(file);
        sprite->setAnchorPoint({0, 0});
        stage.scene()->addChild(sprite);
        return sprite;
    }
    // Red channel of the canvas at pixel (x, y), y up from the bottom row.
    int canvasAt(const std::string& file, int x, int y) {
        // Image rows count down from the top, so y is flipped: on a 16-pixel-high canvas y = 5
        // reads row 10.
        Image* canvas = draw.getInitImageIcon(file);
        return canvas->pixelAt(x, canvas->height() - 1 - y).r;
    }
    void stroke(Sprite* sprite, Vec2 from, Vec2 to, const std::string& init, const std::string& src,
                DRAWTYPE type, int radius, bool isAuto) {
        // The start point has to be set first, because onDrawImage receives only the end point.
        // With isAuto false just the disc at the end point is painted, so callers pass the same
        // point twice.
        draw.onDrawBegan(from);
        draw.onDrawImage(sprite, to, init, src, type, radius, isAuto);
    }

    test::GameStage stage;
    NuboDrawManager& draw = NuboDrawManager::getInstance();
};

TEST_F(PixelPainting, ClearMovesFortyPerCentEachPass) {
    std::string dirty = writeImage("dirty", 16, 16, 200), clean = writeImage("clean", 16, 16, 0);
    Sprite* sprite = canvasSprite(dirty);
    std::vector<int> seen;
    // Each pass takes away 40% of what still separates the canvas from the clean value 0: 200
    // becomes 120, then 72, then 43.2, which is stored as 43.
    for (int pass = 0; pass < 3; ++pass) {
        stroke(sprite, {5.5f, 5.5f}, {5.5f, 5.5f}, dirty, clean, DRAW_CLEAR, 1, false);
        seen.push_back(canvasAt(dirty, 5, 5));
    }
    EXPECT_EQ(seen, (std::vector<int>{120, 72, 43}));
    EXPECT_EQ(canvasAt(dirty, 6, 5), 200) << "radius 1 paints the centre pixel only";
}

TEST_F(PixelPainting, CoverIsFullAtTheCentreAndFaintNearTheRim) {
    std::string init = writeImage("bare", 64, 64, 0), src = writeImage("paint", 64, 64, 200);
    Sprite* sprite = canvasSprite(init);
    stroke(sprite, {32, 32}, {32, 32}, init, src, DRAW_COVER, 10, false);
    // Strength falls off linearly as t = 1 - d / radius, with d cut to a whole number. At d = 9
    // that is 200 x 0.1 = 20, at the diagonal d = 8 it is 200 x 0.2 = 40, and at d = 10 the pixel
    // equals the radius and is left out.
    EXPECT_EQ(canvasAt(init, 32, 32), 200);
    EXPECT_EQ(canvasAt(init, 41, 32), 20) << "d = 9 gives t = 0.1";
    EXPECT_EQ(canvasAt(init, 42, 32), 0) << "outside the disc";
    EXPECT_EQ(canvasAt(init, 38, 38), 40) << "diagonal d = int(8.49) = 8";
}

TEST_F(PixelPainting, DiscOverTheEdgeClipsAndRowZeroIsTheBottom) {
    std::string init = writeImage("edge", 20, 20, 0), src = writeImage("edgesrc", 20, 20, 255);
    Sprite* sprite = canvasSprite(init);
    stroke(sprite, {0, 0}, {0, 0}, init, src, DRAW_COPY, 4, false);
    // Reads the image directly, without the flip in canvasAt, to pin down the row order: world y =
    // 0 is row 19 of 20. Copy mode has no fall-off, so d = 3 still gets the full 255, while d = 4
    // equals the radius and stays 0.
    Image* canvas = draw.getInitImageIcon(init);
    EXPECT_EQ(canvas->pixelAt(0, 19).r, 255) << "bottom-left pixel";
    EXPECT_EQ(canvas->pixelAt(3, 19).r, 255);
    EXPECT_EQ(canvas->pixelAt(4, 19).r, 0);
    EXPECT_EQ(canvas->pixelAt(0, 0).r, 0) << "top row untouched";
}

TEST_F(PixelPainting, GapAreasBridgeTheStroke) {
    struct Case {
        Vec2 a, b;
        DRAWTYPE type;
        std::size_t areas;
        DrawRect firstGap;
    };
    // A step yields one disc plus one gap area per whole pixel along the longer axis, both ends
    // included. From x = 10 to 30 that is 21 columns and 22 areas; falling from y = 40 to 10 gives
    // 31 rows and 32 areas. In the last case both points truncate to (10, 10), which leaves a
    // single row.
    const std::vector<Case> cases = {
        // Flat: columns 2R+1 high; 11 wide in copy mode, 1 wide otherwise.
        {{10, 20}, {30, 20}, DRAW_COPY, 22, {5, 15, 17, 23, 10, 20, false}},
        {{10, 20}, {30, 20}, DRAW_CLEAR, 22, {10, 10, 17, 23, 10, 20, false}},
        // Steep and downwards: rows 2R+1 wide, s = 0, -1, -2, ...
        {{10, 40}, {12, 10}, DRAW_COVER, 32, {7, 13, 40, 40, 10, 40, false}},
        // No movement: exactly one gap area, at a.
        {{10.2f, 10.2f}, {10.7f, 10.4f}, DRAW_CLEAR, 2, {7, 13, 10, 10, 10, 10, false}},
    };
    for (const Case& c : cases) {
        // The decoder takes only the two points as arguments; radius, draw type and the auto flag
        // come from the singleton, so they are set anew for each case.
        draw.setIsAuto(true);
        draw.setRadius(3);
        draw.setDrawType(c.type);
        // The decoder appends to what the step collected so far; look at what it added.
        const std::size_t before = draw.getRects().size();
        draw.onDecodeDrawImage(c.a, c.b);
        const std::vector<DrawRect>& rects = draw.getRects();
        ASSERT_EQ(rects.size() - before, c.areas);
        // The disc is stored ahead of the gap areas, and the first gap lies at the stroke's start.
        EXPECT_TRUE(rects[before].isCircle);
        const DrawRect& gap = rects[before + 1];
        EXPECT_FALSE(gap.isCircle);
        EXPECT_EQ(
            std::vector<int>({gap.xMin, gap.xMax, gap.yMin, gap.yMax, gap.centreX, gap.centreY}),
            std::vector<int>({c.firstGap.xMin, c.firstGap.xMax, c.firstGap.yMin, c.firstGap.yMax,
                              c.firstGap.centreX, c.firstGap.centreY}));
    }
    draw.setIsAuto(false);
    const std::size_t before = draw.getRects().size();
    draw.onDecodeDrawImage({0, 0}, {50, 50});
    EXPECT_EQ(draw.getRects().size() - before, 1u) << "without IsAuto only the disc";
}

TEST_F(PixelPainting, ClearingACanvasUndoesItsPainting) {
    std::string init = writeImage("undo", 8, 8, 10), src = writeImage("undosrc", 8, 8, 250);
    Sprite* sprite = canvasSprite(init);
    stroke(sprite, {4, 4}, {4, 4}, init, src, DRAW_COPY, 3, false);
    EXPECT_EQ(canvasAt(init, 4, 4), 250);
    draw.onClearDrawImage("never-used.png");
    draw.onClearDrawImage(init);
    // The canvas returns to the picture's own value 10, not to zero, and clearing a name that has
    // no canvas just before has not disturbed this one.
    EXPECT_EQ(canvasAt(init, 4, 4), 10);
    draw.onDrawImageAll(init, src);
    // Pixel (0, 0) lies outside the earlier radius 3 disc around (4, 4), so only a whole-picture
    // copy can have set it to 250.
    EXPECT_EQ(canvasAt(init, 0, 0), 250);
}

TEST_F(PixelPainting, TheSpriteShowsTheCanvasOnlyWhenTheGateIsOpen) {
    std::string init = writeImage("gate", 8, 8, 0), src = writeImage("gatesrc", 8, 8, 255);
    Sprite* sprite = canvasSprite(init);
    Texture* original = sprite->getTexture();
    int opened = 0, closed = 0;
    for (int frame = 0; frame < 30; ++frame) {
        stage.step();
        // A push shows up as a changed texture pointer, so the pointer is taken right before the
        // stroke. Whether it changed must agree with the lock in that same frame.
        Texture* before = sprite->getTexture();
        stroke(sprite, {4, 4}, {4, 4}, init, src, DRAW_CLEAR, 2, false);
        bool pushed = sprite->getTexture() != before;
        EXPECT_EQ(pushed, !draw.getIsDrawLock());
        (pushed ? opened : closed)++;
    }
    EXPECT_GT(opened, 0);
    EXPECT_NE(sprite->getTexture(), original);
}

TEST(DrawLineView, DrawsOnlyAfterABeginAndErasesOnRequest) {
    test::GameStage stage;
    DrawLineView* view = DrawLineView::create();
    stage.scene()->addChild(view);
    view->addDraw({10, 10}, 6, {1, 0, 0, 1});
    EXPECT_EQ(view->getLineNode(), nullptr);
    view->onDrawBegin({0, 0});
    view->addDraw({10, 10}, 6, {1, 0, 0, 1});
    view->addDraw({20, 10}, 4, {1, 0, 0, 1});
    ASSERT_EQ(view->getLineNode()->getSegments().size(), 2u);
    // A segment starts where the previous one ended; the first starts at the point given to
    // onDrawBegin. Each keeps its own width.
    EXPECT_EQ(view->getLineNode()->getSegments()[1].from, Vec2(10, 10));
    EXPECT_EQ(view->getLineNode()->getSegments()[1].width, 4);
    view->removeDraw();
    EXPECT_TRUE(view->getLineNode()->getSegments().empty());
    // Erasing empties the node but keeps it, whereas a new begin swaps in a fresh one. The child
    // count of 1 shows that the old node has left the view.
    LineNode* first = view->getLineNode();
    view->onDrawBegin({5, 5});
    EXPECT_NE(view->getLineNode(), first);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace nubo
