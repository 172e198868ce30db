/*
 * Changes a node's scale to given end values, blending x and y separately from the scale read at
 * start.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace nubo {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return nubo::create<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return nubo::create<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // From 1 to 3, t 0.5 gives 2; an axis whose start equals its end does not change.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

}  // namespace nubo
