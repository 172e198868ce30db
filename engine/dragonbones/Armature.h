#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dragonbones/AnimationState.h"
#include "engine/dragonbones/ArmatureEvent.h"
#include "engine/dragonbones/DrawItem.h"
#include "engine/dragonbones/SkeletonData.h"
#include "engine/dragonbones/TextureAtlasData.h"

namespace nubo {

// Where a replacement display comes from: the display named `display` of slot `slot` of
// armature `armature` (the first for an empty name) in `skeleton`, drawn from `atlas`; with no
// slot, the whole armature `armature`, nested and playing its default animation. It may be
// another file than the armature's own.
struct DisplaySource {
    std::shared_ptr<const SkeletonData> skeleton;
    std::shared_ptr<const TextureAtlasData> atlas;
    std::string armature;
    std::string slot;
    std::string display;
};

// A posed, playing instance of one armature of a skeleton, with its images taken from an atlas.
// It knows nothing of the scene graph: a node advances it every frame and draws its draw list.
// All transforms are in the armature's own space, y up, its origin at the armature's origin.
//
// Each frame the bones take the setup pose plus the animation's offsets (mixed with the
// animation it is fading in from), the IK constraints turn their bones in file order, meshes
// are deformed and skinned, nested armatures shown in slots play on, and the draw list is built
// in the animation's draw order.
class Armature {
public:
    using EventListener = std::function<void(const ArmatureEvent&)>;

    // Builds the named armature (the first for an empty name) in its setup pose. The atlas may
    // be null, which leaves the draw list empty. nullptr (after one log line) when the skeleton
    // is null or has no such armature.
    static std::unique_ptr<Armature> build(std::shared_ptr<const SkeletonData> skeleton,
                                           std::shared_ptr<const TextureAtlasData> atlas,
                                           std::string_view armatureName = {});
    ~Armature();

    const ArmatureData& data() const { return *data_; }

    // Starts the named animation from its beginning: playTimes -1 uses the animation's own
    // count, 0 loops for ever, n plays n times and then holds the last pose. A fade of -1 takes
    // the animation's own fadeInTime: over that many seconds the pose moves from the animation
    // that was playing to the new one. Returns false (with a log line) when the armature has no
    // such animation.
    bool play(std::string_view animationName, int playTimes = -1, float fadeInSeconds = -1);
    // Plays what the armature plays by itself: the animation `preferred` names if it has one,
    // else its default action's, else its first. False when it has no animations.
    bool playDefault(std::string_view preferred = {});
    // Moves the clock on by `seconds` times the time scale; nested armatures move with it.
    void advanceTime(float seconds);
    // 1 plays at the file's speed, 2 twice as fast; negative or non-finite values are refused.
    void setTimeScale(float scale);
    float timeScale() const { return timeScale_; }
    bool isPlaying() const { return state_.isPlaying(); }
    bool isCompleted() const { return state_.isCompleted(); }
    // Empty while no animation has been started.
    const std::string& currentAnimationName() const;

    // Called with each event, sound and action the playing animation passes, after the pose
    // of that frame is in place.
    void setEventListener(EventListener listener) { listener_ = std::move(listener); }

    // Shows the displays of the named skin in the slots it names and the default skin's in the
    // others; an empty name goes back to the default skin. False (logged) for an unknown skin.
    bool setSkin(std::string_view skinName);
    // Puts the source's display at `displayIndex` of the named slot (one past the end adds it).
    // False (logged) when the slot, the index or the source display does not exist.
    bool replaceSlotDisplay(std::string_view slotName, int displayIndex,
                            const DisplaySource& source);
    // The nested armature the named slot shows now, else nullptr.
    Armature* nestedArmature(std::string_view slotName) const;

    std::size_t boneCount() const { return world_.size(); }
    int boneIndex(std::string_view boneName) const { return data_->boneIndex(boneName); }
    // Relative to the parent bone (or the armature for a root).
    const AffineTransform& boneLocalTransform(int bone) const { return local_.at(bone); }
    const AffineTransform& boneWorldTransform(int bone) const { return world_.at(bone); }

