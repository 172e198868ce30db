#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/dragonbones/ArmatureNode.h"
#include "support/Stage.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"

namespace nubo {
namespace {

constexpr float kTolerance = 1e-3f;

// "tick" loops 10 frames at 10 fps: event "start" (with text "go") on frame 0, event "middle"
// and sound "ding" on frame 5, event "end" on the closing key at frame 10. "left" and "right"
// hold bone "b" at x -10 and +10; "right" fades in over 0.5 s.
std::shared_ptr<const SkeletonData> ticker() {
    return SkeletonData::loadText(R"({"name": "tick", "version": "5.5", "frameRate": 10,
        "armature": [{"name": "tick", "bone": [{"name": "root"}, {"name": "b", "parent": "root"}],
            "animation": [
                {"name": "tick", "duration": 10, "playTimes": 0, "frame": [
                    {"duration": 5, "events": [{"name": "start", "strings": ["go"]}]},
                    {"duration": 5, "events": [{"name": "middle"}], "sound": "ding"},
                    {"duration": 0, "events": [{"name": "end"}]}]},
                {"name": "left", "duration": 10, "playTimes": 0, "bone": [{"name": "b",
                    "translateFrame": [{"duration": 10, "x": -10}]}]},
                {"name": "right", "duration": 10, "playTimes": 0, "fadeInTime": 0.5,
                    "bone": [{"name": "b", "translateFrame": [{"duration": 10, "x": 10}]}]}]
        }]})",
                                  "tick");
}

struct StepCase {
    const char* label;
    float step;
    int steps;
};

class DragonBonesEvents : public ::testing::TestWithParam<StepCase> {};

// Over 2.7 s of one-second loops the clock passes frame 0 three times (0, 1, 2 s), frame 5
// three times (0.5, 1.5, 2.5 s) and the closing frame twice (1 and 2 s): each is delivered that
// often however the time is cut up, a loop boundary delivering both its ends.
TEST_P(DragonBonesEvents, DeliveredOncePerPass) {
    auto armature = Armature::build(ticker(), nullptr);
    std::map<std::string, int> counts;
    std::vector<ArmatureEvent> firstPass;
    armature->setEventListener([&](const ArmatureEvent& e) {
        ++counts[e.name];
        if (firstPass.size() < 4) {
            firstPass.push_back(e);
        }
    });
    ASSERT_TRUE(armature->play("tick", 0));
    for (int i = 0; i < GetParam().steps; ++i) {
        armature->advanceTime(GetParam().step);
    }
    EXPECT_EQ(counts["start"], 3);
    EXPECT_EQ(counts["middle"], 3);
    EXPECT_EQ(counts["ding"], 3);
    EXPECT_EQ(counts["end"], 2);
    ASSERT_EQ(firstPass.size(), 4u);
    EXPECT_EQ(firstPass[0].name, "start");
    EXPECT_EQ(firstPass[0].data, "go");
    EXPECT_EQ(firstPass[0].animation, "tick");
    EXPECT_FLOAT_EQ(firstPass[0].time, 0);
    EXPECT_EQ(firstPass[1].kind, ArmatureEvent::Kind::Event);
    EXPECT_EQ(firstPass[2].kind, ArmatureEvent::Kind::Sound);
    EXPECT_FLOAT_EQ(firstPass[2].time, 0.5f);
    EXPECT_EQ(firstPass[3].name, "end");
    EXPECT_FLOAT_EQ(firstPass[3].time, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DragonBonesEvents,
                         ::testing::Values(StepCase{"at60fps", 1.0f / 60, 162},
                                           StepCase{"at7fps", 1.0f / 7, 19},
                                           StepCase{"inOneJump", 2.7f, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

// The progress bar's one pass (100 frames at 24 fps, played once) announces its start, middle
// and end to the node's listener once each, with the keyframes' times, and nothing after.
TEST(DragonBonesEvents, ProgressBarTellsItsListenerOncePerPass) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    test::Stage stage{Size(64, 64)};
    ArmatureNode* node =
        ArmatureNode::create(dragonBonesFixture("progress_bar_5_5/progress_bar_ske.json"),
                             dragonBonesFixture("progress_bar_5_5/progress_bar_tex.json"));
    stage.scene()->addChild(node);
    std::vector<std::pair<std::string, float>> heard;
    node->setEventListener([&](const ArmatureEvent& e) { heard.emplace_back(e.name, e.time); });
    ASSERT_TRUE(node->play("idle", -1));
    stage.advance(6);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].first, "startEvent");
    EXPECT_EQ(heard[1].first, "middleEvent");
    EXPECT_NEAR(heard[1].second, 50.0f / 24, kTolerance);
    EXPECT_EQ(heard[2].first, "completeEvent");
    EXPECT_NEAR(heard[2].second, 100.0f / 24, kTolerance);
    EXPECT_TRUE(node->getArmature()->isCompleted());
}

// 4.5 keyframes carry event, sound and action as plain strings: all three reach the listener.
TEST(DragonBonesEvents, LegacyKeyframeDeliversEventSoundAndAction) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto armature = Armature::build(
        SkeletonData::loadFile(dragonBonesFixture("dragon_4_5/Dragon.json")), nullptr);
    std::vector<std::pair<ArmatureEvent::Kind, std::string>> heard;
    armature->setEventListener([&](const ArmatureEvent& e) { heard.emplace_back(e.kind, e.name); });
    ASSERT_TRUE(armature->play("stand", 1));
    armature->advanceTime(1.0f / 60);
    using Kind = ArmatureEvent::Kind;
    EXPECT_EQ(heard, (std::vector<std::pair<Kind, std::string>>{{Kind::Event, "I'm an event"},
                                                                {Kind::Sound, "SOUNDWAVES"},
                                                                {Kind::Action, "Attack bruh"}}));
}

