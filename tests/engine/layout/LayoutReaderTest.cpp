/*
 * Checks how a JSON layout becomes a node tree and a frame-based timeline. The LayoutFiles fixture
 * writes two pictures and one layout into a temporary folder; its tests load that layout by name,
 * step a stage frame by frame and compare the nodes with the values in the text. The BrokenLayouts
 * suites use no files: they hand faulty text straight to the reader and expect null plus one log
 * line naming the fault. The log, the missing lookups and the search paths are shared by the whole
 * process, so tests reset the ones they rely on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/widgets/ColorRect.h"
#include "engine/widgets/ScrollView.h"
#include "support/CaseNames.h"
#include "support/Stage.h"

namespace nubo {
namespace {

// Ends in a comma, so whatever is appended must bring at least one more member, or the text fails
// as bad JSON instead of for the fault under test.
const std::string kHeader = R"("format": "nubo-layout", "version": 1, )";

// The tests below repeat these numbers as literals, so change both together. Some entries are
// cases of their own: scale is a pair in one place and a single number in another, the opacity
// keys of di stand in reverse frame order, the last track names no node, and missing.png is a file
// the fixture does not write.
const std::string kLayout = R"({
  "format": "nubo-layout", "version": 1,
  "root": {"type": "node", "name": "top", "size": [680, 1024], "children": [
    {"type": "sprite", "name": "di", "tag": 7, "z": 2, "image": "pic.png", "anchor": [0.5, 0],
     "position": [340, 100], "scale": [2, 0.5], "rotation": 30, "opacity": 128,
     "color": [10, 20, 30], "visible": false},
    {"type": "node", "name": "step", "tag": 1, "position": [10, 20], "size": [50, 60]},
    {"type": "text", "name": "info", "text": "Hello", "fontSize": 30},
    {"type": "scroll", "name": "list", "size": [100, 200], "innerSize": [100, 500],
     "bounce": false, "children": [
       {"type": "rect", "name": "bar", "size": [100, 10], "color": [0, 0, 0], "scale": 3}]},
    {"type": "sprite", "name": "lost", "image": "missing.png"}
  ]},
  "timeline": {"frameCount": 60, "tracks": [
    {"node": "step", "position": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [30, 60]}],
     "visible": [{"frame": 0, "value": true}, {"frame": 45, "value": false}]},
    {"node": "di", "opacity": [{"frame": 60, "value": 0}, {"frame": 0, "value": 255}],
     "image": [{"frame": 0, "value": "pic.png"}, {"frame": 20, "value": "pic2.png"}]},
    {"rotation": [{"frame": 0, "value": 0}, {"frame": 60, "value": 90}]}
  ]}
})";

class LayoutFiles : public ::testing::Test {
protected:
    // The pictures differ in size, 8x4 and 6x6, so a sprite's content size tells which one it
    // shows. The folder becomes a search path here because the tests ask for ui.csb by its bare
    // name.
    LayoutFiles() {
        create<Image>(8, 4)->saveToPNG(dir.file("pic.png"));
        create<Image>(6, 6)->saveToPNG(dir.file("pic2.png"));
        dir.write("ui.csb", kLayout);
        FileUtils::getInstance().addSearchPath(dir.path().string());
        MissingLookups::clear();
    }
    // FileUtils is one instance for the whole process; a path left in it would point later tests
    // at this test's folder.
    ~LayoutFiles() override { FileUtils::getInstance().clearSearchPaths(); }

    // Loads the layout and starts its timeline on the stage.
    LayoutTimeline* play(bool loop) {
        // Tree and timeline come from separate calls and are tied together by runAction() on the
        // root. Either may be null, so callers check the result before they touch root.
        root = LayoutReader::createNode("ui.csb");
        LayoutTimeline* timeline = LayoutReader::createTimeline("ui.csb");
        if (!root || !timeline) {
            return nullptr;
        }
        stage.scene()->addChild(root);
        root->runAction(timeline);
        // Running the action is not enough to start it. Playing applies frame 0 at once: step sits
        // at (0, 0) before the first stage step, no longer at the layout's (10, 20).
        timeline->gotoFrameAndPlay(0, loop);
        return timeline;
    }

    TestTempDir dir;
    test::Stage stage;
    Node* root = nullptr;
};

TEST_F(LayoutFiles, TreeKeepsNamesTagsAndGeometry) {
    Node* top = LayoutReader::createNode("ui.csb");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getName(), "top");
    EXPECT_EQ(top->getContentSize(), Size(680, 1024));
    ASSERT_EQ(top->getChildrenCount(), 5u);

    auto* di = dynamic_cast<Sprite*>(top->getChildByName("di"));
    ASSERT_NE(di, nullptr);
    EXPECT_EQ(di->getTag(), 7);
    EXPECT_EQ(di->getLocalZOrder(), 2);
    // The layout gives di no size, so this is the size of pic.png, and the scale of (2, 0.5) does
    // not enter into it.
    EXPECT_EQ(di->getContentSize(), Size(8, 4));
    EXPECT_EQ(di->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(di->getPosition(), Vec2(340, 100));
    EXPECT_EQ(di->getScaleX(), 2);
    EXPECT_EQ(di->getScaleY(), 0.5f);
    EXPECT_EQ(di->getRotation(), 30);
    EXPECT_EQ(di->getOpacity(), 128);
    EXPECT_EQ(di->getColor(), Color3B(10, 20, 30));
    EXPECT_FALSE(di->isVisible());

    Node* step = top->getChildByTag(1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getName(), "step");
    // No anchor is given for step, and the box starts right at its position, so the default anchor
    // of a plain node is its origin corner.
    EXPECT_EQ(step->getBoundingBox(), Rect(10, 20, 50, 60));

    auto* info = dynamic_cast<Label*>(top->getChildByName("info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(), "Hello");
    EXPECT_EQ(info->getFontSize(), 30);

    auto* list = dynamic_cast<ScrollView*>(top->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getViewSize(), Size(100, 200));
    EXPECT_EQ(list->getContainer()->getContentSize(), Size(100, 500));
    EXPECT_FALSE(list->isBounceable());
    auto* bar = dynamic_cast<ColorRect*>(list->getContainer()->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getColor(), Color3B(0, 0, 0));
    // A single number for scale has to count for both axes; y is the one that would stay unscaled
    // if it were taken for x alone.
    EXPECT_EQ(bar->getScaleY(), 3);

    // A sprite whose picture is missing is still there, empty, and the file is reported.
    auto* lost = dynamic_cast<Sprite*>(top->getChildByName("lost"));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getContentSize(), Size(0, 0));
    EXPECT_EQ(MissingLookups::all(), std::vector<std::string>{"file missing.png"});
}

TEST_F(LayoutFiles, TimelinePlayedOnceFollowsTheFrameClockAndEnds) {
    // The counted reference keeps the timeline alive past its end, when the root has dropped the
    // finished action and isDone() is still to be asked.
    RefPtr<LayoutTimeline> timeline = play(false);
    ASSERT_NE(timeline, nullptr);
    Node* step = root->getChildByName("step");
    auto* di = static_cast<Sprite*>(root->getChildByName("di"));
    EXPECT_EQ(timeline->getFrameCount(), 60);
    EXPECT_EQ(step->getPosition(), Vec2(0, 0));

    // Position runs linearly from (0, 0) at frame 0 to (30, 60) at frame 30, so frame 15 gives
    // (15, 30). Images do not blend: pic.png holds until the key at frame 20.
    stage.step(15);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_EQ(step->getPosition(), Vec2(15, 30));
    EXPECT_EQ(di->getFileName(), "pic.png");
    stage.step(15);
    EXPECT_EQ(step->getPosition(), Vec2(30, 60));
    // Opacity falls from 255 at frame 0 to 0 at frame 60, so halfway is 127.5, rounded to 128. The
    // layout lists the later key first, so this also requires the keys to be put in frame order.
    EXPECT_EQ(di->getOpacity(), 128);
    EXPECT_EQ(di->getFileName(), "pic2.png");
    EXPECT_EQ(di->getContentSize(), Size(6, 6));
    EXPECT_TRUE(step->isVisible());
    stage.step(15);
    EXPECT_FALSE(step->isVisible());
    // Brings the clock to frame 59, one short of the end; the single step after it finishes the
    // run.
    stage.step(14);
    EXPECT_FALSE(timeline->isDone());
    stage.step(1);
    EXPECT_TRUE(timeline->isDone());
    // The rotation track has no node name and so acts on the root, the node that runs the
    // timeline.
    EXPECT_EQ(root->getRotation(), 90);
    EXPECT_EQ(di->getOpacity(), 0);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(LayoutFiles, LoopedTimelineWrapsToFrameZero) {
    RefPtr<LayoutTimeline> timeline = play(true);
    ASSERT_NE(timeline, nullptr);
    Node* step = root->getChildByName("step");
    // Sixty steps are one full round, after which the clock reads 0 and not 60. Frame 45 had
    // hidden step, so finding it visible shows that wrapping applies the keys of frame 0 again.
    stage.step(60);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(step->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(step->isVisible());
    stage.step(75);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_EQ(step->getPosition(), Vec2(15, 30));
    EXPECT_FALSE(timeline->isDone());
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(LayoutFiles, TimelineDoesNothingUntilPlayed) {
    root = LayoutReader::createNode("ui.csb");
    stage.scene()->addChild(root);
    LayoutTimeline* timeline = LayoutReader::createTimeline("ui.csb");
    root->runAction(timeline);
    // If played, the timeline would have moved step to (20, 40) by now.
    stage.step(20);
    EXPECT_EQ(root->getChildByName("step")->getPosition(), Vec2(10, 20));
    EXPECT_FALSE(timeline->isDone());
}

// One faulty document and a fragment of the message it must cause. The text is a std::string
// because many cases assemble it, while the other two point at literals; what also names the test
// through namedBy.
struct BrokenLayout {
    const char* what;
    std::string text;
    const char* logged;
    // Read as a timeline instead of as a node tree.
    bool timeline = false;
};

class BrokenLayouts : public ::testing::TestWithParam<BrokenLayout> {};

TEST_P(BrokenLayouts, GiveNullptrAndOneLogLine) {
    const BrokenLayout& broken = GetParam();
    Log::clearHistory();
    // Keeps the result of the null test and not the pointer, since the drain below may free what
    // was built.
    bool built = broken.timeline
                     ? LayoutReader::createTimelineFromString(broken.text, "bad.csb") != nullptr
                     : LayoutReader::createNodeFromString(broken.text, "bad.csb") != nullptr;
    // What was built before the problem was found goes with the frame's pool.
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(built) << broken.what;
    ASSERT_EQ(Log::history().size(), 1u) << broken.what;
    EXPECT_NE(Log::history()[0].find(broken.logged), std::string::npos) << Log::history()[0];
}

// The rest of the document is valid, so the given members are the only fault. The comma is added
// only if something follows it; with an empty argument this is a complete document without a
// timeline, which the last timeline case uses.
std::string node(const std::string& members) {
    return "{" + kHeader + R"("root": {"type": "node" )" + (members.empty() ? "" : ", ") + members +
           "}}";
}

std::string timeline(const std::string& members) {
    return "{" + kHeader + R"("root": {"type": "node", "name": "x"}, "timeline": {)" + members +
           "}}";
}

// Works from the inside out: the innermost node is wrapped depth times, so nested(80) holds 81
// nodes, one inside the other. The text stays valid JSON, and its depth is the only fault.
std::string nested(int depth) {
    std::string text = R"({"type": "node"})";
    for (int i = 0; i < depth; ++i) {
        text = R"({"type": "node", "children": [)" + text + "]}";
    }
    return text;
}

// These are read as node trees. In the case without a root, the timeline member gives the header's
// comma something to follow, and its odd value must not add a second log line.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenLayouts,
    ::testing::Values(
        BrokenLayout{"empty", "", "is not JSON"},
        BrokenLayout{"cut", "{\"format\":", "is not JSON"},
        BrokenLayout{"array", "[1, 2]", "document must be an object"},
        BrokenLayout{"other format", R"({"format": "x", "version": 1})", "format must be"},
        BrokenLayout{"format type", R"({"format": 3, "version": 1})", "format must be a string"},
        BrokenLayout{"version", R"({"format": "nubo-layout", "version": 2})", "version must be 1"},
        BrokenLayout{"no root", "{" + kHeader + R"("timeline": 1})", "root is missing"},
        BrokenLayout{"root type", "{" + kHeader + R"("root": [], "timeline": 1})",
                     "root must be an object"},
        BrokenLayout{"unknown type", node(R"("children": [{"type": "wheel"}])"),
                     "root.children[0].type is not a known node type"},
        BrokenLayout{"no type", node(R"("children": [{}])"), "root.children[0].type is missing"},
        BrokenLayout{"position text", node(R"("position": "1,2")"), "root.position must be"},
        BrokenLayout{"position three", node(R"("position": [1, 2, 3])"), "root.position"},
        BrokenLayout{"tag fraction", node(R"("tag": 1.5)"), "root.tag must be a whole number"},
        BrokenLayout{"opacity range", node(R"("opacity": 300)"), "root.opacity"},
        BrokenLayout{"color short", node(R"("color": [1, 2])"), "root.color"},
        BrokenLayout{"visible text", node(R"("visible": "yes")"), "root.visible"},
        BrokenLayout{"name number", node(R"("name": 5)"), "root.name must be a string"},
        BrokenLayout{"scale text", node(R"("scale": "big")"), "root.scale"},
        BrokenLayout{"huge number", node(R"("rotation": 1e300)"),
                     "root.rotation must be a finite number"},
        BrokenLayout{"children object", node(R"("children": {})"), "root.children must be"},
        BrokenLayout{"image number",
                     node(R"("children": [{"type": "node"}, {"type": "sprite", "image": 1}])"),
                     "root.children[1].image"},
        BrokenLayout{"font size", node(R"("children": [{"type": "text", "fontSize": 0}])"),
                     "fontSize must be above 0"},
        BrokenLayout{"direction", node(R"("children": [{"type": "scroll", "direction": "up"}])"),
                     "direction must be"},
        BrokenLayout{"too deep", "{" + kHeader + "\"root\": " + nested(80) + "}",
                     "is nested too deeply"}),
    test::namedBy(&BrokenLayout::what));

// The trailing true has these read as timelines. A key may stand on frameCount itself, as the one
// at 60 of 60 in kLayout does, so the case past the end uses frame 6 with a count of 5.
INSTANTIATE_TEST_SUITE_P(
    Timelines, BrokenLayouts,
    ::testing::Values(
        BrokenLayout{"no frame count", timeline(R"("tracks": [])"), "frameCount is missing", true},
        BrokenLayout{"negative count", timeline(R"("frameCount": -1)"), "frameCount must be", true},
        BrokenLayout{"tracks object", timeline(R"("frameCount": 5, "tracks": {})"),
                     "timeline.tracks must be an array", true},
        BrokenLayout{
            "frame past end",
            timeline(R"("frameCount": 5, "tracks": [{"rotation": [{"frame": 6, "value": 1}]}])"),
            "timeline.tracks[0].rotation[0].frame", true},
        BrokenLayout{"no value",
                     timeline(R"("frameCount": 5, "tracks": [{"rotation": [{"frame": 1}]}])"),
                     "needs both", true},
        BrokenLayout{
            "value type",
            timeline(R"("frameCount": 5, "tracks": [{"visible": [{"frame": 1, "value": 1}]}])"),
            "visible[0].value must be true or false", true},
        BrokenLayout{"no timeline", node(""), "timeline is missing", true}),
    test::namedBy(&BrokenLayout::what));

}  // namespace
}  // namespace nubo
