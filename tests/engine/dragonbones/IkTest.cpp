#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "engine/dragonbones/Armature.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"

namespace nubo {
namespace {

constexpr float kTolerance = 1e-3f;

Vec2 origin(const Armature& armature, const char* bone) {
    const AffineTransform& t = armature.boneWorldTransform(armature.boneIndex(bone));
    return {t.tx, t.ty};
}

// The far end of a bone: its origin plus its length along its x axis.
Vec2 tip(const Armature& armature, const char* bone) {
    int index = armature.boneIndex(bone);
    const AffineTransform& t = armature.boneWorldTransform(index);
    return t.apply({armature.data().bones[index].length, 0});
}

// An arm of two bones ten long along x from the origin and a target bone under the root. The
// IK list is spliced in, and any further animations; "reach" moves the target from
// (14.1421, 0) down by 10 over 30 frames.
std::shared_ptr<const SkeletonData> arm(const std::string& ik, const std::string& targetAt,
                                        const std::string& moreAnimations = "") {
    return SkeletonData::loadText(R"({"name": "arm", "version": "5.5", "frameRate": 30,
        "armature": [{"name": "arm",
            "bone": [{"name": "root"},
                     {"name": "upper", "parent": "root", "length": 10},
                     {"name": "lower", "parent": "upper", "length": 10, "transform": {"x": 10}},
                     {"name": "target", "parent": "root", "transform": )" +
                                      targetAt + R"(}],
            "ik": [)" + ik + R"(],
            "animation": [{"name": "reach", "duration": 30, "bone": [{"name": "target",
                "translateFrame": [{"duration": 30, "tweenEasing": 0}, {"duration": 0, "y": 10}]}]})" +
                                      moreAnimations + R"(]
        }]})",
                                  "arm");
}

constexpr const char* kOnTheLine = R"({"x": 14.1421356})";

struct BendCase {
    const char* label;
    const char* bendPositive;
    float elbowY;  // engine space, y up
};

class DragonBonesIkBend : public ::testing::TestWithParam<BendCase> {};

// The target is 10 * sqrt 2 from the shoulder, so the triangle of the two bones and the line to
// the target has 45 degrees at the shoulder: the elbow sits at (7.0711, +-7.0711). Bending
// clockwise on screen (bendPositive, the default) lifts the elbow above the line, y up.
TEST_P(DragonBonesIkBend, TwoBonesReachTheTargetBendingTheWayAsked) {
    const BendCase& c = GetParam();
    auto skeleton = arm(std::string(R"({"name": "ik", "bone": "lower", "target": "target",
        "chain": 1)") + c.bendPositive +
                            "}",
                        kOnTheLine);
    ASSERT_NE(skeleton, nullptr);
    auto armature = Armature::build(skeleton, nullptr);
    Vec2 elbow = origin(*armature, "lower");
    EXPECT_NEAR(elbow.x, 7.0711f, kTolerance);
    EXPECT_NEAR(elbow.y, c.elbowY, kTolerance);
    Vec2 hand = tip(*armature, "lower");
    EXPECT_NEAR(hand.x, 14.1421f, kTolerance);
    EXPECT_NEAR(hand.y, 0, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesIkBend,
    ::testing::Values(BendCase{"byDefault", "", 7.0711f},
                      BendCase{"positive", R"(, "bendPositive": true)", 7.0711f},
                      BendCase{"negative", R"(, "bendPositive": false)", -7.0711f}),
    [](const auto& info) { return std::string(info.param.label); });

// One bone, the target straight above the shoulder (file y -10): weight 1 points the bone at
// it, 0.5 goes half way (45 degrees), 0 leaves it along x.
TEST(DragonBonesIk, WeightTurnsPartWay) {
    for (float weight : {1.0f, 0.5f, 0.0f}) {
        auto skeleton = arm(
            R"({"bone": "upper", "target": "target", "weight": )" + std::to_string(weight) + "}",
            R"({"y": -10})");
        auto armature = Armature::build(skeleton, nullptr);
        float angle = weight * 90 * std::numbers::pi_v<float> / 180;
        Vec2 elbow = origin(*armature, "lower");
        EXPECT_NEAR(elbow.x, 10 * std::cos(angle), kTolerance) << weight;
        EXPECT_NEAR(elbow.y, 10 * std::sin(angle), kTolerance) << weight;
    }
}

// Constraints apply in file order, so of two on one bone the later one has the last word.
TEST(DragonBonesIk, LaterConstraintWins) {
    auto skeleton = arm(R"({"bone": "upper", "target": "lower"},
                           {"bone": "upper", "target": "target"})",
                        R"({"y": 10})");
    auto armature = Armature::build(skeleton, nullptr);
    Vec2 elbow = origin(*armature, "lower");
    EXPECT_NEAR(elbow.x, 0, kTolerance);
    EXPECT_NEAR(elbow.y, -10, kTolerance);
}

// IK runs after the bone timelines: as the animation lowers the target (file y +10 by frame
// 30), the hand follows it, at (14.1421, -5) half way.
TEST(DragonBonesIk, FollowsAnAnimatedTarget) {
    auto skeleton = arm(R"({"bone": "lower", "target": "target", "chain": 1})", kOnTheLine);
    auto armature = Armature::build(skeleton, nullptr);
    ASSERT_TRUE(armature->play("reach", 1));
    armature->advanceTime(0.5f);
    Vec2 hand = tip(*armature, "lower");
    EXPECT_NEAR(hand.x, 14.1421f, kTolerance);
    EXPECT_NEAR(hand.y, -5, kTolerance);
}

// "strengthen" keys the constraint's weight from 0 to 1 over its 30 frames (one second); the
// target stands straight above the shoulder, so the bone has turned by weight * 90 degrees.
TEST(DragonBonesIk, AnimationKeysTheWeight) {
    auto skeleton = arm(R"({"name": "lift", "bone": "upper", "target": "target"})", R"({"y": -10})",
                        R"(, {"name": "strengthen", "duration": 30, "ik": [
                            {"name": "lift", "frame": [{"duration": 30, "tweenEasing": 0,
                            "weight": 0}, {"duration": 0, "weight": 1}]}]})");
    for (float seconds : {0.0f, 0.5f, 1.0f}) {
        auto armature = Armature::build(skeleton, nullptr);
        ASSERT_TRUE(armature->play("strengthen", 1));
        armature->advanceTime(seconds);
        float angle = seconds * 90 * std::numbers::pi_v<float> / 180;
        Vec2 elbow = origin(*armature, "lower");
        EXPECT_NEAR(elbow.x, 10 * std::cos(angle), kTolerance) << seconds;
        EXPECT_NEAR(elbow.y, 10 * std::sin(angle), kTolerance) << seconds;
    }
}

