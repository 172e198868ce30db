#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/dragonbones/Armature.h"
#include "support/CaseNames.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"

namespace nubo {
namespace {

constexpr float kTolerance = 1e-3f;

std::unique_ptr<Armature> buildFixture(const char* skeletonFile, const char* atlasFile) {
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture(skeletonFile));
    auto atlas = TextureAtlasData::loadFile(dragonBonesFixture(atlasFile));
    return skeleton && atlas ? Armature::build(skeleton, atlas) : nullptr;
}

std::unique_ptr<Armature> dragon() {
    return buildFixture("dragon_5_5/Dragon_ske.json", "dragon_5_5/Dragon_tex.json");
}

Vec2 position(const AffineTransform& t) {
    return {t.tx, t.ty};
}

// The Dragon's legR hangs from body, which hangs from root at the origin. From the file
// (y down): body at (26.0941, 50.5419) turned by -94.9653 degrees, legR at (-95.6182, 46.9) in
// body. Rotating legR's offset by body's angle and adding body's position gives
// (81.0941, 141.7420) in file space, so (81.0941, -141.7420) y-up.
TEST(DragonBonesArmature, SetupPoseWorldPositionsFollowTheHierarchy) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto arm = dragon();
    ASSERT_NE(arm, nullptr);
    int body = arm->boneIndex("body");
    int legR = arm->boneIndex("legR");
    ASSERT_GE(body, 0);
    ASSERT_GE(legR, 0);
    EXPECT_NEAR(arm->boneWorldTransform(body).tx, 26.0941f, kTolerance);
    EXPECT_NEAR(arm->boneWorldTransform(body).ty, -50.5419f, kTolerance);
    EXPECT_NEAR(arm->boneWorldTransform(legR).tx, 81.0941f, kTolerance);
    EXPECT_NEAR(arm->boneWorldTransform(legR).ty, -141.7420f, kTolerance);
    // Local transforms stay relative to the parent.
    EXPECT_NEAR(arm->boneLocalTransform(legR).tx, -95.6182f, kTolerance);
    EXPECT_NEAR(arm->boneLocalTransform(legR).ty, -46.9f, kTolerance);
}

// The body image is 235 x 347 packed pixels of a 236 x 348 frame whose centre sits on the
// display's origin, (-0.96, 0.62) in body's space (y down). That centre is image pixel
// (118, 347 - 174) measured y-up, and it lands where body's transform puts the display origin:
// (26.7949, -51.4446) y-up.
TEST(DragonBonesArmature, DrawListPlacesTheImagePivotOnTheDisplayOrigin) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto arm = dragon();
    ASSERT_NE(arm, nullptr);
    const DrawItem* bodyImage = nullptr;
    for (const DrawItem& item : arm->drawList()) {
        if (item.region->name == "parts/body") {
            bodyImage = &item;
        }
    }
    ASSERT_NE(bodyImage, nullptr);
    Vec2 pivot = bodyImage->transform.apply({118, 173});
    EXPECT_NEAR(pivot.x, 26.7949f, kTolerance);
    EXPECT_NEAR(pivot.y, -51.4446f, kTolerance);
    EXPECT_EQ(bodyImage->color.applyToWhite(), Color4B(255, 255, 255, 255));
    // Draw order is the slot order of the file.
    for (std::size_t i = 1; i < arm->drawList().size(); ++i) {
        EXPECT_LT(arm->drawList()[i - 1].slot, arm->drawList()[i].slot);
    }
}

struct TailSample {
    float frame;
    float offsetX;  // file units, added to the setup x of -117.1092
    float degrees;  // file rotation (clockwise), added to the setup 79.7425
};

class DragonBonesTailSamples : public ::testing::TestWithParam<TailSample> {};

