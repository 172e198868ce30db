#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/MissingLookups.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "support/CaseNames.h"
#include "support/Stage.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"
#include "tests/engine/dragonbones/ProbeSkeleton.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace nubo {
namespace {

using test::ProbeSkeleton;

int countDifferentPixels(const Image& a, const Image& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            Color4B p = a.pixelAt(x, y);
            Color4B q = b.pixelAt(x, y);
            count += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 8;
        }
    }
    return count;
}

// The probe on a 128 x 64 window with the armature's origin at (32, 32): the image covers
// x 24..40 and rows 28..36 from the top, so each quarter's centre is two pixels inside it.
class ArmatureNodeProbe : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 128;
    static constexpr int kWindowHeight = 64;
    static constexpr Vec2 kOrigin{32, 32};

    ArmatureNode* addProbe(bool rotated = false, const std::string& slotColor = "{}") {
        ProbeSkeleton set = test::writeProbeSkeleton(dir_, rotated, slotColor);
        ArmatureNode* node = ArmatureNode::create(set.skeletonFile, set.atlasFile);
        node->setPosition(kOrigin);
        stage_.scene()->addChild(node);
        return node;
    }
    RefPtr<Image> frame() { return test::renderNode(*stage_.scene(), kWindowWidth, kWindowHeight); }

    // The four quarter centres of the image whose centre is `shiftX` right of the origin.
    void expectProbeAt(const Image& image, float shiftX, float alpha = 1) {
        test::expectProbeImageAt(image, {kOrigin.x + shiftX, kWindowHeight - kOrigin.y}, alpha);
    }

    TestTempDir dir_;
    test::Stage stage_{Size(kWindowWidth, kWindowHeight)};
};

TEST_F(ArmatureNodeProbe, DrawsTheSetupPoseUpright) {
    addProbe();
    expectProbeAt(*frame(), 0);
}

// A packer may store an image turned a quarter clockwise; the node must turn it back, so the
// picture is the same as from an upright atlas.
TEST_F(ArmatureNodeProbe, RotatedAtlasEntryDrawsLikeAnUprightOne) {
    addProbe(true);
    expectProbeAt(*frame(), 0);
}

TEST_F(ArmatureNodeProbe, SlotColourAndNodeOpacityMultiply) {
    ArmatureNode* node = addProbe(false, R"({"aM": 50})");
    node->setOpacity(128);
    expectProbeAt(*frame(), 0, 0.5f * 128 / 255);
}

TEST_F(ArmatureNodeProbe, SetupBoundsCoverTheImageAroundTheOrigin) {
    ArmatureNode* node = addProbe();
    const Rect& bounds = node->getSetupBounds();
    EXPECT_FLOAT_EQ(bounds.minX(), -8);
    EXPECT_FLOAT_EQ(bounds.minY(), -4);
    EXPECT_FLOAT_EQ(bounds.size.width, 16);
    EXPECT_FLOAT_EQ(bounds.size.height, 8);
    EXPECT_EQ(node->getAnimationNames(), (std::vector<std::string>{"slide", "rest"}));
}

struct SlideSample {
    float seconds;
    float shiftX;
    bool playing;
};

class ArmatureNodeSlide : public ArmatureNodeProbe,
                          public ::testing::WithParamInterface<SlideSample> {};

// The node advances its armature on the engine clock: "slide" moves the image 30 pixels in a
// second, once, and then holds its last pose.
TEST_P(ArmatureNodeSlide, ImageFollowsTheBone) {
    const SlideSample& s = GetParam();
    ArmatureNode* node = addProbe();
    ASSERT_TRUE(node->play("slide", -1));
    stage_.advance(s.seconds);
    expectProbeAt(*frame(), s.shiftX);
    EXPECT_EQ(node->isPlaying(), s.playing);
}

INSTANTIATE_TEST_SUITE_P(Times, ArmatureNodeSlide,
                         ::testing::Values(SlideSample{0, 0, true}, SlideSample{0.25f, 7.5f, true},
                                           SlideSample{0.5f, 15, true},
                                           SlideSample{2, ProbeSkeleton::kSlideDistance, false}),
                         [](const auto& info) {
                             return "After" + test::millis(info.param.seconds);
                         });

