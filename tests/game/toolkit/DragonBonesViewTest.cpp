/*
 * Checks how a DragonBones view is scaled, placed and played, and what is left of it when its
 * files are missing. The parameterised tests write a probe skeleton into a temporary directory,
 * build a view from it and compare the result with a table row. Each test sets up a stage before
 * it builds its view.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/MissingLookups.h"
#include "game/toolkit/NuboDragonBonesManager.h"
#include "support/CaseNames.h"
#include "support/Stage.h"
#include "tests/engine/dragonbones/ProbeSkeleton.h"

namespace nubo {
namespace {

constexpr float kTolerance = 1e-3f;
// The 720 x 1280 window against the 680 x 1024 design area.
constexpr float kFitX = 720.0f / 680.0f;
// The factors are about 1.059 across and 1.25 down, so on this window the small scale is kFitX and
// the big one is kFitY. A window of another shape could swap them.
constexpr float kFitY = 1280.0f / 1024.0f;

struct PlacementCase {
    const char* name;
    ALIGNTYPE align;
    SCALETYPE scale;
    float scaleX;
    float scaleY;
    Vec2 position;
};

class DragonBonesPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The armature's origin stands for the centre of the design area, so the aligned positions are
// the window centre, or half the scaled design height below the top or above the bottom.
TEST_P(DragonBonesPlacement, ScalesAndPlacesTheView) {
    const PlacementCase& c = GetParam();
    test::Stage stage;
    TestTempDir dir;
    test::ProbeSkeleton probe = test::writeProbeSkeleton(dir);
    RefPtr<DragonBonesView> view = NuboDragonBonesManager::getActionNodeFromDragonBones(
        probe.skeletonFile, probe.atlasFile, c.align, c.scale, -1);
    // Fatal on null, because the checks below read through the view.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_NEAR(view->getScaleX(), c.scaleX, kTolerance);
    EXPECT_NEAR(view->getScaleY(), c.scaleY, kTolerance);
    EXPECT_NEAR(view->getPositionX(), c.position.x, kTolerance);
    EXPECT_NEAR(view->getPositionY(), c.position.y, kTolerance);
}

// With kFitX, half the design height is 512 * 1.0588, about 542, so the top row lands at y 738 and
// the bottom row at y 542. With kFitY it is 640, exactly half the window, so top and bottom both
// meet the centre. The left-top and right-centre rows expect the origin, and so does the last row,
// whose cast values also leave the scale at 1.
INSTANTIATE_TEST_SUITE_P(
    Window720x1280, DragonBonesPlacement,
    ::testing::Values(
        PlacementCase{"AsAuthored", ALIGN_NONE, SCALE_NONE, 1, 1, {0, 0}},
        PlacementCase{"CentreSmall", ALIGN_CENTER, SCALE_SMALL, kFitX, kFitX, {360, 640}},
        PlacementCase{"CentreFull", ALIGN_CENTER, SCALE_FULL, kFitX, kFitY, {360, 640}},
        PlacementCase{"CentreTopSmall",
                      ALIGN_CENTER_TOP,
                      SCALE_SMALL,
                      kFitX,
                      kFitX,
                      {360, 1280 - 512 * kFitX}},
        PlacementCase{"CentreTopFullY", ALIGN_CENTER_TOP, SCALE_FULL_Y, kFitY, kFitY, {360, 640}},
        PlacementCase{"CentreBottomFullX",
                      ALIGN_CENTER_BOTTOM,
                      SCALE_FULL_X,
                      kFitX,
                      kFitX,
                      {360, 512 * kFitX}},
        PlacementCase{"CentreBottomBig", ALIGN_CENTER_BOTTOM, SCALE_BIG, kFitY, kFitY, {360, 640}},
        PlacementCase{"LeftTopBig", ALIGN_LEFT_TOP, SCALE_BIG, kFitY, kFitY, {0, 0}},
        PlacementCase{"RightCentreUnscaled", ALIGN_RIGHT_CENTER, SCALE_NONE, 1, 1, {0, 0}},
        PlacementCase{
            "UnknownRules", static_cast<ALIGNTYPE>(42), static_cast<SCALETYPE>(0), 1, 1, {0, 0}}),
    test::namedBy(&PlacementCase::name));

// Pairs a play count with whether the one-second animation still runs after two seconds. 0 loops
// without end, and -1 falls back to the count in the data, which is one. With 3, a whole second is
// still left to play.
struct PlayTimesCase {
    int playTimes;
    bool playingAfterTwoSeconds;
};

class DragonBonesViewPlayTimes : public ::testing::TestWithParam<PlayTimesCase> {};

// The view's one child is the first armature at (0, 0) playing its first animation ("slide",
// one second, once by the data) as many times as asked.
TEST_P(DragonBonesViewPlayTimes, PlaysTheFirstAnimation) {
    test::Stage stage;
    TestTempDir dir;
    test::ProbeSkeleton probe = test::writeProbeSkeleton(dir);
    DragonBonesView* view = DragonBonesView::create();
    view->addDragonBonesAnimate(probe.skeletonFile, probe.atlasFile, GetParam().playTimes);
    stage.scene()->addChild(view);
    ArmatureNode* node = view->getArmatureNode();
    ASSERT_NE(node, nullptr);
    // Comparing the whole list checks at once that there is a single child and that it is the
    // armature.
    ASSERT_EQ(view->getChildren(), std::vector<Node*>{node});
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getArmature()->currentAnimationName(), "slide");
    EXPECT_TRUE(node->isPlaying());
    stage.advance(2);
    EXPECT_EQ(node->isPlaying(), GetParam().playingAfterTwoSeconds);
}

INSTANTIATE_TEST_SUITE_P(Counts, DragonBonesViewPlayTimes,
                         ::testing::Values(PlayTimesCase{-1, false}, PlayTimesCase{0, true},
                                           PlayTimesCase{1, false}, PlayTimesCase{3, true}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so -1 cannot be used as it stands.
                             return test::playTimesName(info.param.playTimes);
                         });

TEST(DragonBonesView, MissingFilesLeaveAnEmptyView) {
    test::Stage stage;
    // The record is shared between tests, so it is emptied to leave only the lookups made below.
    MissingLookups::clear();
    RefPtr<DragonBonesView> view = NuboDragonBonesManager::getActionNodeFromDragonBones(
        "dragonbone/absent/absent_ske.json", "dragonbone/absent/absent_tex.json", ALIGN_CENTER,
        SCALE_SMALL, -1);
    // Failed loading still gives a view, just one without an armature, so a null result is an
    // error here.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_EQ(view->getArmatureNode(), nullptr);
    const auto& missing = MissingLookups::all();
    // Only the file name is matched, so the test does not depend on the rest of the recorded line.
    EXPECT_NE(std::find_if(missing.begin(), missing.end(),
                           [](const std::string& line) {
                               return line.find("absent_ske.json") != std::string::npos;
                           }),
              missing.end());
}

}  // namespace
}  // namespace nubo
