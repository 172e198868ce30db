#pragma once

namespace nubo {

// An IK constraint: `bone` (and, for a chain of 1, its parent) turns so that the end of `bone`
// reaches `target`'s origin. `bendPositive` picks which way the joint of a two-bone chain bends
// (clockwise on screen), `weight` how far from the animated pose towards the solution.
struct IkData {
    int bone = 0;
    int target = 0;
    int chain = 0;  // 0: the bone alone, 1: the bone and its parent
    bool bendPositive = true;
    float weight = 1;
};

}  // namespace nubo
