/*
 * Moves the target in a straight line to the end point and adds equal parabolic hops to y.
 */
#include "engine/actions/JumpTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace nubo {

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return nubo::create<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, Vec2 position, float height, int jumps) {
    end_ = position;
    height_ = height;
    jumps_ = std::max(1, jumps);
    return initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    if (t >= 1.0f) {
        // When easing pushes t past 1, no extra hop begins.
        hop = 0;
    }
    // With 2 jumps, t = 0.25 gives hop 0.5, and 4 * 0.5 * 0.5 = 1 lifts by the full height.
    float lift = height_ * 4 * hop * (1 - hop);
    Vec2 p = start_ + (end_ - start_) * t;
    target_->setPosition(p.x, p.y + lift);
}

}  // namespace nubo