float boneX(const Armature& armature) {
    return armature.boneLocalTransform(armature.boneIndex("b")).tx;
}

struct FadeCase {
    const char* label;
    float fade;     // -1: the animation's own 0.5 s
    float seconds;  // after switching
    float x;
};

class DragonBonesFade : public ::testing::TestWithParam<FadeCase> {};

// Switching from "left" (-10) to "right" (+10) mixes the two poses over the fade: a quarter
// second into a half-second fade the bone is half way, at 0.
TEST_P(DragonBonesFade, MixesTheTwoAnimations) {
    auto armature = Armature::build(ticker(), nullptr);
    ASSERT_TRUE(armature->play("left", 0));
    armature->advanceTime(0.2f);
    EXPECT_NEAR(boneX(*armature), -10, kTolerance);
    ASSERT_TRUE(armature->play("right", 0, GetParam().fade));
    armature->advanceTime(GetParam().seconds);
    EXPECT_NEAR(boneX(*armature), GetParam().x, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, DragonBonesFade,
                         ::testing::Values(FadeCase{"ownFadeStart", -1, 0, -10},
                                           FadeCase{"ownFadeHalfWay", -1, 0.25f, 0},
                                           FadeCase{"ownFadeDone", -1, 0.6f, 10},
                                           FadeCase{"shortFadeHalfWay", 0.1f, 0.05f, 0},
                                           FadeCase{"noFade", 0, 0, 10}),
                         [](const auto& info) { return std::string(info.param.label); });

// A 20-frame walk at 24 fps looped for ten minutes of 1/60 s frames lands on the pose of the
// same time into a single loop, worked out in double precision (601 s is 721 loops and 4
// frames, give or take the rounding of 1/60 to a float): the clock does not wander.
TEST(DragonBonesPlayback, LongLoopsDoNotDrift) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto skeleton = SkeletonData::loadFile(dragonBonesFixture("dragon_5_5/Dragon_ske.json"));
    auto looped = Armature::build(skeleton, nullptr);
    auto fresh = Armature::build(skeleton, nullptr);
    ASSERT_TRUE(looped->play("walk", 0));
    ASSERT_TRUE(fresh->play("walk", 0));
    const float step = 1.0f / 60;
    const int steps = 601 * 60;
    for (int frame = 0; frame < steps; ++frame) {
        looped->advanceTime(step);
    }
    double intoLoop = std::fmod(static_cast<double>(step) * steps, 20.0 / 24);
    EXPECT_NEAR(intoLoop, 4.0 / 24, 1e-4);
    fresh->advanceTime(static_cast<float>(intoLoop));
    for (std::size_t b = 0; b < looped->boneCount(); ++b) {
        const AffineTransform& l = looped->boneWorldTransform(static_cast<int>(b));
        const AffineTransform& f = fresh->boneWorldTransform(static_cast<int>(b));
        EXPECT_NEAR(l.tx, f.tx, 2e-3f) << b;
        EXPECT_NEAR(l.ty, f.ty, 2e-3f) << b;
        EXPECT_NEAR(l.a, f.a, 1e-5f) << b;
    }
}

