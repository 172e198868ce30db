/*
 * Collects a group's child actions and works out its total length as they are added.
 */
#include "engine/actions/ActionGroup.h"

#include <algorithm>

namespace nubo {

void ActionGroup::adopt(const std::vector<FiniteTimeAction*>& actions, Timing timing) {
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            continue;
        }
        actions_.emplace_back(action);
        double duration = action->getDuration();
        // Children of 1, 2 and 3 seconds give 6 one after another, 3 side by side.
        duration_ = timing == Timing::OneAfterAnother ? duration_ + duration
                                                      : std::max(duration_, duration);
    }
}

}  // namespace nubo
