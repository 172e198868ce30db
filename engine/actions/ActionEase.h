#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace nubo {

// Wraps an interpolating action and remaps its progress through an easing curve.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { inner_->update(ease(t)); }

protected:
    virtual float ease(float t) const = 0;

    // The overshoot of the standard back curve, about ten per cent.
    static constexpr float kBackOvershoot = 1.70158f;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace nubo