// "stand" (24 fps) moves the tail linearly: x 0 -> -4 and rotation 0 -> 4.95 over frames 0..8,
// then back to 0 over frames 8..30.
TEST_P(DragonBonesTailSamples, MatchTheKeyframes) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    const TailSample& s = GetParam();
    auto arm = dragon();
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->play("stand"));
    arm->advanceTime(s.frame / 24);
    const AffineTransform& tail = arm->boneLocalTransform(arm->boneIndex("tail"));
    float radians = -(79.7425f + s.degrees) * std::numbers::pi_v<float> / 180;
    EXPECT_NEAR(tail.tx, -117.1092f + s.offsetX, kTolerance);
    EXPECT_NEAR(tail.ty, -70.127f, kTolerance);
    EXPECT_NEAR(tail.a, std::cos(radians), kTolerance);
    EXPECT_NEAR(tail.b, std::sin(radians), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Stand, DragonBonesTailSamples,
                         ::testing::Values(TailSample{0, 0, 0}, TailSample{4, -2, 2.475f},
                                           TailSample{8, -4, 4.95f}, TailSample{19, -2, 2.475f},
                                           TailSample{29.5f, -4.0f / 44, 4.95f / 44}),
                         [](const auto& info) {
                             return "Frame" + test::numberName(info.param.frame);
                         });

struct BodySample {
    float seconds;
    float offsetY;  // file units, added to the setup y of -32.5
};

class DragonBonesLegacySamples : public ::testing::TestWithParam<BodySample> {};

// The 4.5 DragonBoy's "stand" is 2 frames stretched 20 times at 30 fps (1.333 s a loop). body
// eases in and out (tweenEasing 2) from 0 to y -2.5 and, as 4.5 timelines do, back to its first
// key: offset = -2.5 * (1 - cos(pi p)) / 2 in the first half and the mirror in the second.
TEST_P(DragonBonesLegacySamples, StretchEaseAndLoopBack) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    const BodySample& s = GetParam();
    auto arm =
        buildFixture("dragonboy_4_5/DragonBoy.json", "dragonboy_4_5/DragonBoy_texture_1.json");
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->play("stand"));
    arm->advanceTime(s.seconds);
    const AffineTransform& body = arm->boneLocalTransform(arm->boneIndex("body"));
    EXPECT_NEAR(body.ty, -(-32.5f + s.offsetY), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Stand, DragonBonesLegacySamples,
                         ::testing::Values(BodySample{0, 0}, BodySample{1.0f / 6, -0.366117f},
                                           BodySample{1.0f / 3, -1.25f},
                                           BodySample{2.0f / 3, -2.5f}, BodySample{1, -1.25f},
                                           BodySample{4.0f / 3 + 1.0f / 6, -0.366117f}),
                         [](const auto& info) {
                             return "After" + test::millis(info.param.seconds);
                         });

struct PlayCountCase {
    const char* animation;
    int playTimes;
    float loopSeconds;
    int loopsBeforeEnd;  // 0: never ends
};

class DragonBonesPlayCounts : public ::testing::TestWithParam<PlayCountCase> {};

// -1 takes the data's count, 0 loops for ever, n stops after n loops and holds the end.
TEST_P(DragonBonesPlayCounts, CompleteAfterTheRightNumberOfLoops) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    const PlayCountCase& c = GetParam();
    auto arm =
        buildFixture("mecha_1406_5_5/mecha_1406_ske.json", "mecha_1406_5_5/mecha_1406_tex.json");
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->play(c.animation, c.playTimes));
    EXPECT_EQ(arm->currentAnimationName(), c.animation);
    int loops = c.loopsBeforeEnd > 0 ? c.loopsBeforeEnd : 10;
    arm->advanceTime(c.loopSeconds * loops - 0.05f);
    EXPECT_TRUE(arm->isPlaying());
    EXPECT_FALSE(arm->isCompleted());
    arm->advanceTime(0.1f);
    EXPECT_EQ(arm->isCompleted(), c.loopsBeforeEnd > 0);
    EXPECT_EQ(arm->isPlaying(), c.loopsBeforeEnd == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mecha, DragonBonesPlayCounts,
    ::testing::Values(PlayCountCase{"attack_01", -1, 30.0f / 24, 1},  // data: once
                      PlayCountCase{"idle", -1, 60.0f / 24, 0},       // data: for ever
                      PlayCountCase{"attack_01", 0, 30.0f / 24, 0},
                      PlayCountCase{"attack_01", 3, 30.0f / 24, 3},
                      PlayCountCase{"idle", 2, 60.0f / 24, 2}),
    [](const auto& info) {
        return test::caseName(info.param.animation) + "_" +
               test::playTimesName(info.param.playTimes);
    });

