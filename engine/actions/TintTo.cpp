/*
 * Blends a node's colour to an end colour, channel by channel, from the colour read when the
 * action starts.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace nubo {
namespace {

std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t) {
    // Clamping keeps a t outside 0 to 1 from leaving the byte range; rounding makes 0 to 255 at t
    // 0.5 give 128, not 127.
    float v = std::clamp(from + (static_cast<float>(to) - from) * t, 0.0f, 255.0f);
    return static_cast<std::uint8_t>(std::lround(v));
}

}  // namespace

TintTo* TintTo::create(float duration, Color3B color) {
    return nubo::create<TintTo>(duration, color);
}

bool TintTo::init(float duration, Color3B color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor(
        {mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

}  // namespace nubo