TEST_F(ArmatureNodeProbe, StandsStillOffStageAndWhilePaused) {
    ArmatureNode* node = addProbe();
    ASSERT_TRUE(node->play("slide", 0));
    node->pause();
    stage_.advance(0.5f);
    expectProbeAt(*frame(), 0);

    node->resume();
    RefPtr<ArmatureNode> keep = node;
    node->removeFromParentAndCleanup(false);
    stage_.advance(0.5f);
    stage_.scene()->addChild(node);
    stage_.advance(0.5f);
    expectProbeAt(*frame(), 15);
}

struct BrokenCase {
    const char* label;
    const char* skeletonText;  // nullptr: the file does not exist
    const char* atlasText;
    bool buildsArmature;  // the skeleton is good; only the atlas is broken
};

class ArmatureNodeBroken : public ::testing::TestWithParam<BrokenCase> {};

// Bad files give a node that exists, draws nothing and refuses to play, without crashing.
TEST_P(ArmatureNodeBroken, GivesANodeThatDrawsNothing) {
    const BrokenCase& c = GetParam();
    TestTempDir dir;
    ProbeSkeleton probe = test::writeProbeSkeleton(dir);
    std::string skeleton = c.buildsArmature ? probe.skeletonFile
                           : c.skeletonText ? dir.write("broken_ske.json", c.skeletonText)
                                            : dir.file("absent_ske.json");
    std::string atlas =
        c.atlasText ? dir.write("broken_tex.json", c.atlasText) : dir.file("absent_tex.json");
    test::Stage stage{Size(64, 64)};
    ArmatureNode* node = ArmatureNode::create(skeleton, atlas);
    ASSERT_NE(node, nullptr);
    node->setPosition(32, 32);
    stage.scene()->addChild(node);
    EXPECT_EQ(node->getArmature() != nullptr, c.buildsArmature);
    EXPECT_FALSE(node->play("missing"));
    stage.advance(0.5f);
    EXPECT_EQ(test::countNonBlack(*test::renderNode(*stage.scene(), 64, 64)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArmatureNodeBroken,
    ::testing::Values(BrokenCase{"missing", nullptr, nullptr, false},
                      BrokenCase{"notJson", "{\"armature\": [", "{}", false},
                      BrokenCase{"noArmature", R"({"name": "x", "armature": []})", "{}", false},
                      BrokenCase{"missingAtlas", nullptr, nullptr, true},
                      BrokenCase{"missingImage", nullptr,
                                 R"({"imagePath": "absent.png", "SubTexture": [
                                     {"name": "face", "width": 16, "height": 8}]})",
                                 true},
                      BrokenCase{"unsafeImagePath", nullptr,
                                 R"({"imagePath": "../probe_tex.png", "SubTexture": [
                                     {"name": "face", "width": 16, "height": 8}]})",
                                 true}),
    [](const auto& info) { return std::string(info.param.label); });

struct FixtureSet {
    const char* label;
    const char* skeletonFile;
    const char* atlasFile;
    const char* armature;  // "" for the first
    const char* animation;
};

constexpr FixtureSet kFixtureSets[] = {
    FixtureSet{"dragon_5_5", "dragon_5_5/Dragon_ske.json", "dragon_5_5/Dragon_tex.json", "",
               "walk"},
    FixtureSet{"dragon_boy_5_0", "dragon_boy_5_0/dragon_boy_ske.json",
               "dragon_boy_5_0/dragon_boy_tex.json", "", "walk"},
    FixtureSet{"dragonboy_4_5", "dragonboy_4_5/DragonBoy.json",
               "dragonboy_4_5/DragonBoy_texture_1.json", "", "walk"},
    FixtureSet{"knight_4_5", "knight_4_5/Knight.json", "knight_4_5/Knight_texture_1.json", "knight",
               "run"},
    FixtureSet{"mecha_1406_5_5", "mecha_1406_5_5/mecha_1406_ske.json",
               "mecha_1406_5_5/mecha_1406_tex.json", "", "walk"},
    FixtureSet{"progress_bar_5_5", "progress_bar_5_5/progress_bar_ske.json",
               "progress_bar_5_5/progress_bar_tex.json", "", "idle"},
    FixtureSet{"effect_5_5", "effect_5_5/effect_ske.json", "effect_5_5/effect_tex.json", "",
               "skill"},
    FixtureSet{"starter_5_5", "starter_5_5/starter_ske.json", "starter_5_5/starter_tex.json", "",
               "throw"},
    FixtureSet{"replace_slot_display_5_0", "replace_slot_display_5_0/main_ske.json",
               "replace_slot_display_5_0/main_tex.json", "", "idle"},
    FixtureSet{"dragon_4_5", "dragon_4_5/Dragon.json", "dragon_4_5/texture.json", "", "walk"},
    FixtureSet{"replace_slot_display_5_0_movie", "replace_slot_display_5_0/replace_ske.json",
               "replace_slot_display_5_0/replace_tex.json", "MyDisplay", "newAnimation"}};

