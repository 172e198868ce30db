/*
 * Pulls tools off a shelf by touch and checks the copy that follows the finger, from the pick-up
 * to the state of the tool and its shadow after the fly-back. A pull past the threshold puts up
 * the copy, with a streak in the effect layer if one was asked for. Letting go removes the streak
 * at once but sends the copy home over a fixed number of frames. The tool and the shelf's drop
 * node are settled only when that flight ends, so the stage has to be stepped first. Until then
 * new touches do not reach the shelf.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/MotionStreak.h"
#include "game/frame/NuboEffectLayer.h"
#include "support/CaseNames.h"
#include "tests/game/toolkit/ShelfStage.h"

namespace nubo {
namespace {

using test::RecordingShelf;
using test::ShelfStage;

// Far enough up to pull a tool off the horizontal shelf (60 x the small scale is about 63.5 on
// the stage's 720 x 1280 window).
constexpr Vec2 kPullUp{0, 80};
// The copy is still there after 17 frames and gone after the 18th; the first test below checks
// both sides of that edge.
constexpr int kFlyBackFrames = 18;

// Shadows share a name, so the tag after the # tells them apart, as in tool1/yingzi#2. Tag 1 is
// the shadow of tool1/xifaye.
Node* shadowWithTag(RecordingShelf* shelf, int tag) {
    return shelf->find(std::string("tool1/yingzi#") + std::to_string(tag));
}

int streaksInEffectLayer() {
    int n = 0;
    for (Node* child : NuboEffectLayer::getInstance()->getChildren()) {
        // A child that is a MotionStreak adds 1, any other adds 0.
        n += dynamic_cast<MotionStreak*>(child) != nullptr;
    }
    return n;
}

TEST(DropView, PickUpHidesTheToolAndItsOwnShadowAndTheFlyBackShowsThemAgain) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    auto* tool = dynamic_cast<Sprite*>(shelf->find("tool1/xifaye"));
    Node* ownShadow = shadowWithTag(shelf, 1);
    Node* otherShadow = shadowWithTag(shelf, 2);
    const Vec2 from = ShelfStage::worldOf(tool);

    stage.press(from);
    // One move is enough: it passes the threshold, starts the drag and already carries the copy,
    // which therefore sits 80 above the press point and not on it.
    stage.move(from + kPullUp);
    Sprite* copy = ShelfStage::dropView();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLocalZOrder(), NuboDropView::kDropViewZOrder);
    EXPECT_EQ(copy->getTexture(), tool->getTexture());
    EXPECT_FLOAT_EQ(copy->getScale(), stage.smallScale());
    EXPECT_FLOAT_EQ(copy->getPositionX(), from.x);
    EXPECT_FLOAT_EQ(copy->getPositionY(), from.y + kPullUp.y);
    EXPECT_EQ(shelf->getDropingView(), copy);
    EXPECT_EQ(shelf->getDropNode(), tool);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(ownShadow->isVisible());
    EXPECT_TRUE(otherShadow->isVisible()) << "a shadow with another tag is not this tool's";
    EXPECT_EQ(stage.plays(NuboDropView::kPickUpSound), 1);

    const Vec2 over{400, 700};
    stage.move(over);
    EXPECT_FLOAT_EQ(copy->getPositionX(), over.x);
    EXPECT_FLOAT_EQ(copy->getPositionY(), over.y);
    EXPECT_EQ(shelf->count("dropMoved"), 1) << "the pulling move started the drag";

    stage.release(over);
    EXPECT_EQ(shelf->count("dropEnded"), 1);
    EXPECT_EQ(shelf->count("dropEndCallBack"), 1);
    // Stops one frame short of the landing, to show that the tool stays hidden for the whole
    // flight.
    stage.step(kFlyBackFrames - 1);
    ASSERT_EQ(ShelfStage::dropView(), copy) << "still flying back";
    EXPECT_FALSE(tool->isVisible());
    stage.step();
    EXPECT_EQ(ShelfStage::dropView(), nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(ownShadow->isVisible());
    EXPECT_EQ(shelf->getDropNode(), nullptr);
    EXPECT_EQ(shelf->getDropingView(), nullptr);
}

// What a drag asks for and what shows once the copy is back. If the tool was hidden while dragged,
// it and its shadow end up alike. If it stayed on the shelf, the shadow returns in either mode and
// only the tool depends on the mode. Keep leaves the tool as the drag had it: hidden in the first
// case, shown in the second.
struct SettleCase {
    const char* name;
    DROP_NODE_VISIBLE mode;
    bool sourceVisibleWhileDragged;
    bool toolShownAfter;
    bool shadowShownAfter;
};

class DropViewSettle : public ::testing::TestWithParam<SettleCase> {};

TEST_P(DropViewSettle, FlyBackLeavesTheToolAsAsked) {
    const SettleCase& c = GetParam();
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    shelf->drag.endMode = c.mode;
    shelf->drag.sourceVisible = c.sourceVisibleWhileDragged;
    Node* tool = shelf->find("tool1/xifaye");
    Node* shadow = shadowWithTag(shelf, 1);
    const Vec2 from = ShelfStage::worldOf(tool);
    stage.drag(from, from + kPullUp);
    stage.step(kFlyBackFrames);
    // The flight has to be over before visibility is read, or the checks would see the state
    // during the drag.
    ASSERT_EQ(ShelfStage::dropView(), nullptr);
    EXPECT_EQ(tool->isVisible(), c.toolShownAfter);
    EXPECT_EQ(shadow->isVisible(), c.shadowShownAfter);
    EXPECT_EQ(shelf->getDropNode(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DropViewSettle,
    ::testing::Values(SettleCase{"Show", DROP_NODE_SHOW, false, true, true},
                      SettleCase{"Hide", DROP_NODE_HIDE, false, false, false},
                      SettleCase{"Keep", DROP_NODE_KEEP, false, false, false},
                      // A copy pulled out of a tool that stayed on the shelf: the tool's shadow
                      // comes back as soon as the tool is put back, whatever the fly-back does.
                      SettleCase{"KeepCopyOfAShelvedTool", DROP_NODE_KEEP, true, true, true},
                      SettleCase{"HideCopyOfAShelvedTool", DROP_NODE_HIDE, true, false, true}),
    test::namedBy(&SettleCase::name));

TEST(DropView, TouchesDuringTheFlyBackStartNothing) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    const Vec2 first = stage.worldOf("tool1/xifaye");
    const Vec2 second = stage.worldOf("tool1/pentou1");
    stage.drag(first, first + kPullUp);
    Sprite* flying = ShelfStage::dropView();
    ASSERT_NE(flying, nullptr);
    // A hook reached by the second drag would add to this list, so an equal size later means that
    // the shelf saw nothing of it.
    const std::size_t hooksBefore = shelf->hooks.size();

    stage.step(5);
    stage.drag(second, second + kPullUp);
    EXPECT_EQ(shelf->hooks.size(), hooksBefore) << "the effect layer claimed the press";
    EXPECT_EQ(ShelfStage::dropView(), flying);

    // At least 5 of the 18 frames have passed, so 18 more are sure to finish the flight.
    stage.step(kFlyBackFrames);
    ASSERT_EQ(ShelfStage::dropView(), nullptr);
    // The same pull that was ignored before now starts a drag, so the block ends with the flight.
    stage.press(second);
    stage.move(second + kPullUp);
    EXPECT_EQ(shelf->count("dropBegan:pentou1"), 1);
    EXPECT_NE(ShelfStage::dropView(), nullptr);
}

TEST(DropView, StreakTrailsTheCopyAndVanishesWhenTheFingerLifts) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    shelf->drag.withStreak = true;
    const Vec2 from = stage.worldOf("tool1/xifaye");
    stage.press(from);
    stage.move(from + kPullUp);
    MotionStreak* streak = shelf->getStreak();
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getParent(), NuboEffectLayer::getInstance());
    EXPECT_FLOAT_EQ(streak->getStrokeWidth(), NuboDropView::kStreakStroke * stage.smallScale());
    // The moves run from 20 to 100 to the right, all 120 above the tool, with a frame after each
    // so that the streak can follow and gain points.
    for (int i = 1; i <= 5; ++i) {
        stage.move(from + kPullUp + Vec2{20.0f * static_cast<float>(i), 40});
        stage.step();
    }
    EXPECT_EQ(streak->getPositionX(), ShelfStage::dropView()->getPositionX());
    EXPECT_EQ(streak->getPositionY(), ShelfStage::dropView()->getPositionY());
    EXPECT_GT(streak->getPointCount(), 1u) << "the trail grows as the copy moves";

    // This is where the last move ended, so letting go adds no motion of its own. From here the
    // old streak pointer is not read again, as the streak may be gone.
    stage.release(from + Vec2{100, 120});
    EXPECT_EQ(shelf->getStreak(), nullptr);
    EXPECT_EQ(streaksInEffectLayer(), 0);
    EXPECT_NE(ShelfStage::dropView(), nullptr) << "the copy is still flying back";
}

TEST(DropView, CopyOfANamedPictureHasTheSmallScreenScale) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    shelf->drag.file = "hand.png";
    Node* tool = shelf->find("tool1/xifaye");
    // At half size, a copy that took its scale from the tool would differ from the small screen
    // scale expected below.
    tool->setScale(0.5f);
    const Vec2 from = ShelfStage::worldOf(tool);
    stage.press(from);
    stage.move(from + kPullUp);
    Sprite* copy = ShelfStage::dropView();
    ASSERT_NE(copy, nullptr);
    // The content size is the size before scaling, so it tells that the copy shows the named
    // picture and not the tool's own.
    EXPECT_EQ(copy->getContentSize().width, ShelfStage::kHandWidth);
    EXPECT_EQ(copy->getContentSize().height, ShelfStage::kHandHeight);
    EXPECT_FLOAT_EQ(copy->getScale(), stage.smallScale());
}

TEST(DropView, DragsThatCannotBeShownLogAndChangeNothing) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    // This touch goes straight to the hooks without a press, so no drop node has been set for the
    // first call.
    Touch touch(0, {100, 100});

    shelf->onDropBegin(&touch, "", false, true);
    EXPECT_TRUE(Log::contains(NuboDropView::kLogNoDropNode));

    // This is the node that holds the tools, not a tool. With no file named either, there is no
    // picture to copy, and the node has to stay visible.
    Node* plain = shelf->find("tool1");
    shelf->setDropNode(plain);
    shelf->onDropBegin(&touch, "", false, true);
    EXPECT_TRUE(Log::contains(NuboDropView::kLogNoPicture));
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(ShelfStage::dropView(), nullptr);
    EXPECT_EQ(shelf->getStreak(), nullptr);

    // With the history cleared, the message checked below can only come from the move or the end
    // that follows.
    Log::clearHistory();
    shelf->onDropMove(&touch);
    shelf->onDropEnd(&touch);
    EXPECT_TRUE(Log::contains(NuboDropView::kLogNoCopy));
    EXPECT_EQ(shelf->getDropNode(), plain) << "nothing flew back, so nothing was settled";
}

TEST(DropView, ToolRemovedWhileDraggedTakesItsCopyWithIt) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    Node* tool = shelf->find("tool1/xifaye");
    const Vec2 from = ShelfStage::worldOf(tool);
    stage.press(from);
    stage.move(from + kPullUp);
    ASSERT_NE(ShelfStage::dropView(), nullptr);
    // The tool may be destroyed here, so its position was taken earlier and the pointer is not
    // used again.
    tool->removeFromParent();
    stage.release(from + kPullUp);
    EXPECT_EQ(ShelfStage::dropView(), nullptr);
    EXPECT_EQ(shelf->getDropNode(), nullptr);
    // Runs on for the length of a full flight, so that anything still scheduled for the removed
    // tool would get its turn within the test.
    stage.step(kFlyBackFrames);
}

}  // namespace
}  // namespace nubo
