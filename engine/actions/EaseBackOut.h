#pragma once

#include "engine/actions/ActionEase.h"

namespace nubo {

// Overshoots the end and settles back: progress rises above 1 and ends exactly at 1.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner) { return nubo::create<EaseBackOut>(inner); }

protected:
    float ease(float t) const override {
        if (t >= 1) {
            return 1;
        }
        float u = t - 1;
        return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
};

}  // namespace nubo
