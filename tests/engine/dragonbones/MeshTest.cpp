#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/Log.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "support/Stage.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"
#include "tests/engine/dragonbones/ProbeSkeleton.h"
#include "tests/engine/dragonbones/SolidAtlas.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace nubo {
namespace {

constexpr float kTolerance = 1e-3f;

// A skeleton of one bone whose one slot shows `display`, with an optional animation list.
std::string oneSlot(const std::string& display, const std::string& animations = "[]") {
    return R"({"name": "mesh", "version": "5.5", "frameRate": 10, "armature": [{"name": "mesh",
        "bone": [{"name": "root"}],
        "slot": [{"name": "s", "parent": "root"}],
        "skin": [{"slot": [{"name": "s", "display": [)" +
           display + R"(]}]}],
        "animation": )" +
           animations + "}]}";
}

// The probe image as a mesh of two triangles over its four corners, 16 x 8 units round the
// origin: it must look exactly like the probe drawn as an image.
constexpr const char* kProbeMesh = R"({"type": "mesh", "name": "face",
    "vertices": [-8, -4, 8, -4, 8, 4, -8, 4], "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
    "triangles": [0, 1, 2, 0, 2, 3]})";

class DragonBonesMeshProbe : public ::testing::TestWithParam<bool> {};

TEST_P(DragonBonesMeshProbe, DrawsTheTextureUprightOnItsVertices) {
    TestTempDir dir;
    test::ProbeSkeleton probe = test::writeProbeSkeleton(dir, GetParam());
    std::string skeleton = dir.write("mesh_ske.json", oneSlot(kProbeMesh));
    test::Stage stage{Size(128, 64)};
    ArmatureNode* node = ArmatureNode::create(skeleton, probe.atlasFile);
    node->setPosition(32, 32);
    stage.scene()->addChild(node);
    test::expectProbeImageAt(*test::renderNode(*stage.scene(), 128, 64), {32, 32});
    // Hit tests see the mesh where its vertices are.
    EXPECT_EQ(node->getPoseBounds(), Rect(-8, -4, 16, 8));
}

INSTANTIATE_TEST_SUITE_P(Atlas, DragonBonesMeshProbe, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "rotated" : "upright"; });

// A white 32 x 32 image as a 4 x 4 grid of 32 triangles.
std::string whiteGrid() {
    std::string vertices, uvs, triangles;
    auto add = [](std::string& list, const std::string& value) {
        list += (list.empty() ? "" : ",") + value;
    };
    for (int row = 0; row <= 4; ++row) {
        for (int column = 0; column <= 4; ++column) {
            add(vertices, std::to_string(column * 8 - 16) + "," + std::to_string(row * 8 - 16));
            add(uvs, std::to_string(column / 4.0) + "," + std::to_string(row / 4.0));
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            int a = row * 5 + column;
            add(triangles, std::to_string(a) + "," + std::to_string(a + 1) + "," +
                               std::to_string(a + 6) + "," + std::to_string(a) + "," +
                               std::to_string(a + 6) + "," + std::to_string(a + 5));
        }
    }
    return R"({"type": "mesh", "name": "white", "vertices": [)" + vertices + R"(], "uvs": [)" +
           uvs + R"(], "triangles": [)" + triangles + "]}";
}

struct SeamCase {
    const char* label;
    float scale;
    float rotation;
    float opacity;
};

class DragonBonesMeshSeams : public ::testing::TestWithParam<SeamCase> {};

// Inside the grid every pixel is the image's own white (or its faded grey), whatever the size
// and angle: no line shows where two triangles meet, and none is drawn twice.
TEST_P(DragonBonesMeshSeams, GridShowsNoSeams) {
    const SeamCase& c = GetParam();
    TestTempDir dir;
    std::string atlas = test::writeSolidAtlas(dir, {{"white", {255, 255, 255, 255}, 32, 32}});
    std::string skeleton = dir.write("grid_ske.json", oneSlot(whiteGrid()));
    constexpr int kSide = 128;
    test::Stage stage{Size(kSide, kSide)};
    ArmatureNode* node = ArmatureNode::create(skeleton, atlas);
    node->setPosition(kSide / 2, kSide / 2);
    node->setScale(c.scale);
    node->setRotation(c.rotation);
    node->setOpacity(static_cast<std::uint8_t>(c.opacity * 255));
    stage.scene()->addChild(node);
    RefPtr<Image> image = test::renderNode(*stage.scene(), kSide, kSide);
    const int expected = static_cast<int>(c.opacity * 255);
    AffineTransform toNode = node->getNodeToParentTransform().inverted();
    // Pixels a pixel and a half inside the edge, where filtering cannot reach outside.
    float inside = 16 - 1.5f / c.scale;
    int checked = 0, wrong = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            Vec2 p = toNode.apply({x + 0.5f, kSide - y - 0.5f});
            if (std::abs(p.x) < inside && std::abs(p.y) < inside) {
                ++checked;
                wrong += std::abs(image->pixelAt(x, y).g - expected) > 1;
            }
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrong, 0) << "of " << checked;
}

