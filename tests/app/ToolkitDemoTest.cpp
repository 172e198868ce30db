#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "app/ToolkitDemoList.h"
#include "app/ToolkitDemoShelf.h"
#include "app/ToolkitDemoView.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "support/ScriptRunTest.h"

namespace nubo {
namespace {

// A point of the window in the towel's path across the picture, below the picture's label (the
// towel is dragged from its place on the shelf to 300,950), and one of the picture that no tool
// or sticker of the script touches. Window points, origin at the bottom left.
constexpr int kOnTheStrokeX = 223;
constexpr int kOnTheStrokeY = 580;
constexpr int kUntouchedX = 400;
constexpr int kUntouchedY = 580;
// A point in the brush's path (from its place on page 2 to 180,800) that the towel missed.
constexpr int kBrushX = 182;
constexpr int kBrushY = 750;
// Where the script drops sticker 7.
const Vec2 kStickerDrop{250, 650};

// `nubo --headless --strict --demo toolkit --script content/scripts/toolkit.txt` on the built
// sample content, with the shots in a temporary folder.
class ToolkitDemo : public test::ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        useScript("toolkit.txt");
        options_.demo = RunnerOptions::Demo::Toolkit;
    }

    // The dirty picture is a dull brown; the clean one a light pink.
    static bool isDirty(Color4B c) { return c.r < 160 && c.g < 140 && c.b < 120; }
    static bool isClean(Color4B c) { return c.r > 230 && c.g > 200 && c.b > 210; }
};

TEST_F(ToolkitDemo, TheScriptCleansWhereTheToolsPassAndLeavesTheStickerWhereItFell) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    EXPECT_TRUE(isDirty(shotPixel("01_start.png", kOnTheStrokeX, kOnTheStrokeY)));
    EXPECT_TRUE(isClean(shotPixel("02_towel.png", kOnTheStrokeX, kOnTheStrokeY)));
    EXPECT_TRUE(isDirty(shotPixel("02_towel.png", kBrushX, kBrushY)));
    EXPECT_TRUE(isClean(shotPixel("04_brush.png", kBrushX, kBrushY)));
    EXPECT_TRUE(isDirty(shotPixel("01_start.png", kUntouchedX, kUntouchedY)));
    EXPECT_TRUE(isDirty(shotPixel("08_missed.png", kUntouchedX, kUntouchedY)));

    Scene* scene = Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    Node* canvas = NodePath::find(scene, ToolkitDemoView::kCanvasName);
    ASSERT_NE(canvas, nullptr);
    Node* sticker = canvas->getChildByName(std::string(ToolkitDemoList::kStickerName) + "7");
    ASSERT_NE(sticker, nullptr);
    Vec2 placed = canvas->convertToWorldSpace(sticker->getPosition());
    EXPECT_NEAR(placed.x, kStickerDrop.x, 0.01f);
    EXPECT_NEAR(placed.y, kStickerDrop.y, 0.01f);
    EXPECT_EQ(canvas->getChildByName(std::string(ToolkitDemoList::kStickerName) + "8"), nullptr);

    auto* shelf =
        dynamic_cast<ToolkitDemoShelf*>(NodePath::find(scene, ToolkitDemoView::kShelfName));
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getCurrentPage(), 2);
}

// The painting manager keeps its canvases for the life of the process, so a second demo in the
// same process must begin from the dirty picture again.
// The bar's home and next buttons switch scenes as in the game; the demo goes on after them.
TEST_F(ToolkitDemo, TheBarsButtonsDoNotEndTheDemo) {
    options_.script = dir_.write("bar.txt",
                                 "wait 0.8\n"
                                 "tap menu/set_on\n"
                                 "wait 0.5\n"
                                 "tap menu/home\n"
                                 "wait 1.5\n"
                                 "expect visible canvas\n"
                                 "drag tool/tool1/maojin 300,950 0.8\n"
                                 "wait 0.5\n"
                                 "expect log toolkit demo: painted with maojin\n");
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    EXPECT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus) << Log::history().back();
    EXPECT_FALSE(Log::contains("no view registered"));
}

TEST_F(ToolkitDemo, EveryRunStartsFromTheDirtyPicture) {
    for (int run = 0; run < 2; ++run) {
        RunSession session(options_);
        ASSERT_TRUE(session.start(false));
        ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus) << "run " << run;
        // Were the first run's painting left over, the towel's first stroke would show the
        // brush's path of that run too.
        EXPECT_TRUE(isDirty(shotPixel("02_towel.png", kBrushX, kBrushY))) << "run " << run;
    }
}

TEST_F(ToolkitDemo, AStickerDroppedBesideThePictureIsNotPlaced) {
    options_.script = dir_.write("miss.txt",
                                 "wait 0.8\n"
                                 "drag item2 360,330 0.6\n"
                                 "wait 0.5\n"
                                 "expect visible canvas/sticker2\n");
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    EXPECT_EQ(HeadlessRunner::run(session), RunSession::kFailedStatus);
    EXPECT_TRUE(Log::contains("toolkit demo: sticker 2 dropped off the picture"));
    EXPECT_TRUE(Log::contains("expect visible canvas/sticker2: no node matches"));
}

}  // namespace
}  // namespace nubo