// A finished animation holds its last pose and further time changes nothing.
TEST(DragonBonesArmature, CompletedAnimationHoldsItsEndPose) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto arm = dragon();
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->play("stand", 1));
    arm->advanceTime(2);
    ASSERT_TRUE(arm->isCompleted());
    int tail = arm->boneIndex("tail");
    Vec2 end = position(arm->boneLocalTransform(tail));
    EXPECT_NEAR(end.x, -117.1092f, kTolerance);
    arm->advanceTime(0.3f);
    EXPECT_EQ(position(arm->boneLocalTransform(tail)), end);
}

TEST(DragonBonesArmature, UnknownAnimationIsRefusedAndKeepsThePose) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto arm = dragon();
    ASSERT_NE(arm, nullptr);
    EXPECT_FALSE(arm->play("dance"));
    EXPECT_FALSE(arm->isPlaying());
    EXPECT_EQ(arm->currentAnimationName(), "");
}

// progress_bar fades its thumb in over frames 0..5 with colorFrame values {aM: 0} -> {}.
TEST(DragonBonesArmature, ColourTimelineFadesTheSlot) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto arm = buildFixture("progress_bar_5_5/progress_bar_ske.json",
                            "progress_bar_5_5/progress_bar_tex.json");
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->play("idle"));
    auto thumbAlpha = [&]() -> int {
        for (const DrawItem& item : arm->drawList()) {
            if (item.region->name == "_texture/thrmb") {
                return item.color.applyToWhite().a;
            }
        }
        return -1;  // not drawn
    };
    EXPECT_EQ(thumbAlpha(), -1);  // fully transparent slots are left out
    arm->advanceTime(2.5f / 24);
    EXPECT_NEAR(thumbAlpha(), 128, 1);
    arm->advanceTime(2.5f / 24);
    EXPECT_EQ(thumbAlpha(), 255);
}

// The bow's spare arrow starts hidden (displayIndex -1) and is not drawn.
TEST(DragonBonesArmature, HiddenSlotsAreNotDrawn) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture("knight_4_5/Knight.json"));
    auto atlas = TextureAtlasData::loadFile(dragonBonesFixture("knight_4_5/Knight_texture_1.json"));
    ASSERT_NE(skeleton, nullptr);
    auto arm = Armature::build(skeleton, atlas, "knightFolder/bow_1");
    ASSERT_NE(arm, nullptr);
    const auto& slots = arm->data().slots;
    auto spare = std::find_if(slots.begin(), slots.end(),
                              [](const SlotData& s) { return s.name == "arrowBackup"; });
    ASSERT_NE(spare, slots.end());
    EXPECT_EQ(spare->displayIndex, -1);
    EXPECT_FALSE(spare->displays.empty());
    int spareIndex = static_cast<int>(spare - slots.begin());
    EXPECT_FALSE(arm->drawList().empty());
    for (const DrawItem& item : arm->drawList()) {
        EXPECT_NE(item.slot, spareIndex);
    }
}

