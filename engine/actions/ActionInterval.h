#pragma once

#include "engine/actions/Action.h"

namespace nubo {

// An action that interpolates over its duration: update(t) is called with t from 0 to 1.
// Eased wrappers may pass values outside that range (overshoot).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    virtual void update(float t) = 0;

    double getElapsed() const { return elapsed_; }

private:
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace nubo
