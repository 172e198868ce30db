#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

namespace nubo {
namespace {

// Every picture of the sample pack, read into memory once.
std::vector<std::vector<std::uint8_t>> packPictures() {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NUBO_CONTENT_DIR)) {
        if (entry.path().extension() == ".png") {
            std::ifstream in(entry.path(), std::ios::binary);
            pictures.emplace_back(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
        }
    }
    return pictures;
}

// Decoding every picture of the sample pack, as scenes do when they are built; the counter is
// the pixels decoded a second.
void BM_DecodePackPictures(benchmark::State& state) {
    const std::vector<std::vector<std::uint8_t>> pictures = packPictures();
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (const auto& bytes : pictures) {
            RefPtr<Image> image = create<Image>(bytes);
            if (image) {
                pixels += std::int64_t{image->width()} * image->height();
            }
        }
        AutoreleasePool::instance().drain();
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePackPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nubo