INSTANTIATE_TEST_SUITE_P(Table, DragonBonesMeshSeams,
                         ::testing::Values(SeamCase{"actualSize", 1, 0, 1},
                                           SeamCase{"enlargedAndTurned", 2.3f, 17, 1},
                                           SeamCase{"shrunkAndTurned", 0.6f, 45, 1},
                                           SeamCase{"fadedAndEnlarged", 1.7f, 90, 0.5f},
                                           SeamCase{"fadedAndTurned", 1.3f, 30, 0.6f}),
                         [](const auto& info) { return std::string(info.param.label); });

struct ClipCase {
    const char* label;
    float clipRotation;  // a turned clip is not whole pixels and takes the other drawing path
    Renderer::Blend blend;
};

class DragonBonesMeshClip : public ::testing::TestWithParam<ClipCase> {};

// The white grid drawn through a 16 x 16 clip at the window's centre: it shows inside the clip
// only, however the clip is made and whether the mesh is laid over or added.
TEST_P(DragonBonesMeshClip, StaysInsideTheClip) {
    TestTempDir dir;
    std::string atlasFile = test::writeSolidAtlas(dir, {{"white", {255, 255, 255, 255}, 32, 32}});
    auto skeleton = SkeletonData::loadText(oneSlot(whiteGrid()), "grid");
    auto atlas = TextureAtlasData::loadFile(atlasFile);
    auto armature = Armature::build(skeleton, atlas);
    ASSERT_EQ(armature->drawList().size(), 1u);
    const DrawItem& item = armature->drawList().front();
    RefPtr<Texture> texture = create<Texture>(*create<Image>(atlas->imagePath()));
    auto renderer = CairoRenderer::create(Size(64, 64));
    AffineTransform centre{1, 0, 0, 1, 32, 32};
    float radians = GetParam().clipRotation * std::numbers::pi_v<float> / 180;
    AffineTransform turned{
        std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 32, 32};
    renderer->pushClip({-8, -8, 16, 16}, turned);
    renderer->setBlend(GetParam().blend);
    renderer->drawTriangles(*texture, {*item.positions, *item.texCoords, *item.triangles},
                            centre * item.transform, 1, Color3B::white());
    renderer->popClip();
    renderer->finish();
    RefPtr<Image> image = renderer->readPixels();
    EXPECT_EQ(image->pixelAt(32, 32).g, 255);
    for (auto [x, y] : {std::pair{32, 14}, std::pair{14, 32}, std::pair{50, 32}, std::pair{32, 50},
                        std::pair{20, 20}, std::pair{44, 44}}) {
        EXPECT_EQ(image->pixelAt(x, y).g, 0) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DragonBonesMeshClip,
                         ::testing::Values(ClipCase{"wholePixels", 0, Renderer::Blend::Normal},
                                           ClipCase{"wholePixelsAdded", 0,
                                                    Renderer::Blend::Additive},
                                           ClipCase{"turned", 30, Renderer::Blend::Normal},
                                           ClipCase{"screened", 0, Renderer::Blend::Screen}),
                         [](const auto& info) { return std::string(info.param.label); });

// An atlas whose only image "m" the meshes of the files below draw.
std::shared_ptr<const TextureAtlasData> meshAtlas() {
    return TextureAtlasData::loadText(
        R"({"imagePath": "x.png", "SubTexture": [{"name": "m", "width": 4, "height": 4}]})", "",
        "atlas");
}

// Bone "a" at the origin and its child "b" 20 along x. Vertex 0 at the origin follows a, vertex
// 2 (20, 10) (10 below b, y down) follows b, vertex 1 (10, 0) is shared half and half. "bend"
// turns b 90 degrees clockwise on screen over 10 frames; "bendDeformed" also moves vertex 1's
// bind position in b's space 4 up (y down -4: a deform number pair for weight entry 2).
std::shared_ptr<const SkeletonData> skinnedArm() {
    return SkeletonData::loadText(R"({"name": "skin", "version": "5.5", "frameRate": 10,
        "armature": [{"name": "skin",
            "bone": [{"name": "root"}, {"name": "a", "parent": "root", "length": 20},
                     {"name": "b", "parent": "a", "length": 20, "transform": {"x": 20}}],
            "slot": [{"name": "s", "parent": "root"}],
            "skin": [{"slot": [{"name": "s", "display": [{"type": "mesh", "name": "m",
                "vertices": [0, 0, 10, 0, 20, 10], "uvs": [0, 0, 1, 0, 1, 1],
                "triangles": [0, 1, 2],
                "weights": [1, 1, 1, 2, 1, 0.5, 2, 0.5, 1, 2, 1],
                "slotPose": [1, 0, 0, 1, 0, 0],
                "bonePose": [1, 1, 0, 0, 1, 0, 0, 2, 1, 0, 0, 1, 20, 0]}]}]}],
            "animation": [
                {"name": "bend", "duration": 10, "bone": [{"name": "b", "rotateFrame": [
                    {"duration": 10, "tweenEasing": 0}, {"duration": 0, "rotate": 90}]}]},
                {"name": "bendDeformed", "duration": 10, "bone": [{"name": "b", "rotateFrame": [
                    {"duration": 10, "tweenEasing": 0}, {"duration": 0, "rotate": 90}]}],
                 "deform": [{"name": "m", "slot": "s", "frame": [
                    {"duration": 10, "offset": 4, "vertices": [0, -4]},
                    {"duration": 0, "offset": 4, "vertices": [0, -4]}]}]}]
        }]})",
                                  "skin");
}

