#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

// One frame of the home screen at 720 x 1280 with everything on it running: the title's wiggle,
// the blinking eyes, the pulsing start button, the screen stars and the side buttons, and a
// full cairo draw of the window. Consent is given, so the run goes logo, cover, home.
void BM_HomeScreenFrame(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubo-bench-home";
    RunnerOptions options;
    options.headless = true;
    options.dataDir = (folder / "data").string();
    options.settings = {{"yinsi_agree", "true"}};
    RunSession session(options);
    if (!session.start(true)) {
        state.SkipWithError("the run did not start");
        return;
    }
    // Logo, loading cover and the pop-in of the start button are over after four seconds.
    for (int i = 0; i < 4 * 60; ++i) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
    if (NuboScreenManager::getInstance().CurrentScene != CS_HOME) {
        state.SkipWithError("the home screen did not come");
        return;
    }
    for (auto _ : state) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HomeScreenFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace nubo