constexpr int kFixtureSide = 160;

// Scales and centres the node so that `bounds` fill most of a 160 x 160 window.
void fit(ArmatureNode& node, const Rect& bounds) {
    float scale = 0.875f * kFixtureSide / std::max(bounds.size.width, bounds.size.height);
    node.setScale(scale);
    node.setPosition(kFixtureSide / 2 - bounds.midX() * scale,
                     kFixtureSide / 2 - bounds.midY() * scale);
}

ArmatureNode* addFixture(test::Stage& stage, const FixtureSet& set) {
    ArmatureNode* node = ArmatureNode::create(dragonBonesFixture(set.skeletonFile),
                                              dragonBonesFixture(set.atlasFile), set.armature);
    stage.scene()->addChild(node);
    return node;
}

// A fixture's armature scaled and centred so that its setup pose fills most of the window.
ArmatureNode* addFitted(test::Stage& stage, const FixtureSet& set) {
    ArmatureNode* node = addFixture(stage, set);
    fit(*node, node->getSetupBounds());
    return node;
}

class ArmatureNodeFixtures : public ::testing::TestWithParam<FixtureSet> {};

// Every exported set shows its setup pose and moves when its animation plays.
TEST_P(ArmatureNodeFixtures, ShowsTheSetupPoseAndAnimates) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    const FixtureSet& set = GetParam();
    test::Stage stage{Size(kFixtureSide, kFixtureSide)};
    ArmatureNode* node = addFitted(stage, set);
    ASSERT_NE(node->getArmature(), nullptr);
    EXPECT_FALSE(node->getArmature()->drawList().empty());
    EXPECT_GT(node->getSetupBounds().size.width, 0);
    RefPtr<Image> setup = test::renderNode(*stage.scene(), kFixtureSide, kFixtureSide);
    EXPECT_GT(test::countNonBlack(*setup), 200);

    auto names = node->getAnimationNames();
    EXPECT_NE(std::find(names.begin(), names.end(), set.animation), names.end());
    ASSERT_TRUE(node->play(set.animation, 0));
    stage.advance(0.3f);
    EXPECT_TRUE(node->isPlaying());
    RefPtr<Image> later = test::renderNode(*stage.scene(), kFixtureSide, kFixtureSide);
    EXPECT_GT(countDifferentPixels(*setup, *later), 50);
}

// The movie clip starts with its one slot hidden, so it has no setup pose to show.
INSTANTIATE_TEST_SUITE_P(Sets, ArmatureNodeFixtures,
                         ::testing::ValuesIn(std::begin(kFixtureSets), std::end(kFixtureSets) - 1),
                         [](const auto& info) { return std::string(info.param.label); });

class ArmatureNodeGolden : public ::testing::TestWithParam<FixtureSet> {};

TEST_P(ArmatureNodeGolden, SetupPoseMatchesThePicture) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    test::Stage stage{Size(kFixtureSide, kFixtureSide)};
    addFitted(stage, GetParam());
    test::expectMatchesGolden(*test::renderNode(*stage.scene(), kFixtureSide, kFixtureSide),
                              std::string("dragonbones_") + GetParam().label);
}

