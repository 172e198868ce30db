#include <gtest/gtest.h>

#include "engine/widgets/ScrollView.h"
#include "support/Stage.h"

namespace nubo {
namespace {

// A 100 x 200 window at (50, 100) of the window onto 100 x 1000 points of vertical content.
class ScrollViewTouches : public ::testing::Test, public ScrollViewDelegate {
protected:
    ScrollViewTouches() {
        view = ScrollView::create({100, 200});
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize({100, 1000});
        view->setPosition(50, 100);
        view->setDelegate(this);
        stage.scene()->addChild(view);
        view->setContentOffset(view->minContainerOffset());
        scrolls = 0;
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    test::Stage stage;
    ScrollView* view = nullptr;
    int scrolls = 0;
};

TEST_F(ScrollViewTouches, LimitsShowTheTopAndTheBottomOfTheContent) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -800));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // Content shorter than the view sits at its top, where both limits meet.
    view->setContentSize({100, 50});
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 150));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 150));
}

TEST_F(ScrollViewTouches, DragMovesTheContentWithTheFingerAlongItsAxisOnly) {
    stage.press({100, 150});
    stage.move({100, 170});
    stage.move({130, 230});
    EXPECT_TRUE(view->isDragging());
    // Scrolling starts once the finger has moved past the threshold, then follows it exactly;
    // the sideways part of the motion is ignored.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800 + 20 + 60));
    EXPECT_GT(scrolls, 0);
    stage.release({130, 230});
}

TEST_F(ScrollViewTouches, ShortMoveIsNotADragAndTouchesOutsideAreNotClaimed) {
    stage.press({100, 150});
    stage.move({100, 155});
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
    stage.release({100, 155});

    Touch outside(1, {10, 10});
    EXPECT_FALSE(view->onTouchBegan(&outside, nullptr));
}

TEST_F(ScrollViewTouches, ViewTakenOffStageMidDragScrollsWhenItComesBack) {
    RefPtr<ScrollView> kept(view);
    stage.press({100, 150});
    stage.move({100, 170});
    view->removeFromParent();
    EXPECT_FALSE(view->isDragging());
    stage.release({100, 170});
    stage.scene()->addChild(view);
    Vec2 before = view->getContentOffset();
    stage.press({100, 150});
    stage.move({100, 180});
    EXPECT_TRUE(view->isDragging());
    EXPECT_NE(view->getContentOffset(), before);
    stage.release({100, 180});
}

TEST_F(ScrollViewTouches, WithoutBouncingTheOffsetStaysClamped) {
    view->setBounceable(false);
    stage.drag({100, 150}, {100, 50}, 10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
    view->setContentOffset({0, 300});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    stage.drag({100, 110}, {100, 290}, 2);
    stage.step(120);
    EXPECT_GE(view->getContentOffset().y, -800);
    EXPECT_LE(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTouches, OverscrollAndFlingsSettleInsideTheBounds) {
    // Pulled down past the top end with bouncing on, the content springs back.
    stage.drag({100, 290}, {100, 110}, 6);
    EXPECT_LT(view->getContentOffset().y, -800);
    stage.step(120);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -800);
    EXPECT_FALSE(view->isMoving());

    // A fast flick upwards carries on after release and ends at the other end at the latest.
    stage.drag({100, 110}, {100, 290}, 3);
    float released = view->getContentOffset().y;
    stage.step(1);
    EXPECT_GT(view->getContentOffset().y, released);
    stage.step(600);
    EXPECT_FALSE(view->isMoving());
    EXPECT_GE(view->getContentOffset().y, -800);
    EXPECT_LE(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTouches, AnimatedOffsetLandsExactlyWhenItsTimeIsUp) {
    view->setContentOffsetInDuration({0, -200}, 0.5f);
    stage.step(29);
    Vec2 almost = view->getContentOffset();
    EXPECT_GT(almost.y, -800);
    EXPECT_LT(almost.y, -200);
    stage.step(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    EXPECT_FALSE(view->isMoving());

    view->setContentOffset({0, -600}, true);
    stage.advance(ScrollView::kAnimatedScrollDuration);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
}

TEST_F(ScrollViewTouches, EndedTouchIsForgottenAndOwnersCanRouteTouchesThemselves) {
    view->setTouchEnabled(false);
    stage.drag({100, 150}, {100, 250}, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));

    Touch touch(3, {100, 150});
    ASSERT_TRUE(view->onTouchBegan(&touch, nullptr));
    touch.moveTo({100, 200});
    view->onTouchMoved(&touch, nullptr);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -750));
    view->endTouch();
    touch.moveTo({100, 260});
    view->onTouchMoved(&touch, nullptr);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -750));
    EXPECT_FALSE(view->isTouchTracked());
}

}  // namespace
}  // namespace nubo
