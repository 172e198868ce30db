/*
 * Runs a list of actions in order, with index_ marking the one in progress. step stops a finished
 * action, starts the next and hands it the time left over, so several short actions can end in one
 * step.
 */
#include "engine/actions/Sequence.h"

namespace nubo {

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return nubo::create<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    adopt(actions, Timing::OneAfterAnother);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    index_ = 0;
    done_ = actions_.empty();
    if (!done_) {
        actions_[0]->startWithTarget(target);
    }
}

void Sequence::stop() {
    // Actions before index_ were stopped by step and later ones have not started, so only the
    // current one needs stopping.
    if (!done_ && index_ < actions_.size()) {
        actions_[index_]->stop();
    }
    ActionGroup::stop();
}

double Sequence::step(double dt) {
    while (index_ < actions_.size()) {
        FiniteTimeAction* current = actions_[index_].get();
        double left = current->step(dt);
        // A call-back may have removed the node, which stops this sequence.
        if (!target_) {
            return 0;
        }
        if (!current->isDone()) {
            return 0;
        }
        current->stop();
        ++index_;
        if (index_ < actions_.size()) {
            actions_[index_]->startWithTarget(target_);
        }
        // A 0.1 action in a step of 0.3 leaves 0.2 for the next.
        dt = left;
    }
    done_ = true;
    return dt;
}

}  // namespace nubo
