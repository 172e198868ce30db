/*
 * Runs one inner action again and again, passing the time a finished run did not use to the next
 * run. step does the counting and sets done_ once the wanted number of runs is reached.
 */
#include "engine/actions/Repeat.h"

namespace nubo {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return nubo::create<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        return false;
    }
    inner_ = action;
    times_ = times;
    // A count of 0 is kForever, so such a repeat reports duration 0 and never sets done_ to true.
    duration_ = times == kForever ? 0 : action->getDuration() * static_cast<double>(times);
    return true;
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    count_ = 0;
    done_ = false;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (!done_) {
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

double Repeat::step(double dt) {
    for (;;) {
        double left = inner_->step(dt);
        if (!target_) {
            return 0;
        }
        if (!inner_->isDone()) {
            return 0;
        }
        inner_->stop();
        ++count_;
        if (times_ != kForever && count_ >= times_) {
            done_ = true;
            return left;
        }
        inner_->startWithTarget(target_);
        // An action that takes no time would spin here for ever; it runs once a frame instead.
        if (left <= 0 || left >= dt) {
            return 0;
        }
        // With an inner action of 0.25 and a dt of 0.6, left is 0.35, then 0.1, so the third run
        // begins within the same step.
        dt = left;
    }
}

}  // namespace nubo
