#include "engine/dragonbones/Armature.h"

#include <cmath>

#include "engine/base/Log.h"

namespace nubo {

namespace {

constexpr const char* kNoSkeletonLog = "DragonBones: no skeleton data to build an armature from";
constexpr const char* kNoArmatureLog = "DragonBones: skeleton %s has no armature %.*s";
constexpr const char* kNoAnimationLog = "DragonBones: armature %s has no animation %.*s";
constexpr const char* kMissingRegionLog = "DragonBones: atlas %s has no image %s (slot %s)";
constexpr const char* kNoNestedArmatureLog =
    "DragonBones: skeleton %s has no armature %s to nest (slot %s)";
constexpr const char* kNestedTooDeepLog =
    "DragonBones: armature %s nests armatures more than %d deep, slot %s not drawn";

// Armatures may show one another, so a file could nest one in itself; past this depth the nested
// display draws nothing.
constexpr int kMaxNesting = 8;

// -1 as a play count means "what the animation data says".
constexpr int kPlayTimesFromData = -1;

Vec2 mixVec2(Vec2 a, Vec2 b, float p) {
    return a + (b - a) * p;
}

// Rotation tweens take the shorter way round plus the key's extra whole turns.
RotateValue mixRotate(const RotateValue& a, const RotateValue& b, float p) {
    float delta = std::remainder(b.rotate - a.rotate, 360.0f) + 360.0f * a.turns;
    return {a.rotate + delta * p, a.skew + (b.skew - a.skew) * p, 0};
}

int holdIndex(int a, int, float) {
    return a;
}

// Where a timeline stands, in frames, when its animation is `progress` of the way through: the
// older exports' per-timeline scale stretches it and offset shifts it, wrapping round.
float timelineFrame(float progress, float scale, float offset, float duration) {
    float p = progress / scale + offset;
    if (p < 0 || p > 1) {
        p -= std::floor(p);
    }
    return p * duration;
}

// The transform with each axis scaled to unit length; a mirrored one stays mirrored.
AffineTransform withoutScale(AffineTransform t) {
    float scaleX = std::hypot(t.a, t.b);
    float scaleY = std::hypot(t.c, t.d);
    if (scaleX > 0) {
        t.a /= scaleX;
        t.b /= scaleX;
    }
    if (scaleY > 0) {
        t.c /= scaleY;
        t.d /= scaleY;
    }
    return t;
}

// A bone's world transform and world axes from its pose and its parent's (identities for a
// root). The axes are the accumulated rotation and shear alone. A bone that does not inherit
// scale turns with its parent's axes but takes neither the parent's scale nor its mirroring:
// composing a parent with scX -1 as a matrix would flip such a child, which carries its own
// scX -1, a second time and turn it the wrong way round. Its position still goes through the
// parent's transform, mirroring included, so that it keeps its place on the parent; the
// parent's scale stretches that position only for a bone that inherits scale.
void poseBone(const AffineTransform& parentWorld, const AffineTransform& parentAxes,
              const BoneData& bone, const BoneTransform& pose, AffineTransform& world,
              AffineTransform& axes) {
    AffineTransform ownAxes = pose.axes();
    // Sheared axes are not at right angles, so turning by them would also stretch a little;
    // the parent's are brought back to unit length first.
    axes = bone.inheritRotation ? withoutScale(parentAxes) * ownAxes : ownAxes;
    AffineTransform placement = bone.inheritScale ? parentWorld : withoutScale(parentWorld);
    if (!bone.inheritScale) {
        world = axes * pose.scaling();
    } else if (bone.inheritRotation) {
        AffineTransform parentLinear = parentWorld;
        parentLinear.tx = 0;
        parentLinear.ty = 0;
        world = parentLinear * ownAxes * pose.scaling();
    } else {
        AffineTransform parentScale{std::hypot(parentWorld.a, parentWorld.b), 0, 0,
                                    std::hypot(parentWorld.c, parentWorld.d), 0, 0};
        world = parentScale * ownAxes * pose.scaling();
    }
    Vec2 origin =
        bone.inheritTranslation ? placement.apply({pose.x, pose.y}) : Vec2{pose.x, pose.y};
    world.tx = origin.x;
    world.ty = origin.y;
}

}  // namespace

std::unique_ptr<Armature> Armature::build(std::shared_ptr<const SkeletonData> skeleton,
                                          std::shared_ptr<const TextureAtlasData> atlas,
                                          std::string_view armatureName) {
    if (!skeleton) {
        Log::print("%s", kNoSkeletonLog);
        return nullptr;
    }
    const ArmatureData* data = skeleton->armature(armatureName);
    if (!data) {
        Log::print(kNoArmatureLog, skeleton->name().c_str(), static_cast<int>(armatureName.size()),
                   armatureName.data());
        return nullptr;
    }
    return std::unique_ptr<Armature>(new Armature(std::move(skeleton), *data, std::move(atlas), 0));
}

Armature::Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                   std::shared_ptr<const TextureAtlasData> atlas, int nesting)
    : skeleton_(std::move(skeleton)),
      data_(&data),
      atlas_(std::move(atlas)),
      nesting_(nesting),
      pose_(data.bones.size()),
      slotDisplay_(data.slots.size()),
      slotColor_(data.slots.size()),
      local_(data.bones.size()),
      world_(data.bones.size()),
      axes_(data.bones.size()) {
    prepareDisplays();
    updatePose();
}