struct SkinCase {
    const char* label;
    const char* animation;
    float seconds;
    Vec2 shared;  // vertex 1, y up
    Vec2 far;     // vertex 2
};

class DragonBonesSkinnedMesh : public ::testing::TestWithParam<SkinCase> {};

// By hand: b turned by -t (y up) carries a point (x, y) of its space to (20 + x cos t + y sin t,
// -x sin t + y cos t). Vertex 1's binds are (10, 0) in a and (-10, 0) in b; vertex 2's is
// (0, -10) in b. Half way (t = 45 degrees) vertex 1 is (10 + 12.9289, 7.0711) / 2; at the end
// (t = 90) it is ((10, 0) + (20, 10)) / 2 and vertex 2 is (10, 0). The deform moves b's bind of
// vertex 1 to (-10, 4), which the end pose carries to (24, 10).
TEST_P(DragonBonesSkinnedMesh, VerticesFollowTheirWeightedBones) {
    const SkinCase& c = GetParam();
    auto atlas = meshAtlas();
    auto drawn = Armature::build(skinnedArm(), atlas);
    ASSERT_TRUE(drawn->play(c.animation, 1));
    drawn->advanceTime(c.seconds);
    ASSERT_EQ(drawn->drawList().size(), 1u);
    const DrawItem& item = drawn->drawList().front();
    ASSERT_TRUE(item.isMesh());
    const std::vector<Vec2>& v = *item.positions;
    EXPECT_NEAR(v[0].x, 0, kTolerance);
    EXPECT_NEAR(v[0].y, 0, kTolerance);
    EXPECT_NEAR(v[1].x, c.shared.x, kTolerance);
    EXPECT_NEAR(v[1].y, c.shared.y, kTolerance);
    EXPECT_NEAR(v[2].x, c.far.x, kTolerance);
    EXPECT_NEAR(v[2].y, c.far.y, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesSkinnedMesh,
    ::testing::Values(SkinCase{"setup", "bend", 0, {10, 0}, {20, -10}},
                      SkinCase{"halfWay", "bend", 0.5f, {11.4645f, 3.5355f}, {12.9289f, -7.0711f}},
                      SkinCase{"bent", "bend", 1, {15, 5}, {10, 0}},
                      SkinCase{"bentAndDeformed", "bendDeformed", 1, {17, 5}, {10, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

const DrawItem* itemOfSlot(const Armature& armature, const char* slot) {
    int index = armature.data().slotIndex(slot);
    for (const DrawItem& item : armature.drawList()) {
        if (item.slot == index) {
            return &item;
        }
    }
    return nullptr;
}

// effect_5_5's "jiguang" mesh holds still until frame 79, then tweens linearly to its last key
// at frame 95, which moves numbers 5 to 7 (vertex 2's y, vertex 3's x and y) by 141.47, 0 and
// 141.47, y down. At frame 87, half way, vertex 2 (130.41, -210.84) and vertex 3 (-112.33,
// -213.19) have come 70.735 down the screen; vertices 0 and 1 are where the file puts them.
TEST(DragonBonesDeform, ExportedMeshMovesByItsKeysOffsets) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto armature = Armature::build(
        SkeletonData::loadFile(dragonBonesFixture("effect_5_5/effect_ske.json")),
        TextureAtlasData::loadFile(dragonBonesFixture("effect_5_5/effect_tex.json")));
    ASSERT_TRUE(armature->play("skill", 1));
    armature->advanceTime(87.0f / 30);
    const DrawItem* item = itemOfSlot(*armature, "jiguang");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isMesh());
    const std::vector<Vec2>& v = *item->positions;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].x, -112.33f, kTolerance);
    EXPECT_NEAR(v[0].y, -33.09f, kTolerance);
    EXPECT_NEAR(v[1].y, -35.44f, kTolerance);
    EXPECT_NEAR(v[2].x, 130.41f, kTolerance);
    EXPECT_NEAR(v[2].y, 210.84f - 70.735f, 1e-2f);
    EXPECT_NEAR(v[3].x, -112.33f, kTolerance);
    EXPECT_NEAR(v[3].y, 213.19f - 70.735f, 1e-2f);
}

// A plain triangle whose vertex 1 (10, 0) "lift" holds 10 up (y down -10) and "rest" leaves
// where it is; both last one second at 10 fps.
std::shared_ptr<const SkeletonData> liftedTriangle() {
    return SkeletonData::loadText(R"({"name": "lift", "version": "5.5", "frameRate": 10,
        "armature": [{"name": "lift", "bone": [{"name": "root"}],
            "slot": [{"name": "s", "parent": "root"}],
            "skin": [{"slot": [{"name": "s", "display": [{"type": "mesh", "name": "m",
                "vertices": [0, 0, 10, 0, 10, 10], "uvs": [0, 0, 1, 0, 1, 1],
                "triangles": [0, 1, 2]}]}]}],
            "animation": [
                {"name": "lift", "duration": 10, "playTimes": 0, "ffd": [{"name": "m",
                    "slot": "s", "frame": [{"duration": 10, "offset": 3, "vertices": [-10]},
                                           {"duration": 0, "offset": 3, "vertices": [-10]}]}]},
                {"name": "rest", "duration": 10, "playTimes": 0}]
        }]})",
                                  "lift");
}

