/*
 * Runs a list of actions at the same time on one target, giving each the full dt. step stops an
 * action when it finishes and skips it from then on, so the group ends with the last one.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace nubo {

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return nubo::create<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    adopt(actions, Timing::SideBySide);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    done_ = false;
    for (auto& action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (auto& action : actions_) {
        // step has already stopped the finished actions, so they are not stopped twice.
        if (!action->isDone()) {
            action->stop();
        }
    }
    ActionGroup::stop();
}

double Spawn::step(double dt) {
    double left = dt;
    bool allDone = true;
    for (auto& action : actions_) {
        if (action->isDone()) {
            continue;
        }
        double actionLeft = action->step(dt);
        if (!target_) {
            return 0;
        }
        if (action->isDone()) {
            action->stop();
            // The smallest remainder belongs to the action that ended last: 0.3 and 0.1 left give
            // 0.1.
            left = std::min(left, actionLeft);
        } else {
            allDone = false;
        }
    }
    if (!allDone) {
        return 0;
    }
    done_ = true;
    return left;
}

}  // namespace nubo
