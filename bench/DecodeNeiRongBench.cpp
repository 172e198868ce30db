/*
 * Times the cleaning of marked-up policy text in two ways. One benchmark sends a long synthetic
 * policy through the shared manager and reads the result back from it; the others give single
 * awkward lines straight to the static line cleaner. All input is built before timing starts, so
 * only decoding is counted.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "game/promo/YinSiZhengCeManager.h"

namespace nubo {
namespace {

// Appends whole paragraphs until there are at least `bytes` bytes, so the text may run over by
// less than one paragraph but never stops inside a tag.
std::string policyText(std::size_t bytes) {
    const std::string paragraph =
        "<p style=\"text-indent:2em\"><span>We collect the device model&nbsp;and the list of "
        "installed apps &amp; use them only to choose which apps to show.</span><br/>"
        "<strong>Contact</strong>: write to us&nbsp;at any time.<br/><br/></p>";
    std::string text;
    while (text.size() < bytes) {
        text += paragraph;
    }
    return text;
}

// A realistic policy of about 100 KB; the target is well under 2 ms.
void BM_DecodePolicy100KB(benchmark::State& state) {
    const std::string text = policyText(100 * 1024);
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    for (auto _ : state) {
        manager->decodeNeiRong(text);
        benchmark::DoNotOptimize(manager->getYinSiNeiRong());
    }
    // Uses the real length of the text, not the 100 KB asked for, so the rate stays right when the
    // last paragraph runs over.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodePolicy100KB)->Unit(benchmark::kMicrosecond);

// Lines built to make a restart-from-the-front cleaner quadratic: they must stay in microseconds.
void BM_CleanPathologicalLine(benchmark::State& state, std::string line) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(YinSiZhengCeManager::decodeNeiRongQu(line));
    }
}
BENCHMARK_CAPTURE(BM_CleanPathologicalLine, ten_thousand_opening_brackets, std::string(10000, '<'))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CleanPathologicalLine, ten_thousand_opening_brackets_then_close,
                  std::string(10000, '<') + ">")
    ->Unit(benchmark::kMicrosecond);
// The lambda is called once, at registration: 10,000 copies of nine bytes make a line of 90,000.
BENCHMARK_CAPTURE(BM_CleanPathologicalLine, ten_thousand_tags,
                  [] {
                      std::string line;
                      for (int i = 0; i < 10000; ++i) {
                          line += "<b>x&amp;";
                      }
                      return line;
                  }())
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
