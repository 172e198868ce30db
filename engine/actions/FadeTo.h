/*
 * Fades a node from its current opacity to a given one.
 */
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace nubo {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Kept as float so the blend is rounded only once; replaced at each start.
    float start_ = 255;
    float end_ = 255;
};

}  // namespace nubo
