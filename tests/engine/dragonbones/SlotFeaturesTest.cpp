#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "support/Stage.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"
#include "tests/engine/dragonbones/ProbeSkeleton.h"
#include "tests/engine/dragonbones/SolidAtlas.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace nubo {
namespace {

constexpr int kSide = 32;
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

// Slots "red" and "blue" (back to front) show 8 x 8 squares of their colour on one spot; skin
// "swapped" shows green in the red slot. "swap" (10 fps) brings red to the front for frames 10
// to 20 with a draw-order key; `extra` adds slots and draw-order keys for the tables below.
std::string squares(const std::string& zOrderKeys, const std::string& extraSlots = "") {
    return R"({"name": "squares", "version": "5.5", "frameRate": 10, "armature": [{
        "name": "squares", "bone": [{"name": "root"}],
        "slot": [{"name": "red", "parent": "root"}, {"name": "blue", "parent": "root"})" +
           extraSlots + R"(],
        "skin": [{"name": "", "slot": [{"name": "red", "display": [{"name": "red"}]},
                                       {"name": "blue", "display": [{"name": "blue"}]}]},
                 {"name": "swapped", "slot": [{"name": "red", "display": [{"name": "green"}]}]}],
        "animation": [{"name": "swap", "duration": 20, "playTimes": 1,
                       "zOrder": {"frame": [)" +
           zOrderKeys + "]}}]}]}";
}

constexpr const char* kRedForward =
    R"({"duration": 10}, {"duration": 10, "zOrder": [0, 1]}, {"duration": 0})";

class SquaresTest : public ::testing::Test {
protected:
    ArmatureNode* add(const std::string& skeletonText) {
        Log::clearHistory();
        std::string atlas =
            test::writeSolidAtlas(dir_, {{"red", kRed}, {"blue", kBlue}, {"green", kGreen}});
        std::string skeleton = dir_.write("squares_ske.json", skeletonText);
        ArmatureNode* node = ArmatureNode::create(skeleton, atlas);
        node->setPosition(kSide / 2, kSide / 2);
        stage_.scene()->addChild(node);
        return node;
    }
    Color4B centre() {
        return test::renderNode(*stage_.scene(), kSide, kSide)->pixelAt(kSide / 2, kSide / 2);
    }
    std::vector<std::string> drawnRegions(const ArmatureNode& node) {
        std::vector<std::string> names;
        for (const DrawItem& item : node.getArmature()->drawList()) {
            names.push_back(item.region->name);
        }
        return names;
    }

    TestTempDir dir_;
    test::Stage stage_{Size(kSide, kSide)};
};

// The key at frame 10 moves slot 0 (red) one place forward, over blue; the closing key at frame
// 20 has no order and brings the setup order back.
TEST_F(SquaresTest, DrawOrderKeySwapsTwoSlots) {
    ArmatureNode* node = add(squares(kRedForward));
    ASSERT_TRUE(node->play("swap", 1));
    test::expectColorNear(centre(), kBlue);
    stage_.advance(0.5f);
    test::expectColorNear(centre(), kBlue);
    stage_.advance(1.0f);
    test::expectColorNear(centre(), kRed);
    stage_.advance(1.0f);
    EXPECT_TRUE(node->getArmature()->isCompleted());
    test::expectColorNear(centre(), kBlue);
}

struct OrderCase {
    const char* label;
    const char* offsets;
    std::vector<std::string> drawn;
    bool logged = false;  // a key that cannot be honoured is named in the log
};

class DragonBonesDrawOrder : public SquaresTest, public ::testing::WithParamInterface<OrderCase> {};

// Four slots red, blue, green, red again ("again"): each named slot moves by its offset and the
// rest fill the places left in their setup order; a key that cannot be honoured keeps the setup
// order rather than losing a slot.
TEST_P(DragonBonesDrawOrder, OffsetsPlaceTheNamedSlots) {
    ArmatureNode* node =
        add(squares(std::string(R"({"duration": 20, "zOrder": )") + GetParam().offsets + "}",
                    R"(, {"name": "green", "parent": "root"},
                                        {"name": "again", "parent": "root"})"));
    const auto& lines = Log::history();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("draw-order keys that cannot be honoured") !=
                                       std::string::npos;
                            }),
              GetParam().logged ? 1 : 0);
    // The extra slots borrow their displays through a display swap from the same data.
    auto* armature = node->getArmature();
    auto skeleton = SkeletonData::loadFile(dir_.file("squares_ske.json"));
    auto atlas = TextureAtlasData::loadFile(dir_.file("solid_tex.json"));
    ASSERT_TRUE(armature->replaceSlotDisplay("green", 0, {skeleton, atlas, "", "red", "green"}));
    ASSERT_TRUE(armature->replaceSlotDisplay("again", 0, {skeleton, atlas, "", "red", "red"}));
    ASSERT_TRUE(node->play("swap", 1));
    stage_.step();
    EXPECT_EQ(drawnRegions(*node), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesDrawOrder,
    ::testing::Values(
        OrderCase{"none", "[]", {"red", "blue", "green", "red"}},
        OrderCase{"lastToBack", "[3, -3]", {"red", "red", "blue", "green"}},
        OrderCase{"firstToFront", "[0, 3]", {"blue", "green", "red", "red"}},
        OrderCase{"twoMoves", "[0, 2, 1, -1]", {"blue", "green", "red", "red"}},
        OrderCase{"pastTheEnd", "[1, 5]", {"red", "blue", "green", "red"}, true},
        OrderCase{"samePlaceTwice", "[0, 1, 2, -1]", {"red", "blue", "green", "red"}, true},
        OrderCase{"notNumbers", R"(["a", 1])", {"red", "blue", "green", "red"}, true}),
    [](const auto& info) { return std::string(info.param.label); });

// A named skin replaces the displays of the slots it names; the others keep the default skin's.
TEST_F(SquaresTest, SecondSkinReplacesItsSlotsDisplays) {
    ArmatureNode* node = add(squares(kRedForward));
    Armature* armature = node->getArmature();
    EXPECT_EQ(drawnRegions(*node), (std::vector<std::string>{"red", "blue"}));
    ASSERT_TRUE(armature->setSkin("swapped"));
    EXPECT_EQ(drawnRegions(*node), (std::vector<std::string>{"green", "blue"}));
    ASSERT_TRUE(node->play("swap", 1));
    stage_.advance(1.5f);
    test::expectColorNear(centre(), kGreen);
    ASSERT_TRUE(armature->setSkin(""));
    EXPECT_EQ(drawnRegions(*node), (std::vector<std::string>{"blue", "red"}));
    Log::clearHistory();
    EXPECT_FALSE(armature->setSkin("missing"));
    EXPECT_EQ(Log::history().size(), 1u);
}

struct BlendCase {
    const char* mode;
    Color4B expected;
};

class DragonBonesBlend : public ::testing::TestWithParam<BlendCase> {};

// A dark grey square (64) under a (100, 50, 0) square whose slot has the blend mode: each result
// worked out from the operator's formula on those two colours.
TEST_P(DragonBonesBlend, SlotCombinesWithWhatIsBelow) {
    TestTempDir dir;
    std::string atlas =
        test::writeSolidAtlas(dir, {{"dark", {64, 64, 64, 255}}, {"glow", {100, 50, 0, 255}}});
    std::string skeleton = dir.write("blend_ske.json", std::string(R"({"armature": [{"name": "b",
        "bone": [{"name": "root"}],
        "slot": [{"name": "dark", "parent": "root"},
                 {"name": "glow", "parent": "root", "blendMode": ")") +
                                                           GetParam().mode + R"("}],
        "skin": [{"slot": [{"name": "dark", "display": [{"name": "dark"}]},
                           {"name": "glow", "display": [{"name": "glow"}]}]}]}]})");
    test::Stage stage{Size(kSide, kSide)};
    ArmatureNode* node = ArmatureNode::create(skeleton, atlas);
    node->setPosition(kSide / 2, kSide / 2);
    stage.scene()->addChild(node);
    RefPtr<Image> image = test::renderNode(*stage.scene(), kSide, kSide);
    test::expectColorNear(image->pixelAt(kSide / 2, kSide / 2), GetParam().expected, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, DragonBonesBlend,
                         ::testing::Values(BlendCase{"normal", {100, 50, 0, 255}},
                                           BlendCase{"add", {164, 114, 64, 255}},
                                           BlendCase{"multiply", {25, 13, 0, 255}},
                                           BlendCase{"screen", {139, 101, 64, 255}},
                                           BlendCase{"darken", {64, 50, 0, 255}},
                                           BlendCase{"lighten", {100, 64, 64, 255}},
                                           BlendCase{"difference", {36, 14, 64, 255}}),
                         [](const auto& info) { return std::string(info.param.mode); });

// effect_5_5 draws its petals with "add": where a petal lies, the picture is brighter than the
// same armature drawn with every slot normal.
TEST(DragonBonesBlend, AdditiveExportIsBrighterThanItsSource) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture("effect_5_5/effect_ske.json"));
    auto atlas = TextureAtlasData::loadFile(dragonBonesFixture("effect_5_5/effect_tex.json"));
    ASSERT_EQ(skeleton->armature()->slots[0].blend, Renderer::Blend::Additive);
    test::Stage stage{Size(160, 160)};
    ArmatureNode* node = ArmatureNode::createWithData(skeleton, atlas);
    node->setPosition(80, 40);
    node->setScale(0.4f);
    stage.scene()->addChild(node);
    ASSERT_TRUE(node->play("skill", 1));
    stage.advance(2.0f);
    RefPtr<Image> added = test::renderNode(*stage.scene(), 160, 160);
    // The same pose drawn normally: every item drawn over, not added.
    auto renderer = CairoRenderer::create(Size(160, 160));
    renderer->clear({0, 0, 0, 255});
    RefPtr<Texture> texture = create<Texture>(*create<Image>(atlas->imagePath()));
    for (DrawItem item : node->getArmature()->drawList()) {
        Color4B c = item.color.applyToWhite();
        AffineTransform t = node->getNodeToParentTransform() * item.transform;
        if (item.isMesh()) {
            renderer->drawTriangles(*texture, {*item.positions, *item.texCoords, *item.triangles},
                                    t, c.a / 255.0f, {c.r, c.g, c.b});
        }
    }
    renderer->finish();
    RefPtr<Image> normal = renderer->readPixels();
    long addedSum = 0, normalSum = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            Color4B a = added->pixelAt(x, y), n = normal->pixelAt(x, y);
            addedSum += a.r + a.g + a.b;
            normalSum += n.r + n.g + n.b;
        }
    }
    EXPECT_GT(normalSum, 0);
    EXPECT_GT(addedSum, normalSum * 11 / 10);
}

