#pragma once

namespace nubo {

// One woven part of the basket: its node in the weaving layout, its hint group (targets "tishi",
// segments "xian", stakes "shu") and its path. A closed path leads from the last target back
// into target 1 (the segment tagged 0); an open one ends at its last target.
struct BasketPart {
    const char* partName;
    const char* hintName;
    int targetCount;
    bool closed;
    // The finished part turns once before it settles (not the handle).
    bool turnsWhenDone;

    // The target after `tag` on the path; 0 when the path ends there.
    int nextTarget(int tag) const {
        if (tag < targetCount) {
            return tag + 1;
        }
        return closed ? 1 : 0;
    }
};

}  // namespace nubo