struct DeformFadeCase {
    const char* label;
    const char* from;
    const char* to;
    float secondsIntoFade;  // of a one-second fade
    float liftedBy;         // vertex 1's height
};

class DragonBonesDeformFade : public ::testing::TestWithParam<DeformFadeCase> {};

// A deform fades like the bones do: half way through the fade the mesh is half way between the
// deform of the animation it leaves and that of the one it fades into.
TEST_P(DragonBonesDeformFade, MovesBetweenTheTwoAnimationsDeforms) {
    const DeformFadeCase& c = GetParam();
    auto atlas = meshAtlas();
    auto armature = Armature::build(liftedTriangle(), atlas);
    ASSERT_TRUE(armature->play(c.from, 0));
    armature->advanceTime(0.3f);
    ASSERT_TRUE(armature->play(c.to, 0, 1));
    armature->advanceTime(c.secondsIntoFade);
    ASSERT_EQ(armature->drawList().size(), 1u);
    const std::vector<Vec2>& v = *armature->drawList().front().positions;
    EXPECT_NEAR(v[1].x, 10, kTolerance);
    EXPECT_NEAR(v[1].y, c.liftedBy, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesDeformFade,
    ::testing::Values(DeformFadeCase{"leavingStartsDeformed", "lift", "rest", 0, 10},
                      DeformFadeCase{"leavingHalfWay", "lift", "rest", 0.5f, 5},
                      DeformFadeCase{"leavingDone", "lift", "rest", 1.2f, 0},
                      DeformFadeCase{"enteringQuarterWay", "rest", "lift", 0.25f, 2.5f},
                      DeformFadeCase{"enteringDone", "rest", "lift", 1, 10}),
    [](const auto& info) { return std::string(info.param.label); });

// The exporter stored each skinned mesh's vertices as they sit in the setup pose, with the bone
// poses that put them there: skinning them through the bones of the built setup pose must give
// those vertices back (y turned up).
TEST(DragonBonesSkinnedMesh, StarterSetupPoseGivesTheExportedVertices) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture("starter_5_5/starter_ske.json"));
    auto armature = Armature::build(
        skeleton, TextureAtlasData::loadFile(dragonBonesFixture("starter_5_5/starter_tex.json")));
    ASSERT_NE(armature, nullptr);
    int skinned = 0;
    for (const DrawItem& item : armature->drawList()) {
        const DisplayData& display = armature->data().slots[item.slot].displays[0];
        if (!display.mesh.skinned()) {
            continue;
        }
        ++skinned;
        // Reconstruct the file's vertices from the binds of each vertex's first bone at setup.
        std::size_t entry = 0;
        for (std::size_t i = 0; i < item.positions->size(); ++i) {
            const SkinWeight& w = display.mesh.weights[entry];
            Vec2 expected = armature->boneWorldTransform(w.bone).apply(w.bind);
            EXPECT_NEAR((*item.positions)[i].x, expected.x, 0.05f) << i;
            EXPECT_NEAR((*item.positions)[i].y, expected.y, 0.05f) << i;
            entry += display.mesh.weightCounts[i];
        }
    }
    EXPECT_EQ(skinned, 3);
}

