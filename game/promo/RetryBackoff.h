#pragma once

namespace nubo {

// Spaces out the attempts at something that keeps failing, so that a phone without network or
// a server that keeps refusing one file costs almost nothing: the first retry waits 1 s after a
// failure, each further one twice as long as the one before, up to 32 s; a success starts over.
// Times are seconds of game time, the frame loop's clock.
class RetryBackoff {
public:
    static constexpr double kFirstDelaySeconds = 1;
    static constexpr double kLongestDelaySeconds = 32;

    void failed(double now);
    void succeeded() { *this = RetryBackoff(); }
    // Whether an attempt at `now` must still wait. A clock earlier than the failure (a run that
    // started over on the same frame loop) ends the wait.
    bool isWaiting(double now) const;
    // How long the current wait lasts; 0 before any failure.
    double delay() const { return delay_; }

private:
    double delay_ = 0;
    double failedAt_ = 0;
};

}  // namespace nubo