// The nested "loading" spinner runs its own 30-frame loop (24 fps): its slot "6" fades from
// full to half over frames 0 to 5, holds, and comes back over 25 to 30. Sampled in its first
// and second loop, and with the parent playing twice as fast, which the spinner follows.
struct SpinnerCase {
    const char* label;
    float timeScale;
    float seconds;  // of parent time
    float alpha;
};

class DragonBonesNested : public ::testing::TestWithParam<SpinnerCase> {};

TEST_P(DragonBonesNested, ProgressBarSpinnerPlaysItsOwnLoop) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    const SpinnerCase& c = GetParam();
    auto bar = Armature::build(
        SkeletonData::loadFile(dragonBonesFixture("progress_bar_5_5/progress_bar_ske.json")),
        TextureAtlasData::loadFile(dragonBonesFixture("progress_bar_5_5/progress_bar_tex.json")));
    bar->setTimeScale(c.timeScale);
    ASSERT_TRUE(bar->play("idle", 0));
    for (float t = 0; t + 1e-4f < c.seconds; t += 1.0f / 240) {
        bar->advanceTime(std::min(1.0f / 240, c.seconds - t));
    }
    Armature* spinner = bar->nestedArmature("loading");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->currentAnimationName(), "idle");
    int six = spinner->data().slotIndex("6");
    float alpha = -1;
    for (const DrawItem& item : spinner->drawList()) {
        if (item.slot == six) {
            alpha = item.color.alphaMultiplier;
        }
    }
    EXPECT_NEAR(alpha, c.alpha, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, DragonBonesNested,
                         ::testing::Values(SpinnerCase{"fadingOut", 1, 2.5f / 24, 0.75f},
                                           SpinnerCase{"held", 1, 15.0f / 24, 0.5f},
                                           SpinnerCase{"comingBackInTheSecondLoop", 1, 57.5f / 24,
                                                       0.75f},
                                           SpinnerCase{"twiceAsFast", 2, 1.25f / 24, 0.75f}),
                         [](const auto& info) { return std::string(info.param.label); });

// effect_5_5's "sprite" slot is hidden until frame 20, where its key shows the nested sheet and
// tells it to play "sprite"; from then on the sheet flips through its images on its own clock.
TEST(DragonBonesNested, EffectStartsItsSheetWhenItComesIntoView) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    auto flower = Armature::build(
        SkeletonData::loadFile(dragonBonesFixture("effect_5_5/effect_ske.json")),
        TextureAtlasData::loadFile(dragonBonesFixture("effect_5_5/effect_tex.json")));
    ASSERT_TRUE(flower->play("skill", 1));
    flower->advanceTime(19.0f / 30);
    EXPECT_EQ(flower->nestedArmature("sprite"), nullptr);
    flower->advanceTime(2.0f / 30);
    Armature* sheet = flower->nestedArmature("sprite");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->currentAnimationName(), "sprite");
    ASSERT_EQ(sheet->drawList().size(), 1u);
    const TextureRegion* before = sheet->drawList()[0].region;
    flower->advanceTime(0.15f);
    ASSERT_EQ(sheet->drawList().size(), 1u);
    EXPECT_NE(sheet->drawList()[0].region, before);
}

// Twice the time scale plays the one-second tick in half a second; a negative scale is refused.
TEST(DragonBonesPlayback, TimeScaleSpeedsTheClock) {
    auto armature = Armature::build(ticker(), nullptr);
    armature->setTimeScale(2);
    ASSERT_TRUE(armature->play("tick", 1));
    armature->advanceTime(0.4f);
    EXPECT_FALSE(armature->isCompleted());
    armature->advanceTime(0.11f);
    EXPECT_TRUE(armature->isCompleted());
    armature->setTimeScale(-1);
    EXPECT_FLOAT_EQ(armature->timeScale(), 2);
}

}  // namespace
}  // namespace nubo
