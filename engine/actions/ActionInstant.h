#pragma once

#include "engine/actions/Action.h"

namespace nubo {

// An action that does its work once, on its first step, and uses no time.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    double step(double dt) override {
        if (!done_) {
            done_ = true;
            execute();
        }
        return dt;
    }
    bool isDone() const override { return done_; }

protected:
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace nubo