void Armature::prepareDisplays() {
    displays_.resize(data_->slots.size());
    for (std::size_t s = 0; s < data_->slots.size(); ++s) {
        const SlotData& slot = data_->slots[s];
        for (const DisplayData& display : slot.displays) {
            PreparedDisplay prepared;
            if (display.type == DisplayType::Armature) {
                prepareNested(slot, display, prepared);
            }
            if (atlas_ && display.type == DisplayType::Image) {
                prepared.region = atlas_->region(display.regionName);
                if (!prepared.region) {
                    Log::print(kMissingRegionLog, atlas_->name().c_str(),
                               display.regionName.c_str(), slot.name.c_str());
                }
            }
            if (prepared.region) {
                // The pivot is a fraction of the untrimmed frame measured y-down from its
                // top-left; the packed pixels sit at (-frameX, -frameY) within that frame.
                // Turned y-up, this puts the image's bottom-left corner at (left, bottom).
                const TextureRegion& r = *prepared.region;
                float left = -display.pivot.x * r.frameWidth - r.frameX;
                float bottom = display.pivot.y * r.frameHeight + r.frameY - r.height;
                float unit = 1 / atlas_->scale();
                AffineTransform image{unit, 0, 0, unit, left * unit, bottom * unit};
                prepared.imageToBone = display.transform.toAffine() * image;
            }
            displays_[s].push_back(std::move(prepared));
        }
    }
}

void Armature::prepareNested(const SlotData& slot, const DisplayData& display,
                             PreparedDisplay& prepared) {
    if (nesting_ >= kMaxNesting) {
        Log::print(kNestedTooDeepLog, data_->name.c_str(), kMaxNesting, slot.name.c_str());
        return;
    }
    const ArmatureData* nested = skeleton_->armature(display.name);
    if (display.name.empty() || !nested) {
        Log::print(kNoNestedArmatureLog, skeleton_->name().c_str(), display.name.c_str(),
                   slot.name.c_str());
        return;
    }
    prepared.nested.reset(new Armature(skeleton_, *nested, atlas_, nesting_ + 1));
    prepared.imageToBone = display.transform.toAffine();
}

