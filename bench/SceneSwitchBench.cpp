#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void startGame() {
    Director::getInstance().reset();
    NuboScreenManager::getInstance().reset();
    NuboMain().onRun();
    AutoreleasePool::instance().drain();
}

// A switch behind the loading cover, from the request to the cover's removal; the figure that
// matters is the slowest frame (counter max_frame_ms), logic only.
void BM_SceneSwitchWithCover(benchmark::State& state) {
    startGame();
    Director& director = Director::getInstance();
    double slowest = 0;
    for (auto _ : state) {
        NuboScreenManager::getInstance().changeScene(CS_SHOW, true);
        for (int frame = 0; frame < 160; ++frame) {
            auto start = std::chrono::steady_clock::now();
            director.mainLoop(kFrame);
            std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
        }
    }
    state.counters["max_frame_ms"] = slowest;
    director.reset();
}
BENCHMARK(BM_SceneSwitchWithCover)->Unit(benchmark::kMillisecond);

void BM_SceneSwitchWithoutCover(benchmark::State& state) {
    startGame();
    for (auto _ : state) {
        NuboScreenManager::getInstance().changeScene(CS_DRESSUP, false);
    }
    Director::getInstance().reset();
}
BENCHMARK(BM_SceneSwitchWithoutCover)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
