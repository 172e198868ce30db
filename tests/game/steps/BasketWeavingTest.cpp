/*
 * Checks the basket weaving step from the first strip to the cloth, with touches sent through
 * BasketStage. The parameterised tests run once for each of the four parts, and their setup weaves
 * the earlier parts to get there. They follow one cycle: a dropped strip pops the stakes and
 * lights target 1, tracing the targets reveals segments, and the last target finishes the part.
 * The plain tests cover what lies around that cycle, which is the drawn line, touches before a
 * strip is dropped, the cloth and the moving hand hint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/MissingLookups.h"
#include "engine/render/LineNode.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/toolkit/DrawLineView.h"
#include "game/toolkit/NuboHeadManager.h"
#include "support/CaseNames.h"
#include "tests/game/steps/BasketStage.h"

namespace nubo::test {
namespace {

struct PartCase {
    std::string label;
    int part;
};

class BasketWeavingPart : public testing::TestWithParam<PartCase> {
protected:
    // Parts are woven in order, so the case for part 3 first weaves 1 and 2. The assertion is
    // fatal, which keeps the test body from running on the wrong part.
    void SetUp() override {
        for (int earlier = 1; earlier < GetParam().part; ++earlier) {
            stage.weaveCurrentPart();
        }
        ASSERT_EQ(stage.view()->getBasketPart(), GetParam().part);
    }

    // Looks in the group of the part under test, not the view's current part, so the nodes can
    // still be checked after the part is finished and the view has moved on.
    Node* target(int tag) const { return stage.hint(n(), BasketView::kTargetName, tag); }
    Node* segment(int tag) const { return stage.hint(n(), BasketView::kSegmentName, tag); }
    Node* stake(int tag) const { return stage.hint(n(), BasketView::kStakeName, tag); }
    int n() const { return GetParam().part; }
    const BasketPart& part() const { return BasketStage::part(n()); }
    // Segment k is the stretch from target k to k + 1, and segment 0 is the one that closes a
    // loop. With 5 targets a closed part has segments 0 to 4 and an open one 1 to 4.
    std::vector<int> segmentTags() const {
        std::vector<int> tags;
        for (int tag = part().closed ? 0 : 1; tag < part().targetCount; ++tag) {
            tags.push_back(tag);
        }
        return tags;
    }
    int visibleTargets() const {
        int count = 0;
        for (int tag = 1; tag <= part().targetCount; ++tag) {
            count += target(tag)->isVisible() ? 1 : 0;
        }
        return count;
    }

    BasketStage stage;
};

TEST_P(BasketWeavingPart, DroppedStripPopsTheStakesInOrderAndLightsTargetOne) {
    Node* group = stage.view()->getBuWeiTiShi();
    EXPECT_FALSE(group->isVisible());
    stage.dropStrip();
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(stage.scene(BasketView::kMuTouName)->getOpacity(), BasketView::kOnOpacity);
    // The drop happened 0.4 s ago: stakes 1 and 2 are up, from 3 on they wait their turn.
    EXPECT_TRUE(stake(1)->isVisible());
    EXPECT_TRUE(stake(2)->isVisible());
    // Each stake is checked on both sides of its delay, so one that pops too early fails as surely
    // as one that pops too late.
    for (int tag = 3; tag <= part().targetCount; ++tag) {
        EXPECT_FALSE(stake(tag)->isVisible()) << "stake " << tag;
        stage.advance(BasketView::kStakeDelay);
        EXPECT_TRUE(stake(tag)->isVisible()) << "stake " << tag;
    }
    EXPECT_TRUE(target(1)->isVisible());
    EXPECT_EQ(visibleTargets(), 1);
    for (int tag : segmentTags()) {
        EXPECT_FALSE(segment(tag)->isVisible());
    }
}

TEST_P(BasketWeavingPart, OnlyThePulsingTargetReactsAndTheLoopClosesBackAtTargetOne) {
    stage.dropStrip();
    stage.advance(2);
    std::vector<int> path = BasketStage::fullPath(part());
    // Touching target 1 alone starts the path, and the pulse moves to target 2.
    stage.trace({1});
    EXPECT_TRUE(target(2)->isVisible());
    // With two targets the last one is target 2 itself, which is the one that may react.
    if (part().targetCount > 2) {
        // Touching the last target while target 2 pulses does nothing: it is not shown, so it
        // is not hit.
        const Vec2 last = BasketStage::worldOf(target(part().targetCount));
        stage.press(last);
        stage.move(last);
        stage.release(last);
        EXPECT_TRUE(target(2)->isVisible());
        EXPECT_FALSE(segment(part().targetCount - 1)->isVisible());
    }

    // Target 1 started the path and drew nothing.
    for (int tag : segmentTags()) {
        EXPECT_FALSE(segment(tag)->isVisible()) << "segment " << tag;
    }
    // Leaves out the closing 1 that fullPath adds for a closed part. For an open part this is
    // already the whole path and finishes it.
    stage.trace(std::vector<int>(path.begin(), path.begin() + part().targetCount));
    if (part().closed) {
        // Every new target is reached, but the loop is still open at target 1.
        EXPECT_FALSE(segment(0)->isVisible());
        EXPECT_TRUE(target(1)->isVisible());
        EXPECT_EQ(visibleTargets(), 1);
        EXPECT_EQ(stage.view()->getBasketPart(), n());
        // The closing stroke is a touch of its own, from the last target back to target 1, and
        // reveals segment 0.
        stage.trace({part().targetCount, 1});
    }
    for (int tag : segmentTags()) {
        EXPECT_TRUE(segment(tag)->isVisible()) << "segment " << tag;
    }
    // Finishing a part moves the view on by one; after the handle, part 4, that gives 5.
    EXPECT_EQ(stage.view()->getBasketPart(), n() + 1);
    EXPECT_FALSE(stage.scene(part().hintName)->isVisible());
    EXPECT_TRUE(stage.scene(part().partName)->isVisible());
    EXPECT_EQ(stage.scene(BasketView::kMuTouName)->getOpacity(), BasketView::kOffOpacity);
    EXPECT_TRUE(MissingLookups::empty());
}

TEST_P(BasketWeavingPart, StripDroppedMidPartStartsOverWithOnePulseAndStakesAtTheirScale) {
    stage.dropStrip();
    stage.advance(2);
    // Part way: up to target 3, or only the start of the handle.
    std::vector<int> partWay = {1, 2, 3};
    // Stays short of the last target so that the part is not finished: 2 targets leave {1}, 3
    // leave {1, 2}, and 4 or more leave {1, 2, 3}.
    partWay.resize(static_cast<std::size_t>(std::min(3, part().targetCount - 1)));
    stage.trace(partWay);
    // Dropped again while stakes are mid-pop, then once more.
    stage.dropStrip();
    // Together with the 0.4 s inside dropStrip this puts the next drop at a moment when stakes are
    // still popping.
    stage.advance(0.05f);
    stage.dropStrip();
    for (int tag : segmentTags()) {
        EXPECT_FALSE(segment(tag)->isVisible()) << "segment " << tag;
    }
    EXPECT_TRUE(target(1)->isVisible());
    EXPECT_EQ(visibleTargets(), 1);
    // A restart that left the old pulse running would show two actions here.
    EXPECT_EQ(target(1)->getNumberOfRunningActions(), 1u);
    stage.advance(3);
    for (int tag = 1; tag <= part().targetCount; ++tag) {
        EXPECT_TRUE(stake(tag)->isVisible());
        // A pop cut off halfway and started again must still end at full size, whatever scale the
        // stake had when it was interrupted.
        EXPECT_FLOAT_EQ(stake(tag)->getScale(), 1) << "stake " << tag;
        EXPECT_EQ(stake(tag)->getNumberOfRunningActions(), 0u);
    }
    stage.trace({1, 2});
    EXPECT_TRUE(segment(1)->isVisible());
    // A target that has been reached stops pulsing as well as hiding.
    EXPECT_EQ(target(2)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(target(2)->isVisible(), false);
}

INSTANTIATE_TEST_SUITE_P(EveryPart, BasketWeavingPart,
                         testing::Values(PartCase{"bottom", 1}, PartCase{"rim", 2},
                                         PartCase{"sides", 3}, PartCase{"handle", 4}),
                         namedBy(&PartCase::label));

TEST(BasketWeaving, LiftingTheFingerErasesTheLineButKeepsTheSegments) {
    BasketStage stage;
    stage.dropStrip();
    stage.advance(2);
    const Vec2 one = BasketStage::worldOf(stage.hint(1, BasketView::kTargetName, 1));
    const Vec2 two = BasketStage::worldOf(stage.hint(1, BasketView::kTargetName, 2));
    stage.press(one);
    stage.move(one);
    // Halfway to target 2 the line is drawn but the target is not reached, so the line and the
    // trail can be seen before any segment appears.
    stage.move((one + two) * 0.5f);
    LineNode* line = stage.view()->getLineView()->getLineNode();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->getSegments().empty());
    EXPECT_NE(stage.view()->getChildByName(BasketView::kTrailParticleName), nullptr);
    stage.move(two);
    stage.release(two);
    // The line node outlives the touch; lifting the finger empties its segments, whereas the trail
    // particle is removed altogether.
    EXPECT_TRUE(line->getSegments().empty());
    EXPECT_EQ(stage.view()->getChildByName(BasketView::kTrailParticleName), nullptr);
    EXPECT_TRUE(stage.hint(1, BasketView::kSegmentName, 1)->isVisible());

    // A new touch goes on from the current target.
    stage.trace({2, 3});
    EXPECT_TRUE(stage.hint(1, BasketView::kSegmentName, 1)->isVisible());
    EXPECT_TRUE(stage.hint(1, BasketView::kSegmentName, 2)->isVisible());
}

TEST(BasketWeaving, TouchesAreTakenOnlyWhileAPartIsBeingWoven) {
    BasketStage stage;
    const Vec2 one = BasketStage::worldOf(stage.hint(1, BasketView::kTargetName, 1));
    // No strip has been dropped, so the touch must not even create a line node.
    stage.press(one);
    stage.move(one + Vec2{5, 0});
    stage.release(one);
    EXPECT_EQ(stage.view()->getLineView()->getLineNode(), nullptr);
}

TEST(BasketWeaving, TheClothGoesOnOnlyAfterTheHandleAndShowsTheNextButtonOnce) {
    BasketStage stage;
    Node* cloth = stage.shelfTool(BasketToolView::kBuName);
    Node* place = stage.scene(BasketView::kBuName);
    Node* next = stage.find(NuboButtonLayer::kNextName);
    // Offered before anything is woven, the cloth must leave its place at the off opacity.
    stage.dropTool(cloth, place);
    EXPECT_EQ(place->getOpacity(), BasketView::kOffOpacity);

    for (int part = 1; part <= BasketView::kPartCount; ++part) {
        stage.weaveCurrentPart();
    }
    EXPECT_EQ(stage.view()->getBasketPart(), BasketView::kAllWoven);
    EXPECT_FALSE(next->isVisible());
    // The wood strip is done with.
    stage.pickUp(stage.shelfTool(BasketToolView::kMuTouName));
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildByName(NuboEffectLayer::kDropViewName),
              nullptr);
    // pickUp leaves the finger down, and this ends that touch before the next drag.
    stage.release({0, 0});

    stage.dropTool(cloth, place);
    EXPECT_EQ(place->getOpacity(), BasketView::kOnOpacity);
    EXPECT_TRUE(next->isVisible());
    // Lets the cloth's own movement end, so that the position read next is its resting place and
    // any later change comes from the second drop.
    stage.advance(2);
    Vec2 settled = place->getPosition();
    stage.dropTool(cloth, place);
    EXPECT_EQ(place->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(place->getPosition(), settled);
}

TEST(BasketWeaving, TheFirstStripHintStartsOnTheShelfWithTheBannerUp) {
    BasketStage stage(120);
    Node* hand = NuboEffectLayer::getInstance()->getChildByName(NuboHeadManager::kMoveHeadName);
    ASSERT_NE(hand, nullptr);
    Vec2 strip = BasketStage::worldOf(stage.shelfTool(BasketToolView::kMuTouName));
    EXPECT_GT(strip.y, 120);
    // One frame has passed: the hand has barely set off towards the basket.
    Vec2 at = NuboEffectLayer::getInstance()->convertToWorldSpace(hand->getPosition());
    EXPECT_NEAR(at.x, strip.x, 15);
    EXPECT_NEAR(at.y, strip.y, 15);
}

}  // namespace
}  // namespace nubo::test