bool Armature::play(std::string_view animationName, int playTimes) {
    const AnimationData* animation = data_->animation(animationName);
    if (!animation) {
        Log::print(kNoAnimationLog, data_->name.c_str(), static_cast<int>(animationName.size()),
                   animationName.data());
        return false;
    }
    animation_ = animation;
    int count = playTimes <= kPlayTimesFromData ? animation->playTimes : playTimes;
    state_.start(animation->duration * animation->timeStretch / data_->frameRate, count);
    updatePose();
    return true;
}

void Armature::advanceTime(float seconds) {
    if (!state_.isPlaying()) {
        return;
    }
    state_.advance(seconds);
    updatePose();
}

const std::string& Armature::currentAnimationName() const {
    static const std::string kNone;
    return animation_ ? animation_->name : kNone;
}

void Armature::applyAnimation() {
    float progress = state_.progress();
    float duration = animation_->duration;
    for (const BoneTimeline& timeline : animation_->bones) {
        float frame = timelineFrame(progress, timeline.scale, timeline.offset, duration);
        BoneTransform& t = pose_[timeline.bone];
        if (!timeline.translate.empty()) {
            Vec2 v = timeline.translate.sample(frame, mixVec2);
            t.x += v.x;
            t.y += v.y;
        }
        if (!timeline.rotate.empty()) {
            RotateValue r = timeline.rotate.sample(frame, mixRotate);
            t.skewY += r.rotate;
            t.skewX += r.rotate + r.skew;
        }
        if (!timeline.scaling.empty()) {
            Vec2 v = timeline.scaling.sample(frame, mixVec2);
            t.scaleX *= v.x;
            t.scaleY *= v.y;
        }
    }
    for (const SlotTimeline& timeline : animation_->slots) {
        float frame = timelineFrame(progress, timeline.scale, timeline.offset, duration);
        if (!timeline.displayIndex.empty()) {
            slotDisplay_[timeline.slot] = timeline.displayIndex.sample(frame, holdIndex);
        }
        if (!timeline.color.empty()) {
            slotColor_[timeline.slot] = timeline.color.sample(frame, ColorTransform::lerp);
        }
    }
}

void Armature::updatePose() {
    for (std::size_t b = 0; b < pose_.size(); ++b) {
        pose_[b] = data_->bones[b].transform;
    }
    for (std::size_t s = 0; s < slotDisplay_.size(); ++s) {
        slotDisplay_[s] = data_->slots[s].displayIndex;
        slotColor_[s] = data_->slots[s].color;
    }
    if (animation_) {
        applyAnimation();
    }
    for (std::size_t b = 0; b < pose_.size(); ++b) {
        const BoneData& bone = data_->bones[b];
        const AffineTransform kRootParent;
        const AffineTransform& parentWorld = bone.parent >= 0 ? world_[bone.parent] : kRootParent;
        const AffineTransform& parentAxes = bone.parent >= 0 ? axes_[bone.parent] : kRootParent;
        local_[b] = pose_[b].toAffine();
        poseBone(parentWorld, parentAxes, bone, pose_[b], world_[b], axes_[b]);
    }
    drawList_.clear();
    for (std::size_t s = 0; s < displays_.size(); ++s) {
        int index = slotDisplay_[s];
        if (index < 0 || index >= static_cast<int>(displays_[s].size())) {
            continue;
        }
        const PreparedDisplay& display = displays_[s][index];
        if (slotColor_[s].applyToWhite().a == 0) {
            continue;
        }
        AffineTransform toArmature = world_[data_->slots[s].bone] * display.imageToBone;
        if (display.region) {
            drawList_.push_back({static_cast<int>(s), display.region, toArmature, slotColor_[s]});
        } else if (display.nested) {
            for (const DrawItem& item : display.nested->drawList()) {
                ColorTransform color = ColorTransform::concat(slotColor_[s], item.color);
                if (color.applyToWhite().a > 0) {
                    drawList_.push_back(
                        {static_cast<int>(s), item.region, toArmature * item.transform, color});
                }
            }
        }
    }
}

}  // namespace nubo
