#pragma once

#include <string>
#include <vector>

#include "engine/dragonbones/ArmatureEvent.h"
#include "engine/dragonbones/ColorTransform.h"
#include "engine/dragonbones/IkData.h"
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

// A deform key: numbers added to a mesh's vertex numbers from `offset` on (engine coordinates,
// so every y is already negated); the rest stay as they are.
struct DeformKey {
    int offset = 0;
    std::vector<float> values;

    float at(std::size_t index) const {
        std::size_t i = index - static_cast<std::size_t>(offset);
        return index >= static_cast<std::size_t>(offset) && i < values.size() ? values[i] : 0;
    }
};

// Moves the vertices of the mesh display named `display` while the slot shows it.
struct DeformTimeline {
    int slot = 0;
    std::string display;
    float scale = 1;
    float offset = 0;
    Timeline<DeformKey> keys;
};

// The weight and bend of the IK constraint `ik` (an index into ArmatureData::ik) while the
// animation plays.
struct IkTimeline {
    int ik = 0;
    Timeline<IkSetting> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0;     // in frames of the armature's frame rate
    float timeStretch = 1;  // older exports' animation `scale`: larger plays longer
    int playTimes = 1;      // 0 loops for ever
    float fadeInTime = 0;   // seconds over which it takes over from the animation before it
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<DeformTimeline> deforms;
    std::vector<IkTimeline> ik;
    // Each key is the whole draw order, slot indices back to front; an empty one is the setup
    // order.
    Timeline<std::vector<int>> drawOrder;
    std::vector<FrameEvent> events;  // in time order
};

}  // namespace nubo
