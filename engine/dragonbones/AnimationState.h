#pragma once

#include <cstdint>
#include <vector>

namespace nubo {

// The clock of one playing animation: how far into its current loop it is, whether it has
// played its count, and which stretches of the loop the last step passed over, so that each
// keyframe event is met exactly once per pass. A count of 0 plays for ever; n plays n loops and
// then holds the end.
class AnimationState {
public:
    // A stretch of one loop, in seconds from the loop's start. `from` itself belongs to it only
    // when `includesFrom` (the first step after starting, and every new loop), so that a key on
    // the boundary between two steps is met once.
    struct Span {
        double from;
        double to;
        bool includesFrom;

        bool contains(double t) const { return (includesFrom ? t >= from : t > from) && t <= to; }
    };

    void start(double loopSeconds, int playTimes);
    // Moves the clock on; negative or non-finite steps are ignored.
    void advance(float seconds);

    bool isPlaying() const { return playing_; }
    bool isCompleted() const { return completed_; }
    // Fraction 0..1 of the current loop; exactly 1 once completed.
    float progress() const;
    double loopSeconds() const { return loopSeconds_; }
    // What the last advance passed over, in order.
    const std::vector<Span>& passed() const { return passed_; }

private:
    void skipWholeLoops(double& remaining);

    double loopSeconds_ = 0;
    std::int64_t playTimes_ = 0;
    std::int64_t loops_ = 0;
    double time_ = 0;  // within the current loop, kept small so that it never loses precision
    bool startPending_ = false;
    bool playing_ = false;
    bool completed_ = false;
    std::vector<Span> passed_;
};

}  // namespace nubo
