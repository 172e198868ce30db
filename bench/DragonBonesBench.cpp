#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/dragonbones/Armature.h"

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

}  // namespace
}  // namespace nubo