struct BrokenMesh {
    const char* label;
    const char* display;
};

class DragonBonesBrokenMeshes : public ::testing::TestWithParam<BrokenMesh> {};

// A mesh whose data does not hold together is named in one log line and left out; the image
// beside it in the same file still draws.
TEST_P(DragonBonesBrokenMeshes, AreLoggedAndLeftOut) {
    Log::clearHistory();
    auto skeleton = SkeletonData::loadText(
        R"({"armature": [{"name": "a", "bone": [{"name": "b"}],
            "slot": [{"name": "broken", "parent": "b"}, {"name": "fine", "parent": "b"}],
            "skin": [{"slot": [{"name": "broken", "display": [)" +
            std::string(GetParam().display) + R"(]},
                {"name": "fine", "display": [{"name": "m"}]}]}],
            "animation": [{"name": "wobble", "duration": 4, "ffd": [{"name": "m", "slot": "broken",
                "frame": [{"duration": 4, "offset": 1000000, "vertices": [1, 2, "x"]}]}]}]}]})",
        GetParam().label);
    ASSERT_NE(skeleton, nullptr);
    const auto& lines = Log::history();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("mesh m of slot broken is malformed") !=
                                       std::string::npos;
                            }),
              1);
    auto atlas = meshAtlas();
    auto armature = Armature::build(skeleton, atlas);
    ASSERT_TRUE(armature->play("wobble", 0));
    armature->advanceTime(0.1f);
    ASSERT_EQ(armature->drawList().size(), 1u);
    EXPECT_FALSE(armature->drawList().front().isMesh());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesBrokenMeshes,
    ::testing::Values(
        BrokenMesh{"triangleOutOfRange", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1, 0,
            1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3]})"},
        BrokenMesh{"negativeIndex", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1, 0,
            1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, -1, 2]})"},
        BrokenMesh{"uvsShort", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1, 0, 1, 1],
            "uvs": [0, 0, 1, 0], "triangles": [0, 1, 2]})"},
        BrokenMesh{"trianglesNotTriples", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1,
            0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1]})"},
        BrokenMesh{"verticesNotNumbers", R"({"type": "mesh", "name": "m", "vertices": [0, "a", 1,
            0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2]})"},
        BrokenMesh{"noTriangles", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1, 0, 1, 1],
            "uvs": [0, 0, 1, 0, 1, 1]})"},
        BrokenMesh{"weightsShort", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1, 0, 1,
            1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [1, 0, 1, 1, 0],
            "bonePose": [0, 1, 0, 0, 1, 0, 0]})"},
        BrokenMesh{"weightOfMissingBone", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1,
            0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [1, 5, 1, 1,
            5, 1, 1, 5, 1], "bonePose": [0, 1, 0, 0, 1, 0, 0]})"},
        BrokenMesh{"weightWithoutPose", R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1,
            0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [1, 0, 1, 1,
            0, 1, 1, 0, 1]})"},
        BrokenMesh{"sharesNoMesh", R"({"type": "mesh", "name": "m", "share": "nowhere"})"}),
    [](const auto& info) { return std::string(info.param.label); });

