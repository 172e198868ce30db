/*
 * Stores at creation whether the target is to be shown and applies that when the action executes;
 * it does not toggle.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

namespace nubo {

// Shows or hides the target.
class SetVisible : public ActionInstant {
public:
    static SetVisible* create(bool visible) { return nubo::create<SetVisible>(visible); }
    bool init(bool visible) {
        visible_ = visible;
        return true;
    }

protected:
    void execute() override;

private:
    bool visible_ = true;
};

}  // namespace nubo
