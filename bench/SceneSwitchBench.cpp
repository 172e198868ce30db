#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchGame.h"
#include "engine/render/CairoRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/LoadingView.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSwitchFrames = 160;

// Every switch but the first finds its pictures decoded: the first one, untimed, loads them.
void switchWithCover(std::vector<double>* slowestFrames) {
    Director& director = Director::getInstance();
    NuboScreenManager::getInstance().changeScene(CS_SHOW, true);
    double slowest = 0;
    for (int frame = 0; frame < kSwitchFrames; ++frame) {
        auto start = std::chrono::steady_clock::now();
        director.mainLoop(kFrame);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    if (slowestFrames) {
        slowestFrames->push_back(slowest);
    }
}

// A switch behind the loading cover, from the request to the cover's removal; the figure that
// matters is the slowest frame of a switch (counter max_frame_ms, the median over switches),
// logic only.
void BM_SceneSwitchWithCover(benchmark::State& state) {
    BenchGame game;
    switchWithCover(nullptr);
    std::vector<double> slowest;
    for (auto _ : state) {
        switchWithCover(&slowest);
    }
    std::sort(slowest.begin(), slowest.end());
    state.counters["max_frame_ms"] = slowest[slowest.size() / 2];
    state.counters["worst_frame_ms"] = slowest.back();
}
BENCHMARK(BM_SceneSwitchWithCover)->Unit(benchmark::kMillisecond)->Iterations(200);

bool coverBreaksUp() {
    for (Node* child : NuboEffectLayer::getInstance()->getChildren()) {
        if (dynamic_cast<LoadingView*>(child) && child->getGrid()) {
            return true;
        }
    }
    return false;
}

// Drawing the frames in which the loading cover breaks up into its shrinking tiles over the
// new scene, at 720 x 1280; counters are the median and p99 of those frames' drawing.
void BM_LoadingCoverBreakUpDraw(benchmark::State& state) {
    BenchGame game;
    Director& director = Director::getInstance();
    auto renderer = CairoRenderer::create(director.getWinSize());
    std::vector<double> draws;
    for (auto _ : state) {
        NuboScreenManager::getInstance().changeScene(CS_SHOW, true);
        for (int frame = 0; frame < kSwitchFrames; ++frame) {
            director.mainLoop(kFrame);
            auto start = std::chrono::steady_clock::now();
            renderer->renderScene(*director.getRunningScene());
            std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (coverBreaksUp()) {
                draws.push_back(took.count());
            }
        }
    }
    if (draws.empty()) {
        state.SkipWithError("the cover never broke up");
        return;
    }
    std::sort(draws.begin(), draws.end());
    state.counters["median_ms"] = draws[draws.size() / 2];
    state.counters["p99_ms"] = draws[(draws.size() * 99 + 99) / 100 - 1];
    state.counters["frames"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_LoadingCoverBreakUpDraw)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SceneSwitchWithoutCover(benchmark::State& state) {
    BenchGame game;
    NuboScreenManager::getInstance().changeScene(CS_DRESSUP, false);
    for (auto _ : state) {
        NuboScreenManager::getInstance().changeScene(CS_DRESSUP, false);
    }
}
BENCHMARK(BM_SceneSwitchWithoutCover)->Unit(benchmark::kMicrosecond);

// A scene drawn from nothing, as a run drawing only at its shots draws each of them: every frame
// before went undrawn, so no copy or still start of an earlier frame serves it, and every
// scaled picture is resampled. Argument: the scene.
void BM_SceneDrawnAfresh(benchmark::State& state) {
    BenchGame game;
    Director& director = Director::getInstance();
    NuboScreenManager::getInstance().changeScene(static_cast<CURRENTSCENE>(state.range(0)), true);
    for (int frame = 0; frame < kSwitchFrames; ++frame) {
        director.mainLoop(kFrame);
    }
    auto renderer = CairoRenderer::create(director.getWinSize());
    for (auto _ : state) {
        // Painted over, the target no longer holds the frame, which would otherwise not be
        // drawn again.
        state.PauseTiming();
        renderer->clear({0, 0, 0, 255});
        state.ResumeTiming();
        renderer->skipFrame();
        renderer->renderScene(*director.getRunningScene());
    }
}
BENCHMARK(BM_SceneDrawnAfresh)
    ->ArgName("scene")
    ->Arg(CS_HOME)
    ->Arg(CS_SHOW)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nubo
