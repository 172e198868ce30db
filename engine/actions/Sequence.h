#pragma once

#include <vector>

#include "engine/actions/ActionGroup.h"

namespace nubo {

// Runs its actions one after another; time left over by one goes to the next in the same step.
class Sequence : public ActionGroup {
public:
    template <class... Actions>
    static Sequence* create(Actions*... actions) {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;

private:
    std::size_t index_ = 0;
};

}  // namespace nubo