// Mirrored bones that do not inherit scale, as the 4.5 DragonBoy has them everywhere. Worked in
// the file's y-down space: body at (10, 0) turned 90 degrees with scX -1 has axes x = (0, -1),
// y = (-1, 0), so hand's offset (20, 0) puts hand at (10, -20). Hand takes body's rotation but
// not its mirroring, so it is turned 90 + 30 degrees and mirrored once, by its own scX: its x
// axis is -(cos 120, sin 120) = (0.5, -0.866) and finger, 10 along it, sits at (15, -28.660).
// Turned y-up: hand's x axis is (0.5, 0.866), finger is at (15, 28.660). Composing the mirrors
// as matrices would instead turn hand by 90 - 30 degrees and put finger at (15, 11.340).
TEST(DragonBonesArmature, MirroredBoneWithoutInheritedScaleTurnsItsChildTheRightWay) {
    auto skeleton = SkeletonData::loadText(R"({
        "name": "mirror", "version": "4.5",
        "armature": [{"name": "mirror", "bone": [
            {"name": "finger", "parent": "hand", "inheritScale": false,
             "transform": {"x": 10, "scX": -1}},
            {"name": "hand", "parent": "body", "inheritScale": false,
             "transform": {"x": 20, "skX": 30, "skY": 30, "scX": -1}},
            {"name": "body", "inheritScale": false,
             "transform": {"x": 10, "skX": 90, "skY": 90, "scX": -1}}]}]})",
                                           "mirror");
    ASSERT_NE(skeleton, nullptr);
    auto arm = Armature::build(skeleton, nullptr);
    ASSERT_NE(arm, nullptr);
    const AffineTransform& hand = arm->boneWorldTransform(arm->boneIndex("hand"));
    EXPECT_NEAR(hand.tx, 10, kTolerance);
    EXPECT_NEAR(hand.ty, 20, kTolerance);
    EXPECT_NEAR(hand.a, 0.5f, kTolerance);
    EXPECT_NEAR(hand.b, std::sqrt(3.0f) / 2, kTolerance);
    const AffineTransform& finger = arm->boneWorldTransform(arm->boneIndex("finger"));
    EXPECT_NEAR(finger.tx, 15, kTolerance);
    EXPECT_NEAR(finger.ty, 28.660f, kTolerance);
}

// A slot showing another armature draws that armature's images through the slot's bone and the
// display's transform: outer's bone at (5, 0), the display 3 further right, inner's bone 2 below
// (y-down), so the centre of inner's 4 x 2 image lands at (8, -2) y-up. An armature that shows
// itself stops at the nesting limit with one log line.
TEST(DragonBonesArmature, NestedArmatureDrawsThroughItsSlot) {
    auto skeleton = SkeletonData::loadText(R"({
        "name": "nest", "version": "4.5",
        "armature": [
            {"name": "outer", "bone": [{"name": "b", "transform": {"x": 5}}],
             "slot": [{"name": "s", "parent": "b"}],
             "skin": [{"slot": [{"name": "s", "display": [
                 {"name": "inner", "type": "armature", "transform": {"x": 3}}]}]}]},
            {"name": "inner", "bone": [{"name": "c", "transform": {"y": 2}}],
             "slot": [{"name": "t", "parent": "c"}],
             "skin": [{"slot": [{"name": "t", "display": [{"name": "face"}]}]}]},
            {"name": "loop", "bone": [{"name": "b"}],
             "slot": [{"name": "s", "parent": "b"}],
             "skin": [{"slot": [{"name": "s", "display": [
                 {"name": "loop", "type": "armature"}]}]}]}]})",
                                           "nest");
    auto atlas = TextureAtlasData::loadText(
        R"({"SubTexture": [{"name": "face", "width": 4, "height": 2}]})", "", "nest");
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(atlas, nullptr);
    auto outer = Armature::build(skeleton, atlas, "outer");
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->drawList().size(), 1u);
    Vec2 centre = outer->drawList()[0].transform.apply({2, 1});
    EXPECT_NEAR(centre.x, 8, kTolerance);
    EXPECT_NEAR(centre.y, -2, kTolerance);

    Log::clearHistory();
    auto loop = Armature::build(skeleton, atlas, "loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->drawList().empty());
    ASSERT_EQ(Log::history().size(), 1u);
    EXPECT_NE(Log::history()[0].find("nests armatures more than"), std::string::npos);
}

}  // namespace
}  // namespace nubo
