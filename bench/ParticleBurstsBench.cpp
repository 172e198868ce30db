#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "BenchGame.h"
#include "engine/render/CairoRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 60 * 60;
constexpr int kFramesBetweenBursts = 6;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr std::array kBurstFiles = {"sanhua1.plist", "sanhua2.plist", "sanhua3.plist",
                                    "sanhua4.plist", "xiaoxing.plist"};

double heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// 60 s of the home scene at 720 x 1280, drawn, with (argument 1) or without (0) one of the
// game's particle bursts every 6 frames somewhere on the screen. Counters: the slowest frame
// (logic and drawing), the 99th percentile one, and how far the heap grew above where it
// stood after the first second.
void BM_ParticleBurstsForAMinute(benchmark::State& state) {
    const bool bursts = state.range(0) != 0;
    BenchGame game;
    NuboScreenManager::getInstance().changeScene(CS_HOME, false);
    Director& director = Director::getInstance();
    auto renderer = CairoRenderer::create(director.getWinSize());
    std::vector<double> frames;
    double base = 0;
    double peak = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            auto start = std::chrono::steady_clock::now();
            if (bursts && frame % kFramesBetweenBursts == 0) {
                int n = frame / kFramesBetweenBursts;
                NuboEffectLayer::getInstance()->addParticle(
                    kBurstFiles[n % kBurstFiles.size()],
                    Vec2(static_cast<float>(60 + (n * 157) % 600),
                         static_cast<float>(100 + (n * 263) % 1080)));
            }
            director.mainLoop(kFrame);
            renderer->renderScene(*director.getRunningScene());
            std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (frame == 60) {
                base = heapInUse();
            }
            if (frame >= 60) {
                frames.push_back(took.count());
                peak = std::max(peak, heapInUse());
            }
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["worst_frame_ms"] = frames.back();
    // One frame of a shared machine's hiccups is the worst; the p99 shows the run's own peaks.
    state.counters["p99_frame_ms"] = frames[(frames.size() * 99 + 99) / 100 - 1];
    state.counters["heap_growth_mb"] = (peak - base) / kBytesPerMegabyte;
}
BENCHMARK(BM_ParticleBurstsForAMinute)
    ->ArgName("bursts")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nubo
