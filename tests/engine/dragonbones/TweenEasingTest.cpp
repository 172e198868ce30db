#include <gtest/gtest.h>

#include "engine/dragonbones/TweenEasing.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

struct EasingCase {
    const char* label;
    TweenEasing easing;
    float progress;
    float expected;
};

class DragonBonesEasing : public ::testing::TestWithParam<EasingCase> {};

// Hand values: ease-in blends towards p², ease-out towards 1-(1-p)², in-out towards
// (1-cos πp)/2, by the fraction of the number; a curve through evenly spaced control points on
// the diagonal is linear, and an S curve symmetric about its middle passes through (0.5, 0.5).
TEST_P(DragonBonesEasing, MapsProgress) {
    const EasingCase& c = GetParam();
    EXPECT_NEAR(c.easing.apply(c.progress), c.expected, 1e-4f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesEasing,
    ::testing::Values(
        EasingCase{"linear", TweenEasing::fromNumber(0), 0.3f, 0.3f},
        EasingCase{"fullEaseIn", TweenEasing::fromNumber(-1), 0.5f, 0.25f},
        EasingCase{"fullEaseOut", TweenEasing::fromNumber(1), 0.5f, 0.75f},
        EasingCase{"halfEaseOut", TweenEasing::fromNumber(0.5f), 0.5f, 0.625f},
        EasingCase{"fullInOut", TweenEasing::fromNumber(2), 0.25f, 0.146447f},
        EasingCase{"beyondRangeClamps", TweenEasing::fromNumber(10), 0.25f, 0.146447f},
        EasingCase{"progressClamps", TweenEasing::fromNumber(0), 1.5f, 1.0f},
        EasingCase{"diagonalCurve",
                   TweenEasing::fromCurve({{1.0f / 3, 1.0f / 3}, {2.0f / 3, 2.0f / 3}}), 0.7f,
                   0.7f},
        EasingCase{"sCurveMiddle", TweenEasing::fromCurve({{0.5f, 0}, {0.5f, 1}}), 0.5f, 0.5f},
        EasingCase{"sCurveStartsSlow", TweenEasing::fromCurve({{0.5f, 0}, {0.5f, 1}}), 0.1f,
                   0.014622f}),
    test::namedBy(&EasingCase::label));

TEST(DragonBonesEasing, HoldDoesNotTween) {
    EXPECT_FALSE(TweenEasing::hold().tweens());
    EXPECT_TRUE(TweenEasing::fromNumber(0).tweens());
}

}  // namespace
}  // namespace nubo
