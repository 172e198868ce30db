#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"

namespace nubo {
namespace {

// One frame of the window runner's work on the demo scene at 720 x 1280: schedules, actions,
// the particle fountain and a full cairo draw of the window.
void BM_RunnerDemoFrame(benchmark::State& state) {
    RunnerOptions options;
    options.headless = true;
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

}  // namespace
}  // namespace nubo
