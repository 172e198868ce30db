#pragma once

#include "engine/base/Ref.h"

namespace nubo {

class Node;

// Something a node runs over time. Time is pushed in by step(); composite actions hand the time
// a child did not use to the next child, so chains stay exact on the frame clock.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds and returns the part of dt left over once the action is done.
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    // Durations are compared with this slack so that sums of 1/60 s frames land on the frame
    // that a person counting frames would expect.
    static constexpr double kTimeEpsilon = 1e-7;

    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known length; instants have length zero.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }

protected:
    double duration_ = 0;
};

}  // namespace nubo
