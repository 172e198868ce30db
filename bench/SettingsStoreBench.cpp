#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace nubo {
namespace {

// The keys of one progress save, in the order the game writes them.
struct ProgressKeys {
    std::vector<std::string> integers;
    std::vector<std::string> booleans;
};

ProgressKeys progressKeys() {
    ProgressKeys keys;
    keys.integers = {"coin", "rewardVideoStepNum"};
    for (int id = 1; id <= 6; ++id) {
        keys.booleans.push_back("map" + std::to_string(id) + "_open");
        keys.booleans.push_back("map" + std::to_string(id) + "_buy_open");
    }
    for (int id = 1; id <= 12; ++id) {
        keys.booleans.push_back("collection" + std::to_string(id) + "_open");
    }
    for (int id = 1; id <= 7; ++id) {
        keys.integers.push_back("trophy" + std::to_string(id) + "_lock");
        keys.booleans.push_back("trophy" + std::to_string(id) + "_open");
    }
    return keys;
}

void BM_SettingsStoreProgressSave(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "nubo-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    ProgressKeys keys = progressKeys();
    SettingsStore store;
    store.open(dir + "/settings.db");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys.integers) {
            store.setIntegerForKey(key, round);
        }
        for (const std::string& key : keys.booleans) {
            store.setBoolForKey(key, round % 2 == 0);
        }
    }
    state.counters["keys"] = static_cast<double>(keys.integers.size() + keys.booleans.size());
    store.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsStoreProgressSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace nubo
