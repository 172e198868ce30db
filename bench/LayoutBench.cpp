#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutReader.h"

namespace nubo {
namespace {

// A panel of 30 groups, each a named node holding nine sprites: 301 nodes.
// The sprites have no picture, so the figure is the reader's own cost.
std::string threeHundredNodes() {
    std::string groups;
    for (int g = 0; g < 30; ++g) {
        std::string children;
        for (int c = 0; c < 9; ++c) {
            children += std::string(c ? "," : "") + R"({"type": "sprite", "name": "item)" +
                        std::to_string(c) + R"(", "tag": )" + std::to_string(c) +
                        R"(, "position": [12.5, 40], "scale": [0.8, 0.8], "opacity": 200})";
        }
        groups += std::string(g ? "," : "") + R"({"type": "node", "name": "group", "tag": )" +
                  std::to_string(g) +
                  R"(, "position": [0, 100], "size": [680, 90], "children": [)" + children + "]}";
    }
    return R"({"format": "nubo-layout", "version": 1, "root": {"type": "node", "children": [)" +
           groups + "]}}";
}

void BM_LoadLayoutOf300Nodes(benchmark::State& state) {
    const std::string text = threeHundredNodes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayoutReader::createNodeFromString(text, "bench.csb"));
        AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_LoadLayoutOf300Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
