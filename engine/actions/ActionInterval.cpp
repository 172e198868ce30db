/*
 * Turns frame time into progress and hands back what a finished action did not use: 1.25 s into a
 * 1 s action returns 0.25.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace nubo {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    // A zero duration finishes here on its first step, before the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

}  // namespace nubo