    // The visible slots' images and meshes, back to front; a slot showing a nested armature
    // contributes that armature's.
    const std::vector<DrawItem>& drawList() const { return drawList_; }
    // Where the draw list lies; an empty rectangle when it is empty.
    Rect bounds() const;

private:
    // A slot's display, ready to draw: the region and the transform from the region's image
    // (or the mesh's space) to the slot's bone, or a nested armature and the transform from its
    // space to the bone.
    struct PreparedDisplay {
        const DisplayData* data = nullptr;
        std::shared_ptr<const SkeletonData> owner;  // keeps `data` alive
        std::shared_ptr<const DisplayData> made;    // or holds it, when made at run time
        std::shared_ptr<const TextureAtlasData> atlas;
        const TextureRegion* region = nullptr;
        std::unique_ptr<Armature> nested;
        AffineTransform imageToBone;
        std::vector<Vec2> texCoords;  // meshes: atlas pixels of the vertices
    };

    // What one animation makes of the setup pose.
    struct Pose {
        std::vector<BoneTransform> bones;
        std::vector<int> display;
        std::vector<ColorTransform> color;
        std::vector<IkSetting> ik;
    };

    struct SlotState {
        int shown = -2;  // the display index drawn last; -2 before the first pose
        std::vector<float> deform;
        bool deformed = false;
        std::vector<Vec2> positions;  // meshes: this frame's vertices
    };

    struct Fade {
        const AnimationData* animation = nullptr;
        AnimationState state;
        float elapsed = 0;
        float duration = 0;
    };

    Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
             std::shared_ptr<const TextureAtlasData> atlas, int nesting);
    void prepareDisplays();
    PreparedDisplay prepare(const SlotData& slot, const DisplayData& display,
                            std::shared_ptr<const SkeletonData> owner,
                            std::shared_ptr<const TextureAtlasData> atlas);
    void prepareImage(const DisplayData& display, PreparedDisplay& prepared) const;
    void prepareMesh(const DisplayData& display, PreparedDisplay& prepared) const;
    void prepareNested(const SlotData& slot, const DisplayData& display,
                       const std::shared_ptr<const SkeletonData>& owner, PreparedDisplay& prepared);

    void setupPose(Pose& pose) const;
    void applyAnimation(const AnimationData& animation, const AnimationState& state,
                        Pose& pose) const;
    void mixFade(float weight);
    bool fading() const;
    // How far the fade has come: 0 all the animation before, 1 (also without a fade) all the
    // playing one.
    float fadeWeight() const;
    void updatePose();
    void updateWorld(int fromBone);
    void applyIk();
    void turnBone(int bone, float radians);
    void showDisplays();
    void applyDeforms();
    // Adds `weight` times the animation's deforms to the meshes shown.
    void addDeforms(const AnimationData& animation, const AnimationState& clock, float weight);
    // The usable mesh the slot shows, else nullptr.
    const DisplayData* shownMesh(std::size_t slot) const;
    void updateMeshes();
    void rebuildDrawList();
    void appendSlot(int slot);
    void collectEvents(const AnimationData& animation, const AnimationState& state);
    void runNestedActions();
    void deliverEvents();
    const std::vector<int>& drawOrder() const;

    std::shared_ptr<const SkeletonData> skeleton_;  // keeps data_ alive
    const ArmatureData* data_;
    std::shared_ptr<const TextureAtlasData> atlas_;
    int nesting_;  // how many armatures this one is nested in
    const AnimationData* animation_ = nullptr;
    AnimationState state_;
    Fade fade_;
    float timeScale_ = 1;
    EventListener listener_;
    std::vector<ArmatureEvent> pendingEvents_;
    std::vector<FrameEvent> pendingActions_;

    std::vector<std::vector<PreparedDisplay>> displays_;
    Pose pose_;
    Pose fadePose_;
    std::vector<SlotState> slots_;
    std::vector<int> setupOrder_;
    std::vector<AffineTransform> local_;
    std::vector<AffineTransform> world_;
    std::vector<AffineTransform> axes_;  // world rotation and shear without scale, per bone
    std::vector<bool> moved_;            // scratch: bones an IK turn reaches
    std::vector<DrawItem> drawList_;
};

}  // namespace nubo
