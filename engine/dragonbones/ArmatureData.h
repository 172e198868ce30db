#pragma once

#include <string>
#include <vector>

#include "engine/dragonbones/AnimationData.h"
#include "engine/dragonbones/BoneTransform.h"
#include "engine/dragonbones/ColorTransform.h"
#include "engine/math/Vec2.h"

namespace nubo {

struct BoneData {
    std::string name;
    int parent = -1;  // index into ArmatureData::bones; parents always come before children
    float length = 0;
    BoneTransform transform;
    bool inheritTranslation = true;
    bool inheritRotation = true;
    bool inheritScale = true;
};

enum class DisplayType { Image, Armature, Mesh, BoundingBox, Other };

struct DisplayData {
    DisplayType type = DisplayType::Image;
    std::string name;
    std::string regionName;   // the atlas entry an image shows: `path` when given, else `name`
    BoneTransform transform;  // relative to the slot's bone
    Vec2 pivot{0.5f, 0.5f};   // fraction of the untrimmed frame, measured from its top-left
};

struct SlotData {
    std::string name;
    int bone = 0;
    int displayIndex = 0;  // -1 shows nothing
    ColorTransform color;
    std::vector<DisplayData> displays;  // from the default skin
};

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in draw order, back to front
    std::vector<AnimationData> animations;

    int boneIndex(std::string_view boneName) const;
    const AnimationData* animation(std::string_view animationName) const;
};

inline int ArmatureData::boneIndex(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline const AnimationData* ArmatureData::animation(std::string_view animationName) const {
    for (const AnimationData& a : animations) {
        if (a.name == animationName) {
            return &a;
        }
    }
    return nullptr;
}

}  // namespace nubo
