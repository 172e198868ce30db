/*
 * Two benchmarks time a settings store on a file in a new temporary folder. The first opens one
 * store and rewrites the whole set of progress keys in each iteration. The second builds a store
 * file, overwrites one block of its bytes in memory, and then times only the opening of a fresh
 * copy of that image. Both take their keys from the same helper and delete their folder at the
 * end.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    // Ids 1 to 6 give two keys each, so this adds 12 booleans; with the loops below the set comes
    // to 9 integers and 31 booleans.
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
    // mkdtemp replaces the six X's in place, so it needs a writable string, and dir holds the real
    // folder name afterwards.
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
            // The parity of round flips each time, so every boolean, like every integer, differs
            // from the value written one iteration before.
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

// A store holding one progress save among enough other rows to span many pages, with one page in
// the middle overwritten: opening it carries every readable key into a fresh store.
void BM_SettingsStoreOpenDamaged(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "nubo-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    std::string path = dir + "/settings.db";
    ProgressKeys keys = progressKeys();
    {
        // The inner block ends this store's life before the file is read back below.
        SettingsStore store;
        store.open(path);
        for (const std::string& key : keys.integers) {
            store.setIntegerForKey(key, 1);
        }
        for (const std::string& key : keys.booleans) {
            store.setBoolForKey(key, true);
        }
        // "pad" keys sort between the "map" and the "trophy" keys.
        for (int i = 0; i < 200; ++i) {
            // The 200 values alone take 40,000 bytes, so the file reaches past the block that is
            // overwritten below.
            store.setStringForKey("pad" + std::to_string(1000 + i), std::string(200, 'v'));
        }
    }
    std::ifstream in(path, std::ios::binary);
    std::string damaged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kPage = 4096;
    // Replaces bytes 24576 to 28671; the second condition stops the loop at the end of a shorter
    // file.
    for (std::size_t i = 0; i < kPage && 6 * kPage + i < damaged.size(); ++i) {
        damaged[6 * kPage + i] = static_cast<char>(i * 31 + 7);
    }
    int progressKept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store opens it.
        std::ofstream(path, std::ios::binary) << damaged;
        SettingsStore store;
        state.ResumeTiming();
        store.open(path);
        state.PauseTiming();
        // Set back in each iteration, so the counter reports the last opening and not a sum.
        progressKept = 0;
        for (const std::string& key : keys.integers) {
            progressKept += store.hasKey(key) ? 1 : 0;
        }
        for (const std::string& key : keys.booleans) {
            progressKept += store.hasKey(key) ? 1 : 0;
        }
        store.close();
        state.ResumeTiming();
    }
    state.counters["progressKeysKept"] = progressKept;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsStoreOpenDamaged)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace nubo
