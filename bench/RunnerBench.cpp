#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"

namespace nubo {
namespace {

// One frame of the window runner's work on the demo scene at 720 x 1280: schedules, actions,
// the particle fountain and a full cairo draw of the window.
void BM_RunnerDemoFrame(benchmark::State& state) {
    RunnerOptions options;
    options.headless = true;
    options.demo = RunnerOptions::Demo::Engine;
    options.dataDir = (std::filesystem::temp_directory_path() / "nubo-bench-runner").string();
    RunSession session(options);
    if (!session.start(true)) {
        state.SkipWithError("the run did not start");
        return;
    }
    for (int i = 0; i < 120; ++i) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
    for (auto _ : state) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_RunnerDemoFrame)->Unit(benchmark::kMillisecond);

constexpr int kDragSeconds = 40;
constexpr int kFramesBeforeThePicture = 60 * 21;
constexpr int kPaintingFrames = 1000;

// One frame of the toolkit demo at 720 x 1280 while the towel's copy is dragged slowly up
// across the picture: the copy follows the finger, the stroke paints the canvas, and the window
// is drawn in full.

void BM_RunnerToolkitPaintingFrame(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubo-bench-toolkit";
    std::filesystem::create_directories(folder);
    std::ofstream((folder / "drag.txt").string())
        << "wait 0.8\ndrag tool/tool1/maojin 300,950 " << kDragSeconds << "\n";
    RunnerOptions options;
    options.headless = true;
    options.demo = RunnerOptions::Demo::Toolkit;
    options.dataDir = (folder / "data").string();
    options.script = (folder / "drag.txt").string();
    RunSession session(options);
    if (!session.start(true)) {
        state.SkipWithError("the run did not start");
        return;
    }
    // The finger reaches the bottom of the picture after about 20 s of the drag; the measured
    // frames all fall in the 22 s it then takes to cross it, so that every one of them paints.
    for (int i = 0; i < kFramesBeforeThePicture; ++i) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
    for (auto _ : state) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RunnerToolkitPaintingFrame)
    ->Iterations(kPaintingFrames)
    ->Unit(benchmark::kMillisecond);

// The launch script with its four shots, run as `nubo --headless --set yinsi_agree=true
// --script content/scripts/launch.txt` does, drawing every frame (argument 1, as before) or only
// at the shots (0). The two figures side by side give what drawing only at shots saves.
void BM_LaunchScriptWithShots(benchmark::State& state) {
    const bool everyFrame = state.range(0) != 0;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubo-bench-launch";
    RunnerOptions options;
    options.headless = true;
    options.settings = {{"yinsi_agree", "true"}};
    options.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/launch.txt";
    options.shots = (folder / "shots").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        options.dataDir = (folder / "data").string();
        state.ResumeTiming();
        RunSession session(options);
        if (!session.start(everyFrame) || HeadlessRunner::run(session) != 0) {
            state.SkipWithError("the launch script failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LaunchScriptWithShots)
    ->ArgName("every_frame")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace nubo
