#include "engine/dragonbones/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace nubo {

namespace {
// A step longer than this many loops (a stalled frame) meets the events of the first ones and
// skips the events of the rest rather than delivering thousands.
constexpr std::size_t kMaxPassesPerStep = 16;
}  // namespace

void AnimationState::start(double loopSeconds, int playTimes) {
    loopSeconds_ = std::isfinite(loopSeconds) ? std::max(0.0, loopSeconds) : 0;
    playTimes_ = std::max(0, playTimes);
    loops_ = 0;
    time_ = 0;
    startPending_ = true;
    playing_ = true;
    completed_ = false;
    passed_.clear();
}

void AnimationState::advance(float seconds) {
    passed_.clear();
    if (!playing_ || !std::isfinite(seconds) || seconds < 0) {
        return;
    }
    bool includesFrom = startPending_;
    startPending_ = false;
    if (loopSeconds_ <= 0) {
        // Nothing to loop over: its keys are met once, at the start.
        if (includesFrom) {
            passed_.push_back({0, 0, true});
        }
        if (playTimes_ > 0) {
            loops_ = playTimes_;
            playing_ = false;
            completed_ = true;
        }
        return;
    }
    double remaining = seconds;
    for (;;) {
        double end = time_ + remaining;
        if (end < loopSeconds_) {
            passed_.push_back({time_, end, includesFrom});
            time_ = end;
            return;
        }
        passed_.push_back({time_, loopSeconds_, includesFrom});
        remaining = end - loopSeconds_;
        ++loops_;
        if (playTimes_ > 0 && loops_ >= playTimes_) {
            time_ = loopSeconds_;
            playing_ = false;
            completed_ = true;
            return;
        }
        time_ = 0;
        includesFrom = true;
        if (passed_.size() >= kMaxPassesPerStep) {
            skipWholeLoops(remaining);
        }
    }
}

void AnimationState::skipWholeLoops(double& remaining) {
    double whole = std::floor(remaining / loopSeconds_);
    if (playTimes_ > 0) {
        // The last loop is still played out, so that the end is met.
        whole = std::min(whole, static_cast<double>(playTimes_ - loops_ - 1));
        remaining -= whole * loopSeconds_;
    } else {
        remaining = std::fmod(remaining, loopSeconds_);
    }
    // Only counted; a clock that ran for more loops than this has stopped meaning anything.
    constexpr double kMaxCountedLoops = 1e15;
    loops_ += static_cast<std::int64_t>(std::clamp(whole, 0.0, kMaxCountedLoops));
}

float AnimationState::progress() const {
    if (completed_) {
        return 1;
    }
    return loopSeconds_ > 0 ? static_cast<float>(time_ / loopSeconds_) : 0;
}

}  // namespace nubo
