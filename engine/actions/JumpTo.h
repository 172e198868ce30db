#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace nubo {

// Moves to a position along `jumps` parabolic hops of the given height.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    bool init(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_;
    Vec2 end_;
    float height_ = 0;
    int jumps_ = 1;
};

}  // namespace nubo
