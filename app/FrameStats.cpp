/*
 * Collects the logic and drawing time of each frame and turns them into a text table. record()
 * appends to two vectors that stay equal in length, one entry per frame, and keeps a short list of
 * the slowest frames as it goes. report() works out the percentiles from copies and changes
 * nothing, so it can be called in the middle of a run. Times are held in seconds and become
 * milliseconds only when printed.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace nubo {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// The nearest-rank percentile: the smallest value that at least that share of frames reach.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    // For 10 frames a share of 0.5 gives rank 5, index 4, and 0.99 gives ceil(9.9) = 10, index 9.
    // The clamp keeps the index valid if a share yields rank 0 or one past the end.
    std::size_t rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
    // Puts only the wanted element in its sorted place. It reorders `values`, which is why the
    // function takes a copy.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                     values.end());
    return values[index] * kMillisecondsPerSecond;
}

// Text beyond 255 characters is cut, which can shorten a line with a long script command.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
    char buffer[256];
    std::va_list values;
    va_start(values, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, values);
    va_end(values);
    return std::string(FrameStats::kLogPrefix) + " " + buffer;
}

std::string row(const char* name, const std::vector<double>& values) {
    return format("%-8s %8.2f %8.2f %8.2f", name, percentile(values, 0.5), percentile(values, 0.99),
                  percentile(values, 1.0));
}

}  // namespace

void FrameStats::record(double logicSeconds, double drawSeconds, const Locate& locate) {
    // Taken before the push, so frames are numbered from 1.
    const std::size_t frame = logic_.size() + 1;
    logic_.push_back(logicSeconds);
    draw_.push_back(drawSeconds);
    const double total = logicSeconds + drawSeconds;
    // The >= puts a tie behind the frames already listed, so the earlier one keeps its place. With
    // a full list, a frame that only equals the last entry is turned away.
    auto slower = [](const Slow& a, double t) { return a.logic + a.draw >= t; };
    if (slowest_.size() == kSlowestShown && slower(slowest_.back(), total)) {
        return;
    }
    auto at = std::lower_bound(slowest_.begin(), slowest_.end(), total, slower);
    slowest_.insert(at, {frame, logicSeconds, drawSeconds, locate ? locate() : Place{}});
    // The list holds one entry too many for a moment after the insert; dropping the last removes
    // the fastest.
    if (slowest_.size() > kSlowestShown) {
        slowest_.pop_back();
    }
}

std::vector<std::string> FrameStats::report(std::size_t peakMemoryBytes) const {
    // Sums are taken frame by frame, because the median of the sums is in general not the sum of
    // the two medians.
    std::vector<double> total(logic_.size());
    std::transform(logic_.begin(), logic_.end(), draw_.begin(), total.begin(),
                   [](double l, double d) { return l + d; });
    std::vector<std::string> lines;
    lines.push_back(format("%zu frames", logic_.size()));
    lines.push_back(format("%-8s %8s %8s %8s", "ms", "median", "p99", "worst"));
    lines.push_back(row("frame", total));
    lines.push_back(row("logic", logic_));
    lines.push_back(row("drawing", draw_));
    lines.push_back(
        format("peak memory %.1f MB", static_cast<double>(peakMemoryBytes) / kBytesPerMegabyte));
    lines.push_back(format("slowest frames:"));
    lines.push_back(
        format("%8s %8s %8s %8s  %-12s %s", "frame", "ms", "logic", "drawing", "scene", "script"));
    for (const Slow& slow : slowest_) {
        lines.push_back(format("%8zu %8.2f %8.2f %8.2f  %-12s %s", slow.frame,
                               (slow.logic + slow.draw) * kMillisecondsPerSecond,
                               slow.logic * kMillisecondsPerSecond,
                               slow.draw * kMillisecondsPerSecond, slow.place.scene.c_str(),
                               slow.place.script.c_str()));
    }
    return lines;
}

std::size_t FrameStats::peakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports kilobytes.
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024u;
}

}  // namespace nubo
