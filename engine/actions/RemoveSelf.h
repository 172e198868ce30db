#pragma once

#include "engine/actions/ActionInstant.h"

namespace nubo {

// Removes the target from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create() { return nubo::create<RemoveSelf>(); }
    bool init() { return true; }

protected:
    void execute() override;
};

}  // namespace nubo
