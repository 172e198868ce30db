#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace nubo {

// Runs an action a number of times, or for ever with kForever.
class Repeat : public FiniteTimeAction {
public:
    static constexpr unsigned int kForever = 0;

    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    bool isDone() const override { return done_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 1;
    unsigned int count_ = 0;
    bool done_ = false;
};

}  // namespace nubo
