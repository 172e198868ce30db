/*
 * Checks on which frame actions fire and what exact state they leave on a node. Each test hangs a
 * fresh node on the scene of a simulated stage, starts actions on it, then moves time on with
 * step(), counted in frames, or advance(), counted in seconds. The expected numbers rest on 60
 * frames per second, so 0.3 s is 18 frames. Call-backs write into local variables of the test,
 * which the assertions read after the stepping is done.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/TileGrid.h"
#include "support/Stage.h"

namespace nubo {
namespace {

class ActionTiming : public ::testing::Test {
protected:
    // The scene is what keeps the node alive: the returned pointer is a plain one and holds only
    // until the node is removed from its parent.
    Node* addNode() {
        Node* node = create<Node>();
        stage.scene()->addChild(node);
        return node;
    }
    // gtest builds a new fixture for each test, so no node or running action carries over from one
    // test to the next.
    test::Stage stage;
};

// A delay of zero still needs one step before the call-back runs, hence frame 1 for both 0 s and
// 1/60 s. The other frames are delay times 60, for example 0.9 * 60 = 54.
TEST_F(ActionTiming, CallBackAfterDelayFiresOnItsFrame) {
    // (delay, frame on which the call-back must run)
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 1}, {0.3f, 18}, {0.5f, 30}, {0.9f, 54}, {1.0f / 60.0f, 1}};
    for (auto [delay, frame] : cases) {
        Node* node = addNode();
        int firedOn = 0;
        int current = 0;
        // The call-back captures the loop counter by reference, so it records the number of the
        // frame being stepped at that moment.
        node->runAction(Sequence::create(DelayTime::create(delay),
                                         CallFunc::create([&] { firedOn = current; })));
        // The loop ends as soon as the call-back has run. The two spare frames let a late one show
        // its real frame in the failure text instead of 0.
        for (current = 1; current <= frame + 2 && firedOn == 0; ++current) {
            stage.step();
        }
        EXPECT_EQ(firedOn, frame) << "delay " << delay;
    }
}

TEST_F(ActionTiming, ChainedDelaysKeepExactTotals) {
    // The loading cover's timeline: 0.3 + 0.3 + 0.3 then 0.2 s.
    Node* node = addNode();
    std::vector<int> frames;
    int frame = 0;
    auto mark = [&] { return CallFunc::create([&] { frames.push_back(frame); }); };
    // The marks must take no time of their own and rounding must not add up along the chain: 18,
    // 36 and 54 frames, then 12 more for 0.2 s, which gives 66.
    node->runAction(Sequence::create(DelayTime::create(0.3f), mark(), DelayTime::create(0.3f),
                                     mark(), DelayTime::create(0.3f), mark(),
                                     DelayTime::create(0.2f), mark()));
    // Running to frame 80, past the last mark at 66, would bring out a call-back that fires twice,
    // as an extra entry in the list.
    for (frame = 1; frame <= 80; ++frame) {
        stage.step();
    }
    EXPECT_EQ(frames, (std::vector<int>{18, 36, 54, 66}));
}

TEST_F(ActionTiming, EndStatesAreExact) {
    Node* node = addNode();
    node->setPosition(10, 10);
    // All five run side by side with different lengths, so the four shorter ones have to hold
    // their end values until the longest, the 0.5 s move, is over.
    node->runAction(Spawn::create(MoveTo::create(0.5f, {100, 50}), ScaleTo::create(0.4f, 2, 3),
                                  RotateTo::create(0.3f, 350), FadeTo::create(0.2f, 0),
                                  TintTo::create(0.1f, Color3B::gray())));
    stage.advance(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    // From 0 the short turn to 350 is 350 - 360 = -10 degrees, and the node keeps that value
    // rather than 350.
    EXPECT_FLOAT_EQ(node->getRotation(), -10) << "350 degrees is reached the short way";
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), Color3B::gray());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, BackOutOvershootsThenLandsExactly) {
    Node* node = addNode();
    node->runAction(EaseBackOut::create(MoveTo::create(1.0f, {100, 0})));
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        stage.step();
        // The overshoot happens on the way and is gone at the end, so the peak has to be gathered
        // on every frame.
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 105);
    EXPECT_EQ(node->getPositionX(), 100);

    // Easing in with a back movement is the mirror case: the node first goes below its start at 0,
    // then still ends on exactly 100.
    Node* other = addNode();
    other->runAction(EaseBackIn::create(MoveBy::create(1.0f, {100, 0})));
    float lowest = 0;
    for (int i = 0; i < 60; ++i) {
        stage.step();
        lowest = std::min(lowest, other->getPositionX());
    }
    EXPECT_LT(lowest, -5);
    EXPECT_EQ(other->getPositionX(), 100);
}

TEST_F(ActionTiming, JumpLandsAndRises) {
    Node* node = addNode();
    // Two hops in one second take 0.5 s each, so the first one peaks at 0.25 s. The target lies at
    // height 0, so the height there comes from the hop alone.
    node->runAction(JumpTo::create(1.0f, {60, 0}, 40, 2));
    stage.advance(0.25f);
    EXPECT_NEAR(node->getPositionY(), 40, 0.5f) << "top of the first hop";
    stage.advance(0.75f);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(ActionTiming, RemovalStopsSequenceSoLaterCallBacksNeverRun) {
    Node* node = addNode();
    int later = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { ++later; })));
    // A weak handle does not keep the node alive, so it reads empty only if removal really freed
    // the node, the running sequence included.
    WeakPtr<Node> weak(node);
    stage.advance(1.0f);
    EXPECT_FALSE(weak);
    EXPECT_EQ(later, 0);

    Node* second = addNode();
    // Here the node is removed from inside a call-back, with no delay before the next one. The
    // sequence has to notice the removal between two instant actions.
    second->runAction(Sequence::create(CallFunc::create([&] { second->removeFromParent(); }),
                                       CallFunc::create([&] { ++later; })));
    stage.step(3);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionTiming, ActionStartedInCallBackRunsFromNextStep) {
    Node* node = addNode();
    node->runAction(CallFunc::create([node] {
        node->runAction(MoveBy::create(2.0f / 60.0f, {10, 0}));
    }));
    // The first step only runs the call-back. The move it starts gets no share of that step, so x
    // is still 0, then 5 and 10 after its two frames.
    stage.step();
    EXPECT_EQ(node->getPositionX(), 0);
    stage.step();
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    stage.step();
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionTiming, RepeatCountsAndForever) {
    Node* node = addNode();
    int count = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })), 3));
    Node* forever = addNode();
    int spins = 0;
    forever->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++spins; }))));
    // Two seconds hold four rounds of 0.5 s, the fourth ending on the last frame. The counted
    // repeat is done after 0.3 s and must stay at 3 for the rest.
    stage.advance(2.0f);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(spins, 4);
    forever->stopAllActions();
    stage.advance(1.0f);
    EXPECT_EQ(spins, 4);
}

TEST_F(ActionTiming, TagsSelectActions) {
    Node* node = addNode();
    // runAction() hands back the action it was given, so a tag can be set after the start.
    Action* a = node->runAction(MoveBy::create(1, {10, 0}));
    a->setTag(7);
    Action* b = node->runAction(RotateTo::create(1, 90));
    b->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), a);
    // The move is stopped before any step, which is why x stays 0 while the rotation under the
    // other tag runs to its end.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stage.advance(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getRotation(), 90);
}

TEST_F(ActionTiming, TileFadeSweepsTowardsTopRightAndEndsEmpty) {
    Node* node = addNode();
    node->runAction(FadeOutTRTiles::create(1.5f, 8, 8));
    stage.advance(0.75f);
    TileGrid* grid = node->getGrid();
    ASSERT_NE(grid, nullptr);
    // The sweep starts at tile (0, 0) and reaches (7, 7) last, so halfway through the first corner
    // must be the smaller one.
    EXPECT_LT(grid->tileScale(0, 0), grid->tileScale(7, 7));
    EXPECT_LT(grid->tileScale(3, 3), 1.0f);
    stage.advance(0.75f);
    // The scales are read through the pointer taken halfway, so the node has to keep the same grid
    // after the action has ended.
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(grid->tileScale(c, r), 0.0f);
        }
    }
}

}  // namespace
}  // namespace nubo
