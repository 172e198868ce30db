#pragma once

#include <string>
#include <vector>

#include "engine/dragonbones/ColorTransform.h"
#include "engine/dragonbones/Keyframe.h"
#include "engine/math/Vec2.h"

namespace nubo {

// A rotation key: degrees added to the bone's rotation and shear, plus the whole turns the
// tween to the next key makes beyond the shortest way round (engine sign: positive is
// counter-clockwise).
struct RotateValue {
    float rotate = 0;
    float skew = 0;
    int turns = 0;
};

// A bone's animation, as offsets from its setup pose: translation and rotation add, scale
// multiplies. `scale` and `offset` stretch and shift this timeline within the animation.
struct BoneTimeline {
    int bone = 0;
    float scale = 1;
    float offset = 0;
    Timeline<Vec2> translate;
    Timeline<RotateValue> rotate;
    Timeline<Vec2> scaling;
};

struct SlotTimeline {
    int slot = 0;
    float scale = 1;
    float offset = 0;
    Timeline<int> displayIndex;
    Timeline<ColorTransform> color;
};

struct AnimationData {
    std::string name;
    float duration = 0;     // in frames of the armature's frame rate
    float timeStretch = 1;  // older exports' animation `scale`: larger plays longer
    int playTimes = 1;      // 0 loops for ever
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

}  // namespace nubo
