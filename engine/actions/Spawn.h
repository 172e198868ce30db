#pragma once

#include <vector>

#include "engine/actions/ActionGroup.h"

namespace nubo {

// Runs its actions side by side; done when the longest is done.
class Spawn : public ActionGroup {
public:
    template <class... Actions>
    static Spawn* create(Actions*... actions) {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
};

}  // namespace nubo
