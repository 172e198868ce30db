/*
 * Checks the hint hands that the manager puts on the effect layer: one that clicks on a node and
 * one that slides between points. A test builds a GameStage first, asks the singleton for hints,
 * moves the stage clock on and then looks at the hands, mostly by a new lookup because a later
 * hint can remove them. The hint key ties calls together: a hint that repeats the remembered key
 * starts hidden and shows after kIdleDelay. Other tests cover placement, animation, timers, scene
 * switches and ignored input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/toolkit/NuboHeadManager.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

using Heads = NuboHeadManager;

// Searches the layer anew on every call, so the result turns null once the manager has removed the
// hand.
Node* clickHand() {
    return NuboEffectLayer::getInstance()->getChildByName(Heads::kClickHeadName);
}

Node* moveHand() {
    return NuboEffectLayer::getInstance()->getChildByName(Heads::kMoveHeadName);
}

// A 100 x 50 target scaled by (2, 1) with anchor (0.25, 0.5) at (200, 300) in a parent that
// sits at (10, 20).
Node* addTarget(test::GameStage& stage) {
    Node* parent = create<Node>();
    // The offset keeps parent and world coordinates apart: a hand placed with the target's own
    // position would miss by (10, 20).
    parent->setPosition(10, 20);
    stage.scene()->addChild(parent);
    Node* target = create<Node>();
    target->setContentSize({100, 50});
    target->setScale(2, 1);
    target->setAnchorPoint({0.25f, 0.5f});
    target->setPosition(200, 300);
    parent->addChild(target);
    return target;
}

struct KeyCase {
    const char* name;
    // Given to addClickHead in this order with no time passing in between.
    std::vector<std::string> keys;
    // Whether the last hint shows at once.
    bool shownAtOnce;
};

class HintKeys : public ::testing::TestWithParam<KeyCase> {};

// The visibility is read three times: right after the last hint, just short of the delay and when
// the delay is complete. A hint that shows at once has to stay visible throughout.
TEST_P(HintKeys, RepeatedKeyIsHeldBackForTheIdleDelay) {
    test::GameStage stage;
    Node* target = addTarget(stage);
    for (const std::string& key : GetParam().keys) {
        Heads::getInstance().addClickHead(target, HEAD_CENTRE, key);
    }
    ASSERT_NE(clickHand(), nullptr);
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildrenCount(), 1u) << "one click hand at most";
    EXPECT_EQ(clickHand()->isVisible(), GetParam().shownAtOnce);
    // Stopping 0.1 s early catches a hand that returns too soon; the second advance then completes
    // the delay exactly.
    stage.advance(Heads::kIdleDelay - 0.1f);
    EXPECT_EQ(clickHand()->isVisible(), GetParam().shownAtOnce);
    stage.advance(0.1f);
    EXPECT_TRUE(clickHand()->isVisible());
}

// The manager compares a key with the last non-empty one. In A, B, A the B replaces the first A,
// so the final A counts as new. In A, empty, A the empty key replaces nothing, so the final A is a
// repeat. Two empty keys do not count as a repeat.
INSTANTIATE_TEST_SUITE_P(
    HeadManager, HintKeys,
    ::testing::Values(KeyCase{"EmptyKeys", {"", ""}, true}, KeyCase{"SameKey", {"A", "A"}, false},
                      KeyCase{"OnlyTheLastKeyCounts", {"A", "B", "A"}, true},
                      KeyCase{"EmptyKeyForgetsNothing", {"A", "", "A"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadManager, HeldBackHandNeverShowsWhenAnotherHintComesFirst) {
    test::GameStage stage;
    Node* target = addTarget(stage);
    Heads& heads = Heads::getInstance();
    heads.addClickHead(target, HEAD_CENTRE, "A");
    // Both kinds of hand share one remembered key, so the click hint's "A" holds this moving hand
    // back.
    heads.addMoveHead({0, 0}, {100, 100}, "A");
    EXPECT_EQ(clickHand(), nullptr) << "a moving hand between two points removes the click hand";
    ASSERT_NE(moveHand(), nullptr);
    EXPECT_FALSE(moveHand()->isVisible());
    stage.advance(2);
    heads.addClickHead(target, HEAD_CENTRE, "B");
    EXPECT_EQ(moveHand(), nullptr);
    // Outlasts any idle timer left from the held-back hand, which must not hide or replace the new
    // click hand.
    stage.advance(Heads::kIdleDelay + 1);
    EXPECT_TRUE(clickHand()->isVisible());
}

// The return has two stages: when the delay ends the hand gets kHeldBackOpacity but stays
// invisible, and the start of the next slide makes it visible with full opacity. It therefore does
// not pop up in the middle of its way.
TEST(HeadManager, HeldBackMovingHandReturnsAtTheStartOfASlide) {
    test::GameStage stage;
    Heads& heads = Heads::getInstance();
    const Vec2 from{50, 60}, to{150, 60};
    heads.addMoveHead(from, to, "tool");
    heads.addMoveHead(from, to, "tool");
    Node* hand = moveHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->isVisible());
    stage.advance(Heads::kIdleDelay + 0.1f);
    EXPECT_EQ(hand->getOpacity(), Heads::kHeldBackOpacity);
    EXPECT_FALSE(hand->isVisible()) << "waits for its next slide";
    stage.advance(1);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 255);
}

TEST(HeadManager, MovingHandSlidesAndStartsOverFromItsStart) {
    test::GameStage stage;
    Node* from = addTarget(stage);
    Heads& heads = Heads::getInstance();
    heads.addMoveHead(from, Vec2{400, 500}, "");
    Node* hand = moveHand();
    ASSERT_NE(hand, nullptr);
    // The start is the target's anchor point in world space: (200, 300) plus the parent's (10,
    // 20).
    EXPECT_EQ(hand->getPosition(), (Vec2{210, 320}));
    EXPECT_EQ(hand->getAnchorPoint(), (Vec2{0, 1}));
    EXPECT_EQ(hand->getLocalZOrder(), Heads::kHeadZOrder);
    EXPECT_FLOAT_EQ(hand->getScale(),
                    NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    stage.advance(Heads::kSlideDuration - 0.05f);
    // The slide runs from x 210 to 400, so x beyond 300 shows the hand well under way shortly
    // before the end.
    EXPECT_GT(hand->getPositionX(), 300);
    // These last 0.05 s complete the slide, and the hand is already back at its start, not resting
    // at x 400.
    stage.advance(0.05f);
    EXPECT_NEAR(hand->getPositionX(), 210, 1e-3f) << "back at the start after each slide";
    EXPECT_NEAR(hand->getPositionY(), 320, 1e-3f);

    // Leaves the hand partway through its second slide, so the position check below can tell a
    // restart from a continued slide.
    stage.advance(0.5f);
    heads.addMoveHead(Vec2{0, 0}, Vec2{400, 500}, "");
    ASSERT_NE(moveHand(), nullptr);
    EXPECT_EQ(moveHand()->getPosition(), (Vec2{0, 0})) << "a new hint restarts the slide";
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildrenCount(), 1u);
}

TEST(HeadManager, PathHandTracesItsPointsOverAndOver) {
    test::GameStage stage;
    Heads& heads = Heads::getInstance();
    heads.addMoveHead(std::vector<Vec2>{{100, 100}});
    stage.advance(2);
    EXPECT_EQ(moveHand()->getPosition(), (Vec2{100, 100})) << "one point: it stays there";

    const Vec2 a{100, 100}, b{300, 100};
    heads.addMoveHead(std::vector<Vec2>{a, b});
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(moveHand()->getPosition(), a);
    // A pass rests 0.3 s on the first point and takes 0.3 s to the second; the next pass
    // starts as it ends, heading back to the first point.
    const int stepFrames = 18;
    std::vector<Vec2> track;
    // Records 144 frames, which is four passes of 36 frames.
    for (int frame = 0; frame < 8 * stepFrames; ++frame) {
        stage.step();
        track.push_back(moveHand()->getPosition());
    }
    for (int pass = 0; pass < 4; ++pass) {
        // The first entry is taken after one step, hence the minus one. Pass 0 is read at indices
        // 17 and 35, pass 1 at 53 and 71, and pass 3 ends at 143, the last entry.
        Vec2 rest = track[(2 * pass + 1) * stepFrames - 1];
        Vec2 end = track[(2 * pass + 2) * stepFrames - 1];
        EXPECT_NEAR(rest.x, a.x, 1e-3f) << "pass " << pass;
        EXPECT_NEAR(end.x, b.x, 1e-3f) << "pass " << pass;
        EXPECT_FLOAT_EQ(end.y, b.y);
    }
}

struct PointCase {
    const char* name;
    // A plain int, so the table can also hold 0, the case named Other; the test casts it to the
    // enum.
    int position;
    Vec2 world;
};

class ClickHandPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ClickHandPoint, PointsAtThePartOfTheNode) {
    test::GameStage stage;
    Heads::getInstance().addClickHead(addTarget(stage),
                                      static_cast<HEADPOSITION>(GetParam().position), "");
    ASSERT_NE(clickHand(), nullptr);
    // The expected point is the chosen part of the scaled target moved into world space. Left
    // bottom is (150 + 10, 275 + 20) = (160, 295). The Other case gives the target's own position,
    // (200 + 10, 300 + 20).
    EXPECT_EQ(clickHand()->getPosition(), GetParam().world);
    EXPECT_EQ(clickHand()->getAnchorPoint(), (Vec2{0.25f, 0.7f}));
    EXPECT_EQ(clickHand()->getLocalZOrder(), Heads::kHeadZOrder);
}

// The target covers x 150..350 and y 275..325 in its parent; the parent adds (10, 20).
INSTANTIATE_TEST_SUITE_P(HeadManager, ClickHandPoint,
                         ::testing::Values(PointCase{"LeftBottom", HEAD_LEFT_BOTTOM, {160, 295}},
                                           PointCase{"RightMiddle", HEAD_RIGHT_MIDDLE, {360, 320}},
                                           PointCase{"Centre", HEAD_CENTRE, {260, 320}},
                                           PointCase{"Other", 0, {210, 320}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeadManager, ClickHandFlipsBetweenItsTwoFrames) {
    test::GameStage stage;
    // Both pictures have to be on disk before the hint is added, because the hand loads its frames
    // by these names.
    for (const char* file : {Heads::kClickHeadFirstFile, Heads::kClickHeadSecondFile}) {
        RefPtr<Image> picture = create<Image>(40, 40);
        ASSERT_TRUE(picture->saveToPNG(stage.folder() + "/" + file));
    }
    Heads::getInstance().addClickHead(addTarget(stage), HEAD_CENTRE, "");
    auto* hand = dynamic_cast<Sprite*>(clickHand());
    ASSERT_NE(hand, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        // Read before the clock moves, so the first entry is the frame shown at once. Four
        // readings cover the flip there and back twice.
        shown.push_back(hand->getFileName());
        stage.advance(Heads::kClickFrameDelay);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{Heads::kClickHeadFirstFile, Heads::kClickHeadSecondFile,
                                        Heads::kClickHeadFirstFile, Heads::kClickHeadSecondFile}));
}

TEST(HeadManager, HidingWithoutAMovingHandStartsNoTimer) {
    test::GameStage stage;
    Node* target = addTarget(stage);
    Heads& heads = Heads::getInstance();
    heads.addClickHead(target, HEAD_CENTRE, "A");
    // The repeated key hides the hand and leaves an idle timer running, which removeToolTime then
    // stops.
    heads.addClickHead(target, HEAD_CENTRE, "A");
    heads.removeToolTime();
    // With no moving hand to hide, this call must not start a new idle timer, or the click hand
    // would show again below.
    heads.removeMoveHead(MOVE_HEAD_HIDE);
    stage.advance(Heads::kIdleDelay + 1);
    EXPECT_FALSE(clickHand()->isVisible()) << "no idle timer brought it back";

    heads.addMoveHead(Vec2{0, 0}, Vec2{10, 10}, "");
    heads.removeMoveHead(MOVE_HEAD_HIDE);
    EXPECT_FALSE(moveHand()->isVisible());
    // A hidden moving hand reappears at the start of a slide, so up to one full slide is allowed
    // on top of the delay.
    stage.advance(Heads::kIdleDelay + Heads::kSlideDuration);
    EXPECT_TRUE(moveHand()->isVisible()) << "idle again: the hidden hand comes back";
    heads.removeMoveHead(MOVE_HEAD_REMOVE);
    EXPECT_EQ(moveHand(), nullptr);
}

TEST(HeadManager, SwitchWithTheCoverRemovesHintsAddedUnderIt) {
    test::GameStage stage;
    Heads& heads = Heads::getInstance();
    NuboScreenManager::getInstance().changeScene(CS_SHOW, true);
    // Added after the switch was requested but before its first loading step, so the removal has
    // to happen in that step and not just at the request.
    heads.addClickHead(addTarget(stage), HEAD_CENTRE, "");
    ASSERT_NE(clickHand(), nullptr);
    stage.advance(NuboScreenManager::kLoadingStepDelay);
    EXPECT_EQ(clickHand(), nullptr);
    heads.addMoveHead(Vec2{0, 0}, Vec2{10, 10}, "");
    stage.advance(0.1f);
    NuboScreenManager::getInstance().changeScene(CS_MAP, true);
    // No time passes after this second request: the moving hand is gone as soon as changeScene
    // returns.
    EXPECT_EQ(moveHand(), nullptr);
}

TEST(HeadManager, MissingNodesAndEmptyPathsAreIgnored) {
    test::GameStage stage;
    Heads& heads = Heads::getInstance();
    heads.addClickHead(nullptr, HEAD_CENTRE, "A");
    heads.addMoveHead(nullptr, Vec2{1, 1}, "");
    // The casts select the overload that takes two nodes.
    heads.addMoveHead(static_cast<Node*>(nullptr), static_cast<Node*>(nullptr), "");
    heads.addMoveHead(std::vector<Vec2>{});
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildrenCount(), 0u);
    // An ignored hint must not leave its key behind, otherwise the next real hint with "A" would
    // be held back as a repeat.
    EXPECT_TRUE(heads.getLastHintKey().empty());
}

}  // namespace
}  // namespace nubo
