/*
 * Tints a node towards an end colour fixed at init; the start colour is taken from the node when
 * the action starts.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color3B.h"

namespace nubo {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    bool init(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B start_;
    Color3B end_;
};

}  // namespace nubo
