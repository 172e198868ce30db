/*
 * Moves a node in a straight line to a fixed position from wherever it stands when the action
 * starts.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace nubo {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return nubo::create<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // From 20 to 100, t 0.25 gives 40.
    target_->setPosition(start_ + (end_ - start_) * t);
}

}  // namespace nubo
