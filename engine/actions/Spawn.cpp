#include "engine/actions/Spawn.h"

#include <algorithm>

namespace nubo {

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    return nubo::create<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        if (action) {
            actions_.emplace_back(action);
            duration_ = std::max<double>(duration_, action->getDuration());
        }
    }
    return true;
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
    for (auto& action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (auto& action : actions_) {
        if (!action->isDone()) {
            action->stop();
        }
    }
    FiniteTimeAction::stop();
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
