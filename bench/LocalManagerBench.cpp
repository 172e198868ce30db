#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboLocalManager.h"

namespace nubo {
namespace {

// One progress save as the game makes it after a trophy was placed: the whole snapshot, forty
// committed writes, into the game's own store on a real file.
void BM_LocalManagerWrite(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "nubo-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    SettingsStore& store = SettingsStore::getInstance();
    store.open(dir + "/" + SettingsStore::kFileName);
    NuboLocalManager& manager = NuboLocalManager::getInstance();
    manager.onReadLocal();
    int round = 0;
    for (auto _ : state) {
        ++round;
        NuboData::getInstance().setCoinNum(round);
        TrophyManager::getInstance().getTrophies()[round % 7].lock = round % 2 == 0;
        manager.onWriteLocal();
    }
    store.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LocalManagerWrite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace nubo
