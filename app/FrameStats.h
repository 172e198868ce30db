#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace nubo {

// What the frames of a run cost, split into logic (script, schedules, actions, input) and
// drawing, for `--stats`: what a content author looks at first when a scene feels slow.
class FrameStats {
public:
    // Where a frame fell: the scene shown and the script command playing.
    struct Place {
        std::string scene;
        std::string script;
    };
    using Locate = std::function<Place()>;

    static constexpr std::size_t kSlowestShown = 5;
    // Every line of the table starts with this.
    static constexpr const char* kLogPrefix = "stats:";

    // Adds a frame; `locate` is asked only when the frame is among the slowest so far.
    void record(double logicSeconds, double drawSeconds, const Locate& locate);
    std::size_t frames() const { return logic_.size(); }

    // The table: frame count, median, p99 and worst of the frame time and of its two parts,
    // peak memory, and the slowest frames with where they fell.
    std::vector<std::string> report(std::size_t peakMemoryBytes) const;
    // The most memory the process has held at once.
    static std::size_t peakMemoryBytes();

private:
    struct Slow {
        std::size_t frame = 0;
        double logic = 0;
        double draw = 0;
        Place place;
    };

    std::vector<double> logic_;
    std::vector<double> draw_;
    // Slowest first.
    std::vector<Slow> slowest_;
};

}  // namespace nubo