// Slot "s" shows "copy", a mesh linked to "m" (shown by slot "t") with its own image "other";
// "lift" deforms "m", holding its vertex 1 ten up.
std::shared_ptr<const SkeletonData> linkedTriangle(bool inheritsDeforms) {
    return SkeletonData::loadText(std::string(R"({"name": "link", "version": "5.5",
        "frameRate": 10, "armature": [{"name": "link", "bone": [{"name": "root"}],
            "slot": [{"name": "t", "parent": "root"}, {"name": "s", "parent": "root"}],
            "skin": [{"slot": [
                {"name": "t", "display": [{"type": "mesh", "name": "m",
                    "vertices": [0, 0, 10, 0, 10, 10], "uvs": [0, 0, 1, 0, 1, 1],
                    "triangles": [0, 1, 2]}]},
                {"name": "s", "display": [{"type": "mesh", "name": "copy", "path": "other",
                    "share": "m", "inheritFFD": )") +
                                      (inheritsDeforms ? "true" : "false") + R"(}]}]}],
            "animation": [{"name": "lift", "duration": 10, "playTimes": 0, "ffd": [
                {"name": "m", "slot": "t", "frame": [
                    {"duration": 10, "offset": 3, "vertices": [-10]},
                    {"duration": 0, "offset": 3, "vertices": [-10]}]}]}]
        }]})",
                                  "link");
}

class DragonBonesLinkedMesh : public ::testing::TestWithParam<bool> {};

// A linked mesh draws the shared vertices with its own image's pixels, and moves with the
// shared mesh's deform only when it inherits it.
TEST_P(DragonBonesLinkedMesh, SharesGeometryAndPerhapsTheDeform) {
    const bool inherits = GetParam();
    auto atlas = TextureAtlasData::loadText(R"({"imagePath": "x.png", "SubTexture": [
        {"name": "m", "x": 0, "y": 0, "width": 4, "height": 4},
        {"name": "other", "x": 8, "y": 0, "width": 4, "height": 4}]})",
                                            "", "atlas");
    auto armature = Armature::build(linkedTriangle(inherits), atlas);
    ASSERT_NE(armature, nullptr);
    ASSERT_TRUE(armature->play("lift", 0));
    armature->advanceTime(0.1f);
    const DrawItem* original = itemOfSlot(*armature, "t");
    const DrawItem* linked = itemOfSlot(*armature, "s");
    ASSERT_NE(linked, nullptr);
    ASSERT_TRUE(linked->isMesh());
    ASSERT_EQ(linked->positions->size(), 3u);
    EXPECT_NEAR((*linked->positions)[1].y, inherits ? 10 : 0, kTolerance);
    EXPECT_NEAR((*original->positions)[1].y, 10, kTolerance);
    EXPECT_NEAR((*linked->texCoords)[1].x, (*original->texCoords)[1].x + 8, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, DragonBonesLinkedMesh, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "inherits" : "ownDeformsOnly");
});

}  // namespace
}  // namespace nubo
