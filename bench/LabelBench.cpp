#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/Label.h"

namespace nubo {
namespace {

// A privacy policy as the maker's server sends it once decoded: paragraphs of Chinese with
// Latin words, addresses and numbers mixed in, `bytes` long.
std::string policyText(std::size_t bytes) {
    const std::string paragraph =
        "\xe6\x88\x91\xe4\xbb\xac\xe9\x9d\x9e\xe5\xb8\xb8\xe9\x87\x8d\xe8\xa7\x86\xe6\x82\xa8"
        "\xe7\x9a\x84\xe4\xb8\xaa\xe4\xba\xba\xe4\xbf\xa1\xe6\x81\xaf\xe5\x92\x8c\xe9\x9a\x90"
        "\xe7\xa7\x81\xe4\xbf\x9d\xe6\x8a\xa4 (Privacy Policy, version 2.3) "
        "\xe6\x9c\xac\xe6\x94\xbf\xe7\xad\x96\xe9\x80\x82\xe7\x94\xa8\xe4\xba\x8e"
        "\xe6\x89\x80\xe6\x9c\x89\xe4\xba\xa7\xe5\x93\x81 and services offered at "
        "https://www.example.com/privacy \xe3\x80\x82\xe5\xa6\x82\xe6\x9c\x89\xe7\x96\x91"
        "\xe9\x97\xae\xef\xbc\x8c\xe8\xaf\xb7\xe8\x81\x94\xe7\xb3\xbb support@example.com "
        "\xe6\x88\x96\xe8\x87\xb4\xe7\x94\xb5 400-123-4567\xe3\x80\x82\n";
    std::string text;
    while (text.size() + paragraph.size() <= bytes) {
        text += paragraph;
    }
    return text;
}

// Laying out the policy text of the policy box, 640 wide; the target is under 20 ms. Its
// pixels are rendered later, a tile at a time, as the box scrolls.
void BM_LabelLayOutPolicyText100KB(benchmark::State& state) {
    const std::string text = policyText(100 * 1024);
    Label* label = Label::createWithSystemFont("", Label::kDefaultFamily, 24);
    label->setMaxLineWidth(640);
    for (auto _ : state) {
        label->setString(text);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["lines"] = static_cast<double>(label->getLines().size());
    state.counters["tiles"] = static_cast<double>(label->getTileCount());
}
BENCHMARK(BM_LabelLayOutPolicyText100KB)->Unit(benchmark::kMillisecond);

// A label of 200 characters, wrapped to a few lines; the target is under 0.5 ms.
void BM_Label200Characters(benchmark::State& state) {
    std::string text;
    while (text.size() < 200) {
        text += "Dress the flower girl, weave her basket. ";
    }
    text.resize(200);
    Label* label = Label::createWithSystemFont("", Label::kDefaultFamily, 24);
    label->setMaxLineWidth(640);
    for (auto _ : state) {
        label->setString(text);
        // Its pixels too: a label this size is drawn the frame it is made.
        benchmark::DoNotOptimize(label->getTile(0));
    }
}
BENCHMARK(BM_Label200Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
