#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dragonbones/AnimationState.h"
#include "engine/dragonbones/DrawItem.h"
#include "engine/dragonbones/SkeletonData.h"
#include "engine/dragonbones/TextureAtlasData.h"

namespace nubo {

// A posed, playing instance of one armature of a skeleton, with its images taken from an atlas.
// It knows nothing of the scene graph: a node advances it every frame and draws its draw list.
// All transforms are in the armature's own space, y up, its origin at the armature's origin.
class Armature {
public:
    // Builds the named armature (the first for an empty name) in its setup pose. The atlas may
    // be null, which leaves the draw list empty. nullptr (after one log line) when the skeleton
    // is null or has no such armature.
    static std::unique_ptr<Armature> build(std::shared_ptr<const SkeletonData> skeleton,
                                           std::shared_ptr<const TextureAtlasData> atlas,
                                           std::string_view armatureName = {});

    const ArmatureData& data() const { return *data_; }

    // Starts the named animation from its beginning: playTimes -1 uses the animation's own
    // count, 0 loops for ever, n plays n times and then holds the last pose. Returns false (with
    // a log line) when the armature has no such animation.
    bool play(std::string_view animationName, int playTimes = -1);
    void advanceTime(float seconds);
    bool isPlaying() const { return state_.isPlaying(); }
    bool isCompleted() const { return state_.isCompleted(); }
    // Empty while no animation has been started.
    const std::string& currentAnimationName() const;

    std::size_t boneCount() const { return world_.size(); }
    int boneIndex(std::string_view boneName) const { return data_->boneIndex(boneName); }
    // Relative to the parent bone (or the armature for a root).
    const AffineTransform& boneLocalTransform(int bone) const { return local_.at(bone); }
    const AffineTransform& boneWorldTransform(int bone) const { return world_.at(bone); }

    // The visible slots' images, back to front; a slot showing a nested armature contributes
    // that armature's images, in its setup pose.
    const std::vector<DrawItem>& drawList() const { return drawList_; }

private:
    // A slot's display, ready to draw: the region and the transform from the region's image to
    // the slot's bone, or a nested armature and the transform from its space to the bone.
    struct PreparedDisplay {
        const TextureRegion* region = nullptr;
        std::unique_ptr<Armature> nested;
        AffineTransform imageToBone;
    };

    Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
             std::shared_ptr<const TextureAtlasData> atlas, int nesting);
    void prepareNested(const SlotData& slot, const DisplayData& display, PreparedDisplay& prepared);
    void prepareDisplays();
    void applyAnimation();
    void updatePose();

    std::shared_ptr<const SkeletonData> skeleton_;  // keeps data_ alive
    const ArmatureData* data_;
    std::shared_ptr<const TextureAtlasData> atlas_;
    int nesting_;  // how many armatures this one is nested in
    const AnimationData* animation_ = nullptr;
    AnimationState state_;

    std::vector<std::vector<PreparedDisplay>> displays_;
    std::vector<BoneTransform> pose_;
    std::vector<int> slotDisplay_;
    std::vector<ColorTransform> slotColor_;
    std::vector<AffineTransform> local_;
    std::vector<AffineTransform> world_;
    std::vector<AffineTransform> axes_;  // world rotation and shear without scale, per bone
    std::vector<DrawItem> drawList_;
};

}  // namespace nubo
