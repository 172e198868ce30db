#pragma once

#include "engine/actions/ActionEase.h"

namespace nubo {

// Pulls back a little before moving: progress dips below 0 early on.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner) { return nubo::create<EaseBackIn>(inner); }

protected:
    float ease(float t) const override {
        return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    }
};

}  // namespace nubo
