/*
 * Runs exported DragonBones files and small hand-written JSON texts through the loaders and checks
 * what comes out. The usual path is SkeletonData and TextureAtlasData from a file or string, then
 * Armature::build, then play and repeated advanceTime, with the draw list or bone count examined
 * at the end. Most tests are tables: a struct holds one row of input and expectation, and a TEST_P
 * body runs once for each row. Several tests judge the loader by what it logged. They share the
 * process-wide Log history, so it has to be cleared before the step under test and counted after
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/dragonbones/Armature.h"
#include "engine/dragonbones/SkeletonData.h"
#include "engine/dragonbones/TextureAtlasData.h"
#include "support/CaseNames.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"

namespace nubo {
namespace {

// One exported set and what its first armature must contain. The three paths are relative to the
// fixture folder; bones and slots count the first armature only, not the whole file.
struct FixtureSet {
    const char* skeleton;
    const char* atlas;
    const char* firstArmature;
    std::size_t bones;
    std::size_t slots;
    const char* firstAnimation;
    const char* image;
};

class DragonBonesFixtureSets : public ::testing::TestWithParam<FixtureSet> {};

// Every exported set loads, builds its first armature, plays its first animation and has
// something to draw once it has run for a while.
TEST_P(DragonBonesFixtureSets, LoadsBuildsAndPlays) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    const FixtureSet& set = GetParam();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture(set.skeleton));
    auto atlas = TextureAtlasData::loadFile(dragonBonesFixture(set.atlas));
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(atlas, nullptr);
    // The expected value is the complete fixture path, so the atlas has to give back its image
    // name joined to the folder the atlas file was read from, not the bare name in the JSON.
    EXPECT_EQ(atlas->imagePath(), dragonBonesFixture(set.image));
    EXPECT_GT(atlas->regionCount(), 0u);

    // Called without a name, armature() has to give the armature the table lists as first in the
    // file.
    const ArmatureData* data = skeleton->armature();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, set.firstArmature);
    EXPECT_EQ(data->bones.size(), set.bones);
    EXPECT_EQ(data->slots.size(), set.slots);
    // Parents must come before their children, so that a single forward pass over the bones can
    // rely on the parent being done. Bone 0 therefore needs a negative parent index, and bone 5
    // may only hang from bones 0 to 4 or from none. The cast keeps the comparison signed; against
    // an unsigned index, -1 would turn into a huge number and fail.
    for (std::size_t i = 0; i < data->bones.size(); ++i) {
        EXPECT_LT(data->bones[i].parent, static_cast<int>(i)) << data->bones[i].name;
    }
    // This has to stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_FALSE(data->animations.empty());
    EXPECT_EQ(data->animations.front().name, set.firstAnimation);

    auto armature = Armature::build(skeleton, atlas);
    ASSERT_NE(armature, nullptr);
    // A play count of 0 loops without end. The 120 steps below cover two seconds, so a shorter
    // animation played once would already have finished and the isPlaying check would fail.
    ASSERT_TRUE(armature->play(set.firstAnimation, 0));
    for (int frame = 0; frame < 120; ++frame) {
        armature->advanceTime(1.0f / 60);
    }
    EXPECT_TRUE(armature->isPlaying());
    EXPECT_FALSE(armature->drawList().empty());
    for (const DrawItem& item : armature->drawList()) {
        // A null region ends the test at the first bad item. The finite check catches a NaN or
        // infinity that came down through the bone transforms.
        ASSERT_NE(item.region, nullptr);
        EXPECT_TRUE(std::isfinite(item.transform.tx) && std::isfinite(item.transform.ty));
    }
}

// The skeleton path names the case because it is the column that differs in every row; two rows
// share the replace_slot_display_5_0 folder, and GoogleTest needs unique names within a suite.
INSTANTIATE_TEST_SUITE_P(
    AllExports, DragonBonesFixtureSets,
    ::testing::Values(
        FixtureSet{"knight_4_5/Knight.json", "knight_4_5/Knight_texture_1.json", "arrow", 1, 1,
                   "idle", "knight_4_5/Knight_texture_1.png"},
        FixtureSet{"dragonboy_4_5/DragonBoy.json", "dragonboy_4_5/DragonBoy_texture_1.json",
                   "DragonBoy", 18, 18, "stand", "dragonboy_4_5/DragonBoy_texture_1.png"},
        FixtureSet{"dragon_boy_5_0/dragon_boy_ske.json", "dragon_boy_5_0/dragon_boy_tex.json",
                   "DragonBoy", 19, 18, "stand", "dragon_boy_5_0/dragon_boy_tex.png"},
        FixtureSet{"dragon_5_5/Dragon_ske.json", "dragon_5_5/Dragon_tex.json", "Dragon", 19, 18,
                   "stand", "dragon_5_5/Dragon_tex.png"},
        FixtureSet{"mecha_1406_5_5/mecha_1406_ske.json", "mecha_1406_5_5/mecha_1406_tex.json",
                   "mecha_1406", 17, 13, "idle", "mecha_1406_5_5/mecha_1406_tex.png"},
        FixtureSet{"progress_bar_5_5/progress_bar_ske.json",
                   "progress_bar_5_5/progress_bar_tex.json", "progress_bar", 5, 4, "idle",
                   "progress_bar_5_5/progress_bar_tex.png"},
        FixtureSet{"effect_5_5/effect_ske.json", "effect_5_5/effect_tex.json", "flower", 36, 32,
                   "skill", "effect_5_5/effect_tex.png"},
        FixtureSet{"starter_5_5/starter_ske.json", "starter_5_5/starter_tex.json", "starter", 11, 6,
                   "throw", "starter_5_5/starter_tex.png"},
        FixtureSet{"replace_slot_display_5_0/main_ske.json",
                   "replace_slot_display_5_0/main_tex.json", "MyArmature", 3, 4, "idle",
                   "replace_slot_display_5_0/main_tex.png"},
        FixtureSet{"replace_slot_display_5_0/replace_ske.json",
                   "replace_slot_display_5_0/replace_tex.json", "MyMesh", 1, 3, "newAnimation",
                   "replace_slot_display_5_0/replace_tex.png"},
        FixtureSet{"dragon_4_5/Dragon.json", "dragon_4_5/texture.json", "Dragon", 19, 18, "stand",
                   "dragon_4_5/texture.png"}),
    test::namedBy(&FixtureSet::skeleton));

// Counts matching lines, not matches: a line holding the text twice counts once. It looks at the
// whole history, so lines left by earlier tests count too unless the caller clears it first.
std::size_t logLinesContaining(const std::string& text) {
    const auto& lines = Log::history();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

// The same eleven skeletons as in the AllExports table, kept by hand. A new export has to be added
// to both lists to get both checks.
constexpr const char* kAllSkeletons[] = {"knight_4_5/Knight.json",
                                         "dragonboy_4_5/DragonBoy.json",
                                         "dragon_boy_5_0/dragon_boy_ske.json",
                                         "dragon_5_5/Dragon_ske.json",
                                         "mecha_1406_5_5/mecha_1406_ske.json",
                                         "progress_bar_5_5/progress_bar_ske.json",
                                         "effect_5_5/effect_ske.json",
                                         "starter_5_5/starter_ske.json",
                                         "replace_slot_display_5_0/main_ske.json",
                                         "replace_slot_display_5_0/replace_ske.json",
                                         "dragon_4_5/Dragon.json"};

class DragonBonesEveryFeature : public ::testing::TestWithParam<const char*> {};

// Meshes, deforms, IK, events, sounds, actions, blend modes and nested armatures are all read:
// no exported set leaves anything out or finds anything broken.
TEST_P(DragonBonesEveryFeature, ExportLoadsWithNothingSkipped) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    // Clearing comes before the load, or a skipped feature logged by an earlier test in the same
    // process would fail this one.
    Log::clearHistory();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture(GetParam()));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->skippedFeatures().empty());
    // A search for absent text also passes if the wording of the message changes.
    // LogsEachKindOncePerFile guards against that by requiring the phrase "are not supported" to
    // appear.
    EXPECT_EQ(logLinesContaining("not supported"), 0u);
    EXPECT_EQ(logLinesContaining("malformed"), 0u);
}

// With no naming function the cases are known by their position in the array, from 0 for the
// knight to 10 for dragon_4_5.
INSTANTIATE_TEST_SUITE_P(Fixtures, DragonBonesEveryFeature, ::testing::ValuesIn(kAllSkeletons));

// One thing the loader reads past. The display is raw JSON pasted into the skeleton text, and
// feature serves twice: as the key looked up in skippedFeatures() and as the start of the expected
// log line.
struct SkippedCase {
    const char* label;
    const char* display;  // a display of slot "s", given twice
    const char* blendMode;
    const char* feature;
};

class DragonBonesSkippedFeatures : public ::testing::TestWithParam<SkippedCase> {};

// What the game cannot use is read past and named once per file however often it occurs; the
// rest of the file still loads and builds.
TEST_P(DragonBonesSkippedFeatures, LogsEachKindOncePerFile) {
    const SkippedCase& c = GetParam();
    Log::clearHistory();
    std::string slot =
        std::string(R"({"name": "s", "parent": "b", "blendMode": ")") + c.blendMode + "\"}";
    // Slot "s" gets the display twice and slot "t" once, and both slots carry the blend mode. An
    // unsupported display thus occurs three times and an unsupported blend mode twice, across two
    // slots, so a loader that logged per occurrence or per slot would exceed the single line
    // expected below.
    auto skeleton = SkeletonData::loadText(
        std::string(R"({"armature": [{"name": "a", "bone": [{"name": "b"}], "slot": [)") + slot +
            "," + R"({"name": "t", "parent": "b", "blendMode": ")" + c.blendMode +
            R"("}], "skin": [{"slot": [{"name": "s", "display": [)" + c.display + "," + c.display +
            R"(]}, {"name": "t", "display": [)" + c.display + "]}]}]}]}",
        c.label);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->skippedFeatures().count(c.feature), 1u);
    EXPECT_EQ(logLinesContaining(std::string(c.feature) + " are not supported"), 1u);
    EXPECT_NE(Armature::build(skeleton, nullptr), nullptr);
}

// The quotes inside a feature such as "text" displays are part of the message and must match. In
// the eraseBlend row the display is an ordinary image, so only the blend mode is there to be
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesSkippedFeatures,
    ::testing::Values(
        SkippedCase{"boundingBox",
                    R"({"type": "boundingBox", "name": "hit", "vertices": [0, 0, 1, 0, 1, 1]})",
                    "normal", "bounding boxes"},
        SkippedCase{"text", R"({"type": "text", "name": "label", "text": "Hi"})", "add",
                    "\"text\" displays"},
        SkippedCase{"eraseBlend", R"({"name": "image"})", "erase", "\"erase\" blend modes"}),
    [](const auto& info) { return std::string(info.param.label); });

// A plain TEST can share this suite name because the parameterised cases are registered under
// their prefix, as Table/DragonBonesSkippedFeatures.
TEST(DragonBonesSkippedFeatures, CleanFileLogsNothingSkipped) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    Log::clearHistory();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture("dragon_5_5/Dragon_ske.json"));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->skippedFeatures().empty());
    EXPECT_EQ(logLinesContaining("not supported"), 0u);
}

// The knight's arm slot shows an image its atlas lacks: the armature builds, says which image
// is missing and draws the rest.
TEST(DragonBonesAtlas, DisplayMissingFromAtlasIsLoggedAndNotDrawn) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture("knight_4_5/Knight.json"));
    auto atlas = TextureAtlasData::loadFile(dragonBonesFixture("knight_4_5/Knight_texture_1.json"));
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(atlas, nullptr);
    // Establishes the premise: if the atlas did have this image, the checks below would prove
    // nothing.
    EXPECT_EQ(atlas->region("knightFolder/hand"), nullptr);
    // Cleared after both loads, so the count covers only what build itself logs.
    Log::clearHistory();
    // The third argument picks an armature by name; the first one in this file is "arrow", which
    // the test does not want.
    auto arm = Armature::build(skeleton, atlas, "knightFolder/armOutside");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(logLinesContaining("has no image knightFolder/hand"), 1u);
    for (const DrawItem& item : arm->drawList()) {
        EXPECT_NE(item.region->name, "knightFolder/hand");
    }
}

// A trimmed entry keeps its frame; an untrimmed one's frame is its own size.
TEST(DragonBonesAtlas, ReadsTrimmedAndUntrimmedRegions) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto atlas = TextureAtlasData::loadFile(dragonBonesFixture("dragon_5_5/Dragon_tex.json"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->imageSize(), Size(1024, 1024));
    const TextureRegion* body = atlas->region("parts/body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->x, 1);
    EXPECT_EQ(body->y, 397);
    EXPECT_EQ(body->width, 235);
    EXPECT_EQ(body->height, 347);
    // The frame is one pixel larger each way than the stored rectangle, 236 by 348 against 235 by
    // 347. Mixing up the two sizes would show here.
    EXPECT_EQ(body->frameWidth, 236);
    EXPECT_EQ(body->frameHeight, 348);
    const TextureRegion* tail = atlas->region("parts/tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->frameWidth, 216);
    EXPECT_EQ(tail->frameHeight, 278);
    EXPECT_FALSE(tail->rotated);
}

// A skeleton text and whether it should load at all. The label is also passed to the loader as the
// source name, which is how a failure is found in the log.
struct BrokenInput {
    const char* label;
    const char* text;
    bool loads;
};

class DragonBonesBrokenSkeletons : public ::testing::TestWithParam<BrokenInput> {};

// Damaged or hostile skeleton text never crashes: it either fails with a log line or loads
// what is usable, and whatever loads can be built and played.
TEST_P(DragonBonesBrokenSkeletons, FailCleanlyOrLoadWhatIsUsable) {
    const BrokenInput& c = GetParam();
    Log::clearHistory();
    auto skeleton = SkeletonData::loadText(c.text, c.label);
    // Only an EXPECT, so the test goes on and follows what really happened: a null skeleton must
    // have logged its label exactly once, any other must survive being built and played.
    EXPECT_EQ(skeleton != nullptr, c.loads);
    if (!skeleton) {
        EXPECT_EQ(logLinesContaining(c.label), 1u);
        return;
    }
    auto armature = Armature::build(skeleton, nullptr);
    ASSERT_NE(armature, nullptr);
    // The result of play is left unchecked, since getting through a second of playback, ten steps
    // of 0.1 s, is the point. The parentCycle row has no animations and skips this loop, leaving
    // the build and the bone count as its test.
    for (const AnimationData& a : armature->data().animations) {
        armature->play(a.name, 3);
        for (int i = 0; i < 10; ++i) {
            armature->advanceTime(0.1f);
        }
    }
    EXPECT_GT(armature->boneCount(), 0u);
}

// The failing rows are not valid JSON or hold no armature with a named bone. The loading rows keep
// at least one. wrongTypesEverywhere puts a wrong type or value in nearly every field around bone
// "b". parentCycle has "a" and "b" as each other's parent and "c" as its own, so walking up the
// parents without a guard would never end. In hugeNumbers 1e300 is beyond the range of a float,
// about 3.4e38, while 1e38 still fits but overflows once multiplied by ten.
INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesBrokenSkeletons,
    ::testing::Values(
        BrokenInput{"notJson", "this is not json", false},
        BrokenInput{"truncated", "{\"armature\":[{\"name\":\"a\",\"bone\":[", false},
        BrokenInput{"topLevelArray", "[1,2,3]", false},
        BrokenInput{"noArmature", "{\"name\":\"x\",\"frameRate\":24}", false},
        BrokenInput{"armatureNotArray", "{\"armature\":{\"name\":\"a\"}}", false},
        BrokenInput{"armatureOfNumbers", "{\"armature\":[1,\"a\",null]}", false},
        BrokenInput{"bonesWithoutNames", "{\"armature\":[{\"bone\":[{\"name\":5},{}]}]}", false},
        BrokenInput{"wrongTypesEverywhere",
                    "{\"frameRate\":\"fast\",\"armature\":[{\"frameRate\":-3,\"bone\":[{\"name\":"
                    "\"b\",\"parent\":7,\"transform\":\"x\",\"length\":[]}],\"slot\":[{\"name\":"
                    "\"s\",\"parent\":\"b\",\"displayIndex\":\"one\",\"color\":[1]}],\"skin\":[1,"
                    "{\"slot\":[{\"name\":\"s\",\"display\":[7,{\"name\":null}]}]}],"
                    "\"animation\":[{\"name\":\"a\",\"duration\":\"x\",\"playTimes\":1e40,"
                    "\"bone\":[{\"name\":\"b\",\"scale\":0,\"frame\":[1,{\"transform\":null,"
                    "\"tweenEasing\":\"NaN\",\"duration\":null,\"curve\":[\"a\",1]}]}],"
                    "\"slot\":[{\"name\":\"s\",\"colorFrame\":[{\"value\":5,\"duration\":-4}]}]}"
                    "]}]}",
                    true},
        BrokenInput{"parentCycle",
                    "{\"armature\":[{\"bone\":[{\"name\":\"a\",\"parent\":\"b\"},{\"name\":\"b\","
                    "\"parent\":\"a\"},{\"name\":\"c\",\"parent\":\"c\"}]}]}",
                    true},
        BrokenInput{"hugeNumbers",
                    "{\"armature\":[{\"bone\":[{\"name\":\"a\",\"transform\":{\"x\":1e300,"
                    "\"skX\":1e38}}],\"animation\":[{\"name\":\"a\",\"duration\":1e38,"
                    "\"bone\":[{\"name\":\"a\",\"translateFrame\":[{\"duration\":1e38,"
                    "\"tweenEasing\":0,\"x\":1e38},{\"duration\":0}]}]}]}]}",
                    true}),
    test::namedBy(&BrokenInput::label));

TEST(DragonBonesBrokenSkeletons, DeeplyNestedInputFailsWithoutExhaustingTheStack) {
    // A parser that calls itself for each bracket would need 200000 nested calls here. Both
    // loaders have to give up and return null instead.
    std::string nested(200000, '[');
    EXPECT_EQ(SkeletonData::loadText(nested, "nested"), nullptr);
    EXPECT_EQ(TextureAtlasData::loadText(nested, "", "nested"), nullptr);
}

// imagePath is the expected result after joining with the folder. It is compared only when the
// atlas loads, so the failing rows leave it blank.
struct BrokenAtlas {
    const char* label;
    const char* text;
    bool loads;
    const char* imagePath;
};

class DragonBonesBrokenAtlases : public ::testing::TestWithParam<BrokenAtlas> {};

// An atlas may only name an image inside its own folder; anything else leaves no image path.
TEST_P(DragonBonesBrokenAtlases, FailCleanlyOrKeepTheImageInsideItsFolder) {
    const BrokenAtlas& c = GetParam();
    // "art" stands for the folder the atlas came from, so a.png has to come back as art/a.png.
    auto atlas = TextureAtlasData::loadText(c.text, "art", c.label);
    ASSERT_EQ(atlas != nullptr, c.loads);
    if (atlas) {
        EXPECT_EQ(atlas->imagePath(), c.imagePath);
    }
}

// SubTexture must be present and be an array, though it may be empty, and a stray 7 among its
// entries does not spoil the load. A bad image path does not either: the atlas still loads when
// the path climbs out with "..", is absolute or is a number.
INSTANTIATE_TEST_SUITE_P(
    Table, DragonBonesBrokenAtlases,
    ::testing::Values(
        BrokenAtlas{"notJson", "<xml/>", false, ""},
        BrokenAtlas{"noSubTextures", "{\"imagePath\":\"a.png\"}", false, ""},
        BrokenAtlas{"subTexturesNotArray", "{\"SubTexture\":{}}", false, ""},
        BrokenAtlas{"plain", "{\"imagePath\":\"a.png\",\"SubTexture\":[{\"name\":\"x\"},7]}", true,
                    "art/a.png"},
        BrokenAtlas{"parentFolder", "{\"imagePath\":\"../secret.png\",\"SubTexture\":[]}", true,
                    ""},
        BrokenAtlas{"absolute", "{\"imagePath\":\"/etc/passwd\",\"SubTexture\":[]}", true, ""},
        BrokenAtlas{"imagePathNumber", "{\"imagePath\":3,\"SubTexture\":[]}", true, ""}),
    test::namedBy(&BrokenAtlas::label));

}  // namespace
}  // namespace nubo
