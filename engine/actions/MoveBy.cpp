/*
 * Moves a node by an offset from where it stands when the action starts.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace nubo {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return nubo::create<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from start_ each time, so errors do not add up: start 10, delta 100, t 0.5 gives
    // 60.
    target_->setPosition(start_ + delta_ * t);
}

}  // namespace nubo
