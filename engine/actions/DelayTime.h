/*
 * Lets time pass without touching the target; the inherited step() does the counting and returns
 * any leftover.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace nubo {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration) { return nubo::create<DelayTime>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

}  // namespace nubo
