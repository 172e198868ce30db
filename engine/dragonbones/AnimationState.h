#pragma once

namespace nubo {

// The clock of one playing animation: how far into its current loop it is and whether it has
// played its count. A count of 0 plays for ever; n plays n loops and then holds the end.
class AnimationState {
public:
    void start(float loopSeconds, int playTimes);
    // Moves the clock on; negative or non-finite steps are ignored.
    void advance(float seconds);

    bool isPlaying() const { return playing_; }
    bool isCompleted() const { return completed_; }
    // Fraction 0..1 of the current loop; exactly 1 once completed.
    float progress() const;

private:
    float loopSeconds_ = 0;
    int playTimes_ = 0;
    double elapsed_ = 0;
    bool playing_ = false;
    bool completed_ = false;
};

}  // namespace nubo
