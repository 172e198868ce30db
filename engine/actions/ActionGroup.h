#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace nubo {

// The shared part of actions made of other actions: it keeps them (empty entries dropped) and
// knows when the whole group is done; how the group spends its time is the subclass's.
class ActionGroup : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }

protected:
    enum class Timing { OneAfterAnother, SideBySide };

    // Keeps the actions; the group lasts the sum of their durations or the longest of them.
    void adopt(const std::vector<FiniteTimeAction*>& actions, Timing timing);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    bool done_ = false;
};

}  // namespace nubo
