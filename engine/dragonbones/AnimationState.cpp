#include "engine/dragonbones/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace nubo {

void AnimationState::start(float loopSeconds, int playTimes) {
    loopSeconds_ = std::max(0.0f, loopSeconds);
    playTimes_ = std::max(0, playTimes);
    elapsed_ = 0;
    playing_ = true;
    completed_ = false;
    advance(0);
}

void AnimationState::advance(float seconds) {
    if (!playing_ || !std::isfinite(seconds) || seconds < 0) {
        return;
    }
    elapsed_ += seconds;
    if (playTimes_ == 0) {
        // Looping for ever: keep the clock within one loop so that it never loses precision.
        if (loopSeconds_ > 0) {
            elapsed_ = std::fmod(elapsed_, static_cast<double>(loopSeconds_));
        }
        return;
    }
    double end = static_cast<double>(loopSeconds_) * playTimes_;
    if (elapsed_ >= end) {
        elapsed_ = end;
        playing_ = false;
        completed_ = true;
    }
}

float AnimationState::progress() const {
    if (completed_) {
        return 1;
    }
    if (loopSeconds_ <= 0) {
        return 0;
    }
    double loops = elapsed_ / loopSeconds_;
    return static_cast<float>(loops - std::floor(loops));
}

}  // namespace nubo
