#pragma once

#include "engine/actions/ActionInterval.h"

namespace nubo {

// Rotates to an angle the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0;
    float end_ = 0;
    float delta_ = 0;
};

}  // namespace nubo
