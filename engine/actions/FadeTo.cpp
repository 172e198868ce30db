/*
 * Blends opacity linearly from the value the target has at start to the given end.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace nubo {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return nubo::create<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Easing can overshoot: from 0 to 255, t = 1.1 gives 280.5, which must be clamped before the
    // narrowing cast.
    float value = std::clamp(start_ + (end_ - start_) * t, 0.0f, 255.0f);
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

}  // namespace nubo
