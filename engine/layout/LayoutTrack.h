#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace nubo {

// One authored key: the value a property has on a frame.
template <class T>
struct LayoutKeyframe {
    int frame = 0;
    T value{};
};

// The keys of one node of a layout timeline, each list sorted by frame. Numbers change
// linearly between keys; visibility and the sprite's image hold until the next key. Before the
// first key a property has the first key's value, after the last the last one's.
struct LayoutTrack {
    // A node path below the timeline's target (names joined by '/', optionally "#tag"); empty
    // for the target itself.
    std::string target;
    std::vector<LayoutKeyframe<Vec2>> position;
    std::vector<LayoutKeyframe<Vec2>> scale;
    std::vector<LayoutKeyframe<float>> rotation;
    std::vector<LayoutKeyframe<float>> opacity;
    std::vector<LayoutKeyframe<bool>> visible;
    std::vector<LayoutKeyframe<std::string>> image;
};

}  // namespace nubo
