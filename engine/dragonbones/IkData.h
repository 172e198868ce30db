#pragma once

#include <string>

namespace nubo {

// How an IK constraint acts, as the file sets it up and as an animation may key it: `weight`
// how far from the animated pose towards the solution, `bendPositive` which way the joint of a
// two-bone chain bends (clockwise on screen).
struct IkSetting {
    float weight = 1;
    bool bendPositive = true;

    // Weights tween; the bend is a choice and holds the first key's.
    static IkSetting mix(const IkSetting& from, const IkSetting& to, float p) {
        return {from.weight + (to.weight - from.weight) * p, from.bendPositive};
    }
};

// An IK constraint: `bone` (and, for a chain of 1, its parent) turns so that the end of `bone`
// reaches `target`'s origin.
struct IkData {
    std::string name;
    int bone = 0;
    int target = 0;
    int chain = 0;  // 0: the bone alone, 1: the bone and its parent
    IkSetting setting;
};

}  // namespace nubo
