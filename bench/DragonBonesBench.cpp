#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dragonbones/Armature.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "engine/render/CairoRenderer.h"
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

// The effect set is the largest export with meshes: 36 bones, 32 slots, 28 meshes (8 of them
// deformed), additive blending, colour and display timelines and a nested sheet.
struct EffectSet {
    std::shared_ptr<const SkeletonData> skeleton;
    std::shared_ptr<const TextureAtlasData> atlas;
};

// The set, or nothing after marking the benchmark skipped when the fixtures are absent.
std::optional<EffectSet> loadEffect(benchmark::State& state) {
    std::string folder = std::string(NUBO_FIXTURES_DIR) + "/dragonbones/effect_5_5/";
    if (!std::filesystem::is_directory(folder)) {
        state.SkipWithError("DragonBones fixtures not found");
        return std::nullopt;
    }
    return EffectSet{SkeletonData::loadFile(folder + "effect_ske.json"),
                     TextureAtlasData::loadFile(folder + "effect_tex.json")};
}

// Ten of its armatures, each at a different point of its looped animation, advanced by one
// 60 Hz frame: bones, meshes, deforms and the draw list.
void advanceTenMeshArmatures(benchmark::State& state) {
    auto effect = loadEffect(state);
    if (!effect) {
        return;
    }
    std::vector<std::unique_ptr<Armature>> armatures;
    for (int i = 0; i < 10; ++i) {
        auto armature = Armature::build(effect->skeleton, effect->atlas);
        armature->play("skill", 0);
        armature->advanceTime(0.3f * static_cast<float>(i));
        armatures.push_back(std::move(armature));
    }
    for (auto _ : state) {
        for (auto& armature : armatures) {
            armature->advanceTime(1.0f / 60);
            benchmark::DoNotOptimize(armature->drawList().data());
        }
    }
}
BENCHMARK(advanceTenMeshArmatures)->Unit(benchmark::kMicrosecond);

// The same ten drawn at 720 x 1280, each fitted into its cell of two columns of five: a whole
// frame of the renderer with textured triangles, additive slots and tinted slots.
void drawTenMeshArmatures(benchmark::State& state) {
    auto effect = loadEffect(state);
    if (!effect) {
        return;
    }
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < 10; ++i) {
        ArmatureNode* node = ArmatureNode::createWithData(effect->skeleton, effect->atlas);
        node->play("skill", 0);
        node->getArmature()->advanceTime(0.3f * static_cast<float>(i) + 1.2f);
        Rect pose = node->getPoseBounds();
        float scale = std::min(360 / pose.size.width, 256 / pose.size.height);
        node->setScale(scale);
        node->setPosition(180 + 360 * (i % 2) - pose.midX() * scale,
                          128 + 256 * (i / 2) - pose.midY() * scale);
        scene->addChild(node);
    }
    auto renderer = CairoRenderer::create(Size(720, 1280));
    for (auto _ : state) {
        // The same frame each time is drawn again, not found in the target or laid down from a
        // kept copy of it.
        state.PauseTiming();
        renderer->clear({0, 0, 0, 255});
        renderer->skipFrame();
        state.ResumeTiming();
        renderer->renderScene(*scene);
    }
}
BENCHMARK(drawTenMeshArmatures)->Unit(benchmark::kMillisecond);