// replace_slot_display_5_0: the movie clip's ball slot shows display 4 from frame 8; put there
// the weapon image of the other file, and then that file's whole armature, which draws its own
// mesh and images from its own atlas.
TEST(DragonBonesDisplaySwap, DisplaysComeFromAnotherFile) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto fixture = [](const char* file) {
        return dragonBonesFixture(std::string("replace_slot_display_5_0/") + file);
    };
    auto mainSkeleton = SkeletonData::loadFile(fixture("main_ske.json"));
    auto mainAtlas = TextureAtlasData::loadFile(fixture("main_tex.json"));
    auto movie =
        Armature::build(SkeletonData::loadFile(fixture("replace_ske.json")),
                        TextureAtlasData::loadFile(fixture("replace_tex.json")), "MyDisplay");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(movie->replaceSlotDisplay(
        "ball", 4, {mainSkeleton, mainAtlas, "", "weapon", "weapon_1004_1"}));
    ASSERT_TRUE(movie->play("newAnimation", 0));
    movie->advanceTime(10.0f / 24);
    ASSERT_EQ(movie->drawList().size(), 1u);
    EXPECT_EQ(movie->drawList()[0].atlas, mainAtlas.get());
    EXPECT_EQ(movie->drawList()[0].region, mainAtlas->region("weapon_1004_1"));

    ASSERT_TRUE(
        movie->replaceSlotDisplay("ball", 4, {mainSkeleton, mainAtlas, "MyArmature", "", ""}));
    movie->advanceTime(1.0f / 24);
    ASSERT_NE(movie->nestedArmature("ball"), nullptr);
    EXPECT_EQ(movie->nestedArmature("ball")->currentAnimationName(), "idle");
    int meshes = 0;
    for (const DrawItem& item : movie->drawList()) {
        EXPECT_EQ(item.atlas, mainAtlas.get());
        meshes += item.isMesh();
    }
    EXPECT_EQ(meshes, 1);
    EXPECT_GE(movie->drawList().size(), 3u);

    Log::clearHistory();
    EXPECT_FALSE(
        movie->replaceSlotDisplay("ball", 11, {mainSkeleton, mainAtlas, "MyArmature", "", ""}));
    EXPECT_FALSE(
        movie->replaceSlotDisplay("none", 0, {mainSkeleton, mainAtlas, "MyArmature", "", ""}));
    EXPECT_FALSE(
        movie->replaceSlotDisplay("ball", 0, {mainSkeleton, mainAtlas, "", "weapon", "x"}));
    EXPECT_EQ(Log::history().size(), 3u);
}

}  // namespace
}  // namespace nubo
