/*
 * Starts and stops the inner action together with the wrapper, but only the wrapper counts time;
 * the inner one just receives eased progress.
 */
#include "engine/actions/ActionEase.h"

namespace nubo {

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace nubo