// "flip" keys the bend the other way: the elbow drops below the line while it plays, and comes
// back up once an animation without the key has faded in.
TEST(DragonBonesIk, AnimationKeysTheBend) {
    auto skeleton =
        arm(R"({"name": "reach", "bone": "lower", "target": "target", "chain": 1})", kOnTheLine,
            R"(, {"name": "flip", "duration": 10, "playTimes": 0, "ik": [{"name": "reach",
                "frame": [{"duration": 10, "bendPositive": false}]}]},
                 {"name": "still", "duration": 10, "playTimes": 0})");
    auto armature = Armature::build(skeleton, nullptr);
    ASSERT_TRUE(armature->play("flip"));
    armature->advanceTime(0.1f);
    EXPECT_NEAR(origin(*armature, "lower").y, -7.0711f, kTolerance);
    ASSERT_TRUE(armature->play("still", 0, 0.2f));
    armature->advanceTime(0.3f);
    EXPECT_NEAR(origin(*armature, "lower").y, 7.0711f, kTolerance);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same exported mecha once as it is and once without its IK list.
std::pair<std::unique_ptr<Armature>, std::unique_ptr<Armature>> mechaWithAndWithoutIk() {
    std::string text = readText(dragonBonesFixture("mecha_1406_5_5/mecha_1406_ske.json"));
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    doc["armature"][0].RemoveMember("ik");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return {
        Armature::build(SkeletonData::loadText(text, "mecha"), nullptr),
        Armature::build(SkeletonData::loadText(buffer.GetString(), "mecha without ik"), nullptr)};
}

// The exporter saved the setup pose close to its constraints (the thighs point within 4 degrees
// of their targets), so solving them moves the knees by a few units at most; a knee bent the
// wrong way would land some 30 units off. The feet are targets and stay put.
TEST(DragonBonesIk, MechaSetupPoseAlreadyMeetsItsConstraints) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto [solved, exported] = mechaWithAndWithoutIk();
    ASSERT_NE(solved, nullptr);
    ASSERT_NE(exported, nullptr);
    for (const char* bone : {"calf_l", "calf_r", "foot_l", "foot_r"}) {
        Vec2 a = origin(*solved, bone);
        Vec2 b = origin(*exported, bone);
        EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 5.0f) << bone;
    }
}

// The issue artists see first: walking, each shin ends on its foot, frame after frame.
TEST(DragonBonesIk, MechaWalkKeepsItsFeetOnItsShins) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto mecha = mechaWithAndWithoutIk().first;
    ASSERT_TRUE(mecha->play("walk", 0));
    for (int frame = 0; frame < 90; ++frame) {
        mecha->advanceTime(1.0f / 60);
        for (auto [calf, foot] : {std::pair{"calf_l", "foot_l"}, std::pair{"calf_r", "foot_r"}}) {
            Vec2 end = tip(*mecha, calf);
            Vec2 ankle = origin(*mecha, foot);
            ASSERT_LT(std::hypot(end.x - ankle.x, end.y - ankle.y), 0.5f)
                << calf << " at frame " << frame;
        }
    }
}

}  // namespace
}  // namespace nubo
