/*
 * Drives node schedules and actions frame by frame through the test stage and checks in which
 * frames the callbacks run. The expected numbers rest on a fixed step of a sixtieth of a second,
 * so 0.1 s is six frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/scene/Node.h"
#include "support/Stage.h"

namespace nubo {
namespace {

TEST(Schedule, IntervalDelayAndRepeat) {
    test::Stage stage;
    Node* node = create<Node>();
    stage.scene()->addChild(node);
    std::vector<int> every, delayed, limited;
    int frame = 0;
    node->schedule([&](float) { every.push_back(frame); }, 0.1f, "every");
    // The delay of 0.2 s gives frame 12, then 0.5 s is 30 more frames: 42. The next call, at 72,
    // lies past the loop.
    node->schedule([&](float) { delayed.push_back(frame); }, 0.5f, Node::kRepeatForever, 0.2f,
                   "delayed");
    // A repeat count of 2 means two calls after the first, so three in all, and then the schedule
    // removes itself.
    node->schedule([&](float) { limited.push_back(frame); }, 0.05f, 2, 0.0f, "limited");
    for (frame = 1; frame <= 60; ++frame) {
        stage.step();
    }
    EXPECT_EQ(every, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_EQ(delayed, (std::vector<int>{12, 42}));
    EXPECT_EQ(limited, (std::vector<int>{3, 6, 9}));
    EXPECT_FALSE(node->isScheduled("limited"));
}

TEST(Schedule, CallBackMayUnscheduleItselfAndOthers) {
    test::Stage stage;
    Node* node = create<Node>();
    stage.scene()->addChild(node);
    int a = 0, b = 0;
    node->schedule(
        [&](float) {
            ++a;
            node->unschedule("a");
            // Callback a was scheduled first and runs first, so b is gone before its turn in the
            // same frame.
            node->unschedule("b");
        },
        0.0f, "a");
    node->schedule([&](float) { ++b; }, 0.0f, "b");
    stage.step(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST(Schedule, PauseHoldsActionsAndSchedulesUntilResume) {
    test::Stage stage;
    Node* node = create<Node>();
    stage.scene()->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "t");
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    stage.step(30);
    node->pause();
    stage.step(30);
    // The 30 paused frames add neither ticks nor movement: half of the 60 units is covered, and
    // the rest follows after resume.
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->resume();
    stage.step(30);
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(node->getPositionX(), 60);
}

}  // namespace
}  // namespace nubo