// The characters, whose setup poses were checked by eye when the pictures were made: the 4.5
// DragonBoy is mirrored bone by bone and the Knight rides with a nested horse head and sword arm.
INSTANTIATE_TEST_SUITE_P(Sets, ArmatureNodeGolden,
                         ::testing::Values(kFixtureSets[0], kFixtureSets[1], kFixtureSets[2],
                                           kFixtureSets[3], kFixtureSets[4]),
                         [](const auto& info) { return std::string(info.param.label); });

struct FrameCase {
    std::size_t set;  // into kFixtureSets
    float seconds;    // of its animation, played from the start in 1/60 s frames
};

class ArmatureNodeFrameGolden : public ::testing::TestWithParam<FrameCase> {};

// Chosen frames of every set, each checked by eye when its picture was made: meshes whole and
// seamless, skinned fingers bent round the ball, glowing petals added onto what is below them,
// nested armatures in motion, the mecha's shins on its feet.
TEST_P(ArmatureNodeFrameGolden, FrameMatchesThePicture) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    const FixtureSet& set = kFixtureSets[GetParam().set];
    test::Stage stage{Size(kFixtureSide, kFixtureSide)};
    ArmatureNode* node = addFixture(stage, set);
    ASSERT_TRUE(node->play(set.animation, 0));
    stage.advance(GetParam().seconds);
    fit(*node, node->getPoseBounds());
    char name[96];
    std::snprintf(name, sizeof name, "dragonbones_%s_at_%03d", set.label,
                  static_cast<int>(GetParam().seconds * 100));
    test::expectMatchesGolden(*test::renderNode(*stage.scene(), kFixtureSide, kFixtureSide), name);
}

INSTANTIATE_TEST_SUITE_P(Sets, ArmatureNodeFrameGolden,
                         ::testing::Values(FrameCase{0, 0.4f}, FrameCase{1, 0.4f},
                                           FrameCase{2, 0.4f}, FrameCase{3, 0.3f},
                                           FrameCase{4, 0.5f}, FrameCase{5, 1.0f},
                                           FrameCase{6, 2.0f}, FrameCase{6, 3.0f},
                                           FrameCase{7, 0.5f}, FrameCase{8, 0.5f},
                                           FrameCase{9, 0.4f}, FrameCase{10, 0.7f}),
                         [](const auto& info) {
                             return std::string(kFixtureSets[info.param.set].label) + "_at_" +
                                    std::to_string(static_cast<int>(info.param.seconds * 100));
                         });

// What the node draws at a few times of the Dragon's walk is what the runtime poses when it is
// advanced by the same frames on its own.
TEST(ArmatureNodeSampling, DrawListFollowsTheRuntimeFrameByFrame) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    test::Stage stage{Size(kFixtureSide, kFixtureSide)};
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture("dragon_5_5/Dragon_ske.json"));
    auto atlas = TextureAtlasData::loadFile(dragonBonesFixture("dragon_5_5/Dragon_tex.json"));
    ArmatureNode* node = ArmatureNode::createWithData(skeleton, atlas);
    stage.scene()->addChild(node);
    auto reference = Armature::build(skeleton, atlas);
    const std::vector<DrawItem> setup = reference->drawList();
    ASSERT_TRUE(node->play("walk", 0));
    ASSERT_TRUE(reference->play("walk", 0));
    int frames = 0;
    for (int target : {6, 20, 45}) {
        for (; frames < target; ++frames) {
            stage.step();
            reference->advanceTime(test::Stage::kFrame);
        }
        const auto& drawn = node->getArmature()->drawList();
        const auto& expected = reference->drawList();
        ASSERT_EQ(drawn.size(), expected.size());
        bool moved = false;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].region, expected[i].region);
            EXPECT_FLOAT_EQ(drawn[i].transform.tx, expected[i].transform.tx) << "frame " << target;
            EXPECT_FLOAT_EQ(drawn[i].transform.ty, expected[i].transform.ty) << "frame " << target;
            EXPECT_FLOAT_EQ(drawn[i].transform.a, expected[i].transform.a) << "frame " << target;
            EXPECT_FLOAT_EQ(drawn[i].transform.c, expected[i].transform.c) << "frame " << target;
            moved |= drawn[i].transform.tx != setup[i].transform.tx;
        }
        EXPECT_TRUE(moved);
    }
}

}  // namespace
}  // namespace nubo
