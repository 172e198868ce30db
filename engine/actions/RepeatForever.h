#pragma once

#include "engine/actions/Repeat.h"

namespace nubo {

// Repeats an action until it is stopped.
class RepeatForever {
public:
    static Repeat* create(FiniteTimeAction* action) {
        return Repeat::create(action, Repeat::kForever);
    }
};

}  // namespace nubo
