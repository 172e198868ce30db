#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/dragonbones/Armature.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace nubo {
namespace {

// Ten armatures of the largest exported skeleton (the 5.5 Dragon, 19 bones and 18 slots, its
// walk cycle) advanced by one 60 Hz frame: what a busy scene asks of the runtime each frame.
void advanceTenArmatures(benchmark::State& state) {
    std::string folder = std::string(NUBO_FIXTURES_DIR) + "/dragonbones/dragon_5_5/";
    if (!std::filesystem::is_directory(folder)) {
        state.SkipWithError("DragonBones fixtures not found");
        return;
    }
    auto skeleton = SkeletonData::loadFile(folder + "Dragon_ske.json");
    auto atlas = TextureAtlasData::loadFile(folder + "Dragon_tex.json");
    std::vector<std::unique_ptr<Armature>> armatures;
    for (int i = 0; i < 10; ++i) {
        auto armature = Armature::build(skeleton, atlas);
        if (!armature || !armature->play("walk", 0)) {
            state.SkipWithError("Dragon fixture did not build");
            return;
        }
        armatures.push_back(std::move(armature));
    }
    for (auto _ : state) {
        for (auto& armature : armatures) {
            armature->advanceTime(1.0f / 60);
            benchmark::DoNotOptimize(armature->drawList().data());
        }
    }
    state.counters["bones"] = static_cast<double>(armatures.front()->boneCount());
}
BENCHMARK(advanceTenArmatures)->Unit(benchmark::kMicrosecond);

// The same ten Dragons as armature nodes on the running scene, advanced by one 60 Hz frame of
// the director: the schedule that drives each node, the pose and its draw list.
void advanceTenArmatureNodes(benchmark::State& state) {
    std::string folder = std::string(NUBO_FIXTURES_DIR) + "/dragonbones/dragon_5_5/";
    if (!std::filesystem::is_directory(folder)) {
        state.SkipWithError("DragonBones fixtures not found");
        return;
    }
    Director& director = Director::getInstance();
    director.reset();
    RefPtr<Scene> scene = Scene::create();
    director.runWithScene(scene.get());
    auto skeleton = SkeletonData::loadFile(folder + "Dragon_ske.json");
    auto atlas = TextureAtlasData::loadFile(folder + "Dragon_tex.json");
    for (int i = 0; i < 10; ++i) {
        ArmatureNode* node = ArmatureNode::createWithData(skeleton, atlas);
        if (!node->play("walk", 0)) {
            state.SkipWithError("Dragon fixture did not build");
            return;
        }
        scene->addChild(node);
    }
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
    }
    director.reset();
}
BENCHMARK(advanceTenArmatureNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
