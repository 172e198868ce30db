/*
 * Checks the effects played on a node: scale pulses, a full turn and the dress-up sparkle with its
 * sound. The pulses are timed by advancing the stage one step at a time and comparing the scale
 * with the one at the start. The sparkle goes to the shared effect layer, so the tests look for it
 * there, and its random choice is read from the list of missing files. Null nodes must leave no
 * trace in the layer or the audio record.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/MissingLookups.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboScreenManager.h"
#include "support/CaseNames.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

// Holds the effect as a member function pointer, so one test body can run the different pulses.
struct PulseCase {
    const char* name;
    void (NuboEffectManager::*play)(Node*);
    // The node's scale after each 0.2 s step, as factors of its scale at the start.
    std::vector<float> factors;
};

// Keeps the order of the calls and leaves out other kinds, such as music. The names are as
// recorded, so callers search them for the sound instead of comparing for equality.
std::vector<std::string> playedEffects(const test::GameStage& stage) {
    std::vector<std::string> files;
    for (const auto& call : stage.audio().calls()) {
        if (call.kind == RecordingAudioBackend::Call::Kind::PlayEffect) {
            files.push_back(call.file);
        }
    }
    return files;
}

class EffectPulse : public ::testing::TestWithParam<PulseCase> {};

// The node starts at scale 2 so that a pulse using absolute scales would fail. The double pulse,
// for example, must pass through 2.4, 1.8 and 2.1 before it is back at 2.
TEST_P(EffectPulse, PassesThroughEachStepAndEndsAtTheStartingScale) {
    test::GameStage stage;
    Node* node = create<Node>();
    node->setScale(2);
    stage.scene()->addChild(node);
    (NuboEffectManager::getInstance().*GetParam().play)(node);
    for (float factor : GetParam().factors) {
        stage.advance(NuboEffectManager::kPulseStepDuration);
        EXPECT_NEAR(node->getScale(), 2 * factor, 1e-4f);
    }
    // The extra second shows that nothing keeps running or repeats after the last step.
    stage.advance(1);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EffectManager, EffectPulse,
    ::testing::Values(PulseCase{"BigToSmall", &NuboEffectManager::playToBigToSmall, {1.2f, 1}},
                      PulseCase{"BigToSmallDouble",
                                &NuboEffectManager::playToBigToSmallDouble,
                                {1.2f, 0.9f, 1.05f, 1}},
                      PulseCase{"SmallToBig", &NuboEffectManager::playToSmallToBig, {0.8f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pulse takes the scale it finds as its base and does not know about another one in progress.
// The first ends 0.4 seconds after its start, the second 0.1 seconds later, so the second has the
// last word and the node stays larger than the 1 it began with.
TEST(EffectManager, SecondPulseRunsAlongsideAndEndsAtTheScaleItRead) {
    test::GameStage stage;
    Node* node = create<Node>();
    stage.scene()->addChild(node);
    NuboEffectManager& effects = NuboEffectManager::getInstance();
    effects.playToBigToSmall(node);
    stage.advance(0.1f);
    float readBySecond = node->getScale();
    // Guards the test itself: had the scale not risen yet, both pulses would end at 1 and the
    // final check would show nothing.
    ASSERT_GT(readBySecond, 1.0f);
    effects.playToBigToSmall(node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "the first pulse is not stopped";
    stage.advance(1);
    EXPECT_FLOAT_EQ(node->getScale(), readBySecond);
}

// The angle ends at 360 and is not brought back to 0, so code that reads it after the turn must
// allow for that.
TEST(EffectManager, RotationMakesAFullTurnInTwoHalves) {
    test::GameStage stage;
    Node* node = create<Node>();
    stage.scene()->addChild(node);
    NuboEffectManager::getInstance().PlayRotation(node);
    stage.advance(NuboEffectManager::kHalfTurnDuration);
    EXPECT_FLOAT_EQ(node->getRotation(), 180);
    stage.advance(NuboEffectManager::kHalfTurnDuration);
    EXPECT_FLOAT_EQ(node->getRotation(), 360);
}

// The item sits in a moved parent to show that the burst uses the world position: (100 + 30, 200 +
// 40) = (130, 240).
TEST(EffectManager, DressUpSparkleIsOneOfFourAtTheNodeWithItsSound) {
    test::GameStage stage;
    stage.addContentFile(NuboEffectManager::kDressUpSound);
    Node* parent = create<Node>();
    parent->setPosition(100, 200);
    stage.scene()->addChild(parent);
    Node* item = create<Node>();
    item->setPosition(30, 40);
    parent->addChild(item);

    // A fixed seed makes the picks the same from run to run, so the check on the four files below
    // cannot fail by chance now and then.
    Random::seed(7);
    NuboEffectManager::getInstance().addDressUpPar(item);
    NuboEffectLayer* layer = NuboEffectLayer::getInstance();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* burst = dynamic_cast<ParticleSystem*>(layer->getChildren().front());
    // A burst node is expected even though its particle file cannot be found.
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), (Vec2{130, 240}));
    EXPECT_FLOAT_EQ(burst->getScale(),
                    NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    std::vector<std::string> played = playedEffects(stage);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played.front().find(NuboEffectManager::kDressUpSound), std::string::npos);

    // The particle files are not in the content folder, so each pick shows up as a missing file.
    for (int i = 0; i < 40; ++i) {
        NuboEffectManager::getInstance().addDressUpPar(item);
    }
    // The set drops repeats, so the comparison shows that the numbers run from 1 to 4 and that no
    // other number is picked.
    std::set<std::string> picked;
    for (const std::string& missing : MissingLookups::all()) {
        if (missing.find(NuboEffectManager::kDressUpParticlePrefix) != std::string::npos) {
            picked.insert(missing);
        }
    }
    EXPECT_EQ(picked, (std::set<std::string>{"file sanhua1.plist", "file sanhua2.plist",
                                             "file sanhua3.plist", "file sanhua4.plist"}));
}

// Covers one effect of each sort: a pulse, the rotation and the sparkle must return on null
// without adding a child or playing a sound.
TEST(EffectManager, MissingNodeIsLoggedAndIgnored) {
    test::GameStage stage;
    NuboEffectManager& effects = NuboEffectManager::getInstance();
    effects.playToBigToSmall(nullptr);
    effects.PlayRotation(nullptr);
    effects.addDressUpPar(nullptr);
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_TRUE(playedEffects(stage).empty());
}

}  // namespace
}  // namespace nubo
