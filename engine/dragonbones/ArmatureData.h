#pragma once

#include <string>
#include <vector>

#include "engine/dragonbones/AnimationData.h"
#include "engine/dragonbones/BoneTransform.h"
#include "engine/dragonbones/ColorTransform.h"
#include "engine/dragonbones/IkData.h"
#include "engine/dragonbones/MeshData.h"
#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"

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
    MeshData mesh;            // mesh displays
    // A linked mesh takes the vertices, UVs, triangles and weights of the mesh display named
    // `sharedMesh` and shows them with its own image; it follows that mesh's deforms too when
    // it inherits them.
    std::string sharedMesh;
    bool inheritsDeforms = true;
    bool usable = true;  // false when the file's data for it is broken: it draws nothing
    // Armature displays: the animation the nested armature plays, empty for its own default.
    std::string nestedAnimation;
};

// A named set of displays. The default skin fills SlotData::displays; another one replaces the
// displays of the slots it names.
struct SkinData {
    std::string name;
    std::vector<std::vector<DisplayData>> slots;  // per slot index; empty when not named
};

struct SlotData {
    std::string name;
    int bone = 0;
    int displayIndex = 0;  // -1 shows nothing
    ColorTransform color;
    Renderer::Blend blend = Renderer::Blend::Normal;
    std::vector<DisplayData> displays;  // from the default skin
};

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in draw order, back to front
    std::vector<SkinData> skins;  // the named skins besides the default one
    std::vector<IkData> ik;       // in the order they are applied
    std::vector<AnimationData> animations;
    // What the armature plays when nothing else asks: its default action, else empty.
    std::string defaultAnimation;

    int boneIndex(std::string_view boneName) const;
    int slotIndex(std::string_view slotName) const;
    int ikIndex(std::string_view ikName) const;
    const AnimationData* animation(std::string_view animationName) const;
    const SkinData* skin(std::string_view skinName) const;
};

inline int ArmatureData::boneIndex(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline int ArmatureData::slotIndex(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline int ArmatureData::ikIndex(std::string_view ikName) const {
    for (std::size_t i = 0; i < ik.size(); ++i) {
        if (ik[i].name == ikName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline const SkinData* ArmatureData::skin(std::string_view skinName) const {
    for (const SkinData& s : skins) {
        if (s.name == skinName) {
            return &s;
        }
    }
    return nullptr;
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