// A skinned mesh of 200 vertices, each following two or three of ten bones, with a deform key
// on every number, as a swaying skirt is built: one 60 Hz frame of turning bones, deforming and
// skinning.
std::string skinnedSkirt() {
    constexpr int kBones = 10;
    constexpr int kColumns = 20;
    constexpr int kRows = 10;
    std::string bones = R"({"name": "root"})";
    std::string bonePose;
    std::string timelines;
    for (int b = 0; b < kBones; ++b) {
        bones += R"(, {"name": "b)" + std::to_string(b) + R"(", "parent": ")" +
                 (b == 0 ? std::string("root") : "b" + std::to_string(b - 1)) +
                 R"(", "length": 10, "transform": {"x": )" + (b == 0 ? "0" : "10") + "}}";
        bonePose +=
            (b ? "," : "") + std::to_string(b + 1) + ",1,0,0,1," + std::to_string(b * 10) + ",0";
        timelines += std::string(b ? "," : "") + R"({"name": "b)" + std::to_string(b) +
                     R"(", "rotateFrame": [{"duration": 30, "tweenEasing": 0},
                         {"duration": 30, "tweenEasing": 0, "rotate": 12}, {"duration": 0}]})";
    }
    std::string vertices, uvs, weights, triangles, deform;
    int entries = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            float x = c * 100.0f / (kColumns - 1);
            vertices +=
                (vertices.empty() ? "" : ",") + std::to_string(x) + "," + std::to_string(r * 4);
            uvs += (uvs.empty() ? "" : ",") + std::to_string(c / float(kColumns - 1)) + "," +
                   std::to_string(r / float(kRows - 1));
            int near = std::min(kBones - 1, static_cast<int>(x / 10));
            int count = c % 2 ? 3 : 2;
            weights += (weights.empty() ? "" : ",") + std::to_string(count);
            for (int k = 0; k < count; ++k) {
                int bone = std::clamp(near - 1 + k, 0, kBones - 1);
                weights += "," + std::to_string(bone + 1) + "," + std::to_string(1.0f / count);
            }
            entries += count;
            if (r + 1 < kRows && c + 1 < kColumns) {
                int a = r * kColumns + c;
                triangles += (triangles.empty() ? "" : ",") + std::to_string(a) + "," +
                             std::to_string(a + 1) + "," + std::to_string(a + kColumns) + "," +
                             std::to_string(a + 1) + "," + std::to_string(a + kColumns + 1) + "," +
                             std::to_string(a + kColumns);
            }
        }
    }
    for (int i = 0; i < 2 * entries; ++i) {
        deform += (i ? "," : "") + std::to_string((i % 7) * 0.25f);
    }
    return R"({"name": "skirt", "version": "5.5", "frameRate": 30, "armature": [{"name": "skirt",
        "bone": [)" +
           bones + R"(],
        "slot": [{"name": "skirt", "parent": "root"}],
        "skin": [{"slot": [{"name": "skirt", "display": [{"type": "mesh", "name": "skirt",
            "vertices": [)" +
           vertices + R"(], "uvs": [)" + uvs + R"(], "triangles": [)" + triangles +
           R"(], "weights": [)" + weights + R"(], "slotPose": [1, 0, 0, 1, 0, 0],
            "bonePose": [0, 1, 0, 0, 1, 0, 0,)" +
           bonePose + R"(]}]}]}],
        "animation": [{"name": "sway", "duration": 60, "playTimes": 0, "bone": [)" +
           timelines +
           R"(], "ffd": [{"name": "skirt", "slot": "skirt", "frame": [
            {"duration": 30, "tweenEasing": 0}, {"duration": 30, "tweenEasing": 0, "vertices": [)" +
           deform + R"(]}, {"duration": 0}]}]}]}]})";
}

void deformAndSkinA200VertexMesh(benchmark::State& state) {
    auto skeleton = SkeletonData::loadText(skinnedSkirt(), "skirt");
    auto atlas = TextureAtlasData::loadText(
        R"({"imagePath": "skirt.png", "SubTexture": [{"name": "skirt", "width": 64, "height": 64}]})",
        "", "skirt atlas");
    auto armature = Armature::build(skeleton, atlas);
    if (!armature || !armature->play("sway", 0) || armature->drawList().empty() ||
        armature->drawList().front().positions->size() != 200) {
        state.SkipWithError("skirt did not build");
        return;
    }
    for (auto _ : state) {
        armature->advanceTime(1.0f / 60);
        benchmark::DoNotOptimize(armature->drawList().front().positions->data());
    }
}
BENCHMARK(deformAndSkinA200VertexMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
