#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

// Starts a headless run that draws every frame, plays `warmUpSeconds` of it and then measures
// a frame an iteration, unless `ready` (when given) finds that what is measured has not come.
void measureFrames(benchmark::State& state, const RunnerOptions& options, int warmUpSeconds,
                   const std::function<bool()>& ready) {
    RunSession session(options);
    if (!session.start(true)) {
        state.SkipWithError("the run did not start");
        return;
    }
    for (int i = 0; i < warmUpSeconds * 60; ++i) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
    if (ready && !ready()) {
        state.SkipWithError("what is measured did not come");
        return;
    }
    for (auto _ : state) {
        session.frame(HeadlessRunner::kFrameSeconds);
    }
}

// One frame of the home screen at 720 x 1280 with everything on it running: the title's wiggle,
// the blinking eyes, the pulsing start button, the screen stars and the side buttons, and a
// full cairo draw of the window. Consent is given, so the run goes logo, cover, home; they and
// the pop-in of the start button are over after four seconds.
void BM_HomeScreenFrame(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubo-bench-home";
    RunnerOptions options;
    options.headless = true;
    options.dataDir = (folder / "data").string();
    options.settings = {{"yinsi_agree", "true"}};
    measureFrames(state, options, 4,
                  [] { return NuboScreenManager::getInstance().CurrentScene == CS_HOME; });
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HomeScreenFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// One frame of the privacy policy's page of text following a slow finger at 720 x 1280, as a
// reader scrolls it: the text moves by a fraction of a pixel from frame to frame, so no frame
// finds it drawn where it was before.
void BM_PolicyScrollFrame(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubo-bench-policy";
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "policy.txt";
    // The box opens over the consent dialog and its text comes from the sample server; the drag
    // then lasts far longer than the frames measured.
    std::ofstream(script) << "wait 0.6\ntap yinsi_lianjie\nwait 2\ndrag 360,300 360,900 100\n";
    RunnerOptions options;
    options.headless = true;
    options.dataDir = (folder / "data").string();
    options.script = script.string();
    measureFrames(state, options, 3, nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PolicyScrollFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace nubo
