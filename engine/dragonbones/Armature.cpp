/*
 * Turns shared skeleton data and an atlas into a posed figure and a list of items to draw, back to
 * front. Whatever changes the figure calls updatePose(), which works out the local pose, world
 * transforms, IK, shown displays, deforms and mesh vertices in that order, and then
 * rebuildDrawList(), which reads them. advanceTime() moves the clocks and queues keyframe events
 * before posing, then starts nested animations, advances the nested armatures and calls the
 * listener last. Draw items point into the armature's slots and displays, so they hold until those
 * change.
 */
#include "engine/dragonbones/Armature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/dragonbones/IkSolver.h"
#include "engine/dragonbones/MeshSkinner.h"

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
constexpr const char* kNoSkinLog = "DragonBones: armature %s has no skin %.*s";
constexpr const char* kBadReplacementLog =
    "DragonBones: armature %s cannot put display %s into slot %.*s at %d";
constexpr const char* kBadTimeScaleLog = "DragonBones: armature %s refuses time scale %g";

// Armatures may show one another, so a file could nest one in itself; past this depth the nested
// display draws nothing.
constexpr int kMaxNesting = 8;

// -1 as a play count means "what the animation data says", as a fade "the animation's own".
constexpr int kPlayTimesFromData = -1;

// Turns smaller than this are left alone, so that a chain already on target stays untouched.
constexpr float kNegligibleTurn = 1e-6f;

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

Vec2 mixVec2(Vec2 a, Vec2 b, float p) {
    return a + (b - a) * p;
}

// Rotation tweens take the shorter way round plus the key's extra whole turns.
RotateValue mixRotate(const RotateValue& a, const RotateValue& b, float p) {
    // From 170 to -170 degrees the remainder is 20, not -340, so the tween passes through 180;
    // with `turns` at 1 it covers 380 degrees.
    float delta = std::remainder(b.rotate - a.rotate, 360.0f) + 360.0f * a.turns;
    return {a.rotate + delta * p, a.skew + (b.skew - a.skew) * p, 0};
}

// An index has no halfway value, so the earlier key's holds until the next key is reached.
int holdIndex(int a, int, float) {
    return a;
}

// Where a timeline stands, in frames, when its animation is `progress` of the way through: the
// older exports' per-timeline scale stretches it and offset shifts it, wrapping round.
float timelineFrame(float progress, float scale, float offset, float duration) {
    // With progress 0.25, scale 0.5 and offset 0.75 this is 1.25, which wraps to 0.25; at a
    // duration of 40 that is frame 10.
    float p = progress / scale + offset;
    // Exactly 1 does not wrap, so an unshifted animation that has finished stands on its last
    // frame and not on its first.
    if (p < 0 || p > 1) {
        p -= std::floor(p);
    }
    return p * duration;
}

// The transform with each axis scaled to unit length; a mirrored one stays mirrored.
AffineTransform withoutScale(AffineTransform t) {
    // The axes are (a, b) and (c, d). One of zero length has no direction to keep and stays as it
    // is, which avoids dividing by zero.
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
    // Decides where the bone sits, separately from how it is turned and scaled, which the branches
    // below work out.
    AffineTransform placement = bone.inheritScale ? parentWorld : withoutScale(parentWorld);
    if (!bone.inheritScale) {
        world = axes * pose.scaling();
    } else if (bone.inheritRotation) {
        // The translation is dropped because the origin is set on its own at the end; shear, scale
        // and mirroring are kept.
        AffineTransform parentLinear = parentWorld;
        parentLinear.tx = 0;
        parentLinear.ty = 0;
        world = parentLinear * ownAxes * pose.scaling();
    } else {
        // Axis lengths carry no sign and no direction, so the bone takes the parent's size without
        // its mirroring or its turn.
        AffineTransform parentScale{std::hypot(parentWorld.a, parentWorld.b), 0, 0,
                                    std::hypot(parentWorld.c, parentWorld.d), 0, 0};
        world = parentScale * ownAxes * pose.scaling();
    }
    Vec2 origin =
        bone.inheritTranslation ? placement.apply({pose.x, pose.y}) : Vec2{pose.x, pose.y};
    world.tx = origin.x;
    world.ty = origin.y;
}

// Takes the shorter way round: halfway from 350 to 10 is 360, the same direction as 0, and not
// 180.
float mixAngle(float from, float to, float p) {
    return from + std::remainder(to - from, 360.0f) * p;
}

BoneTransform mixBone(const BoneTransform& from, const BoneTransform& to, float p) {
    auto mix = [p](float a, float b) { return a + (b - a) * p; };
    return {mix(from.x, to.x),
            mix(from.y, to.y),
            mixAngle(from.skewX, to.skewX, p),
            mixAngle(from.skewY, to.skewY, p),
            mix(from.scaleX, to.scaleX),
            mix(from.scaleY, to.scaleY)};
}

// Negative when the transform mirrors, which turnBone() uses to pick the sense of a turn.
float determinant(const AffineTransform& t) {
    return t.a * t.d - t.b * t.c;
}

// Which atlas pixel the upright image's (u, v) fraction is. A rotated entry holds the image
// turned a quarter clockwise, so the upright left edge is its top row.
Vec2 atlasPixel(const TextureRegion& r, Vec2 uv) {
    // An upright image 20 wide and 30 high, packed rotated at (100, 50), covers 30 by 20 pixels
    // there. Its corner (0, 0) is at (130, 50), (0, 1) at (100, 50) and (1, 0) at (130, 70).
    if (r.rotated) {
        return {r.x + (1 - uv.y) * r.height, r.y + uv.x * r.width};
    }
    return {r.x + uv.x * r.width, r.y + uv.y * r.height};
}

// The slot's own displays win over those of the skins, which are tried in file order. `slot` must
// be a valid index, and it addresses the skins' lists as well.
const DisplayData* findDisplay(const ArmatureData& armature, int slot, const std::string& name) {
    auto byName = [&](const std::vector<DisplayData>& list) -> const DisplayData* {
        for (const DisplayData& d : list) {
            if (d.name == name) {
                return &d;
            }
        }
        return nullptr;
    };
    if (const DisplayData* d = byName(armature.slots[slot].displays)) {
        return d;
    }
    for (const SkinData& skin : armature.skins) {
        if (const DisplayData* d = byName(skin.slots[slot])) {
            return d;
        }
    }
    return nullptr;
}

}  // namespace

// Returns null, with a log line, when there is no skeleton or no such armature. A null atlas is
// accepted: images and meshes then get no region and are not drawn.
std::unique_ptr<Armature> Armature::build(std::shared_ptr<const SkeletonData> skeleton,
                                          std::shared_ptr<const TextureAtlasData> atlas,
                                          std::string_view armatureName) {
    if (!skeleton) {
        Log::print("%s", kNoSkeletonLog);
        return nullptr;
    }
    const ArmatureData* data = skeleton->armature(armatureName);
    if (!data) {
        // A string_view need not end in a null, so its length is passed along for the "%.*s" in
        // the format.
        Log::print(kNoArmatureLog, skeleton->name().c_str(), static_cast<int>(armatureName.size()),
                   armatureName.data());
        return nullptr;
    }
    return std::unique_ptr<Armature>(new Armature(std::move(skeleton), *data, std::move(atlas), 0));
}

// `data` must belong to `skeleton`, since `data_` is a plain pointer that the shared skeleton
// keeps alive. The new armature stands in its setup pose and can be drawn at once.
Armature::Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data,
                   std::shared_ptr<const TextureAtlasData> atlas, int nesting)
    : skeleton_(std::move(skeleton)),
      data_(&data),
      atlas_(std::move(atlas)),
      nesting_(nesting),
      slots_(data.slots.size()),
      local_(data.bones.size()),
      world_(data.bones.size()),
      axes_(data.bones.size()) {
    for (std::size_t s = 0; s < data.slots.size(); ++s) {
        setupOrder_.push_back(static_cast<int>(s));
    }
    prepareDisplays();
    updatePose();
    rebuildDrawList();
}

Armature::~Armature() = default;

void Armature::prepareDisplays() {
    displays_.resize(data_->slots.size());
    for (std::size_t s = 0; s < data_->slots.size(); ++s) {
        const SlotData& slot = data_->slots[s];
        displays_[s].clear();
        for (const DisplayData& display : slot.displays) {
            // A display that cannot be drawn still takes its place, because display indices count
            // positions in this list.
            displays_[s].push_back(prepare(slot, display, skeleton_, atlas_));
        }
    }
}

// Resolves a display once, so that drawing needs no lookups by name. The result shares ownership
// of the skeleton and atlas it came from, which may differ from this armature's own after a
// replacement. When neither a region nor a nested armature is found, the display stays in the list
// and draws nothing.
Armature::PreparedDisplay Armature::prepare(const SlotData& slot, const DisplayData& display,
                                            std::shared_ptr<const SkeletonData> owner,
                                            std::shared_ptr<const TextureAtlasData> atlas) {
    PreparedDisplay prepared;
    prepared.data = &display;
    prepared.owner = std::move(owner);
    prepared.atlas = std::move(atlas);
    bool drawsImage =
        display.type == DisplayType::Image || (display.type == DisplayType::Mesh && display.usable);
    if (display.type == DisplayType::Armature) {
        // Uses the stored owner, as the parameter has been moved from.
        prepareNested(slot, display, prepared.owner, prepared);
    } else if (prepared.atlas && drawsImage) {
        prepared.region = prepared.atlas->region(display.regionName);
        if (!prepared.region) {
            Log::print(kMissingRegionLog, prepared.atlas->name().c_str(),
                       display.regionName.c_str(), slot.name.c_str());
        } else if (display.type == DisplayType::Mesh) {
            prepareMesh(display, prepared);
        } else {
            prepareImage(display, prepared);
        }
    }
    return prepared;
}

void Armature::prepareImage(const DisplayData& display, PreparedDisplay& prepared) const {
    // The pivot is a fraction of the untrimmed frame measured y-down from its top-left; the
    // packed pixels sit at (-frameX, -frameY) within that frame. Turned y-up, this puts the
    // image's bottom-left corner at (left, bottom).
    const TextureRegion& r = *prepared.region;
    // For a 100 by 80 frame with its pivot in the middle, frameX -10, frameY -5 and 60 packed
    // rows, left is -50 + 10 = -40 and bottom is 40 - 5 - 60 = -25.
    float left = -display.pivot.x * r.frameWidth - r.frameX;
    float bottom = display.pivot.y * r.frameHeight + r.frameY - r.height;
    // Atlas pixels are brought back to skeleton units: at an atlas scale of 0.5 one pixel covers 2
    // units.
    float unit = 1 / prepared.atlas->scale();
    AffineTransform image{unit, 0, 0, unit, left * unit, bottom * unit};
    prepared.imageToBone = display.transform.toAffine() * image;
}

void Armature::prepareMesh(const DisplayData& display, PreparedDisplay& prepared) const {
    // A mesh's vertices are in skeleton units already; only its UVs meet the atlas.
    prepared.imageToBone = display.transform.toAffine();
    // Worked out once, since deforms move a mesh's vertices but not its UVs.
    prepared.texCoords.reserve(display.mesh.uvs.size());
    for (Vec2 uv : display.mesh.uvs) {
        prepared.texCoords.push_back(atlasPixel(*prepared.region, uv));
    }
}

void Armature::prepareNested(const SlotData& slot, const DisplayData& display,
                             const std::shared_ptr<const SkeletonData>& owner,
                             PreparedDisplay& prepared) {
    // Building a nested armature prepares its displays in turn, so this test is what ends the
    // recursion when an armature leads back to itself.
    if (nesting_ >= kMaxNesting) {
        Log::print(kNestedTooDeepLog, data_->name.c_str(), kMaxNesting, slot.name.c_str());
        return;
    }
    const ArmatureData* nested = display.name.empty() ? nullptr : owner->armature(display.name);
    if (!nested) {
        Log::print(kNoNestedArmatureLog, owner->name().c_str(), display.name.c_str(),
                   slot.name.c_str());
        return;
    }
    // The nested armature takes the display's skeleton and atlas, not this armature's, so one
    // brought in from another skeleton finds its own parts.
    prepared.nested.reset(new Armature(owner, *nested, prepared.atlas, nesting_ + 1));
    prepared.nested->playDefault(display.nestedAnimation);
    prepared.imageToBone = display.transform.toAffine();
}

// Starts the animation from its beginning, even if it is already playing. A negative fade takes
// the time from the data and 0 switches at once. An unknown name is logged and leaves the current
// animation running.
bool Armature::play(std::string_view animationName, int playTimes, float fadeInSeconds) {
    const AnimationData* animation = data_->animation(animationName);
    if (!animation) {
        Log::print(kNoAnimationLog, data_->name.c_str(), static_cast<int>(animationName.size()),
                   animationName.data());
        return false;
    }
    float fade = fadeInSeconds < 0 ? animation->fadeInTime : fadeInSeconds;
    // The outgoing animation is saved with a copy of its clock, before both are overwritten below,
    // so that it goes on moving while it fades. One is held at a time: a further play() during a
    // fade puts the then current animation in its place.
    if (animation_ && fade > 0) {
        fade_ = {animation_, state_, 0, fade};
    } else {
        fade_ = {};
    }
    animation_ = animation;
    int count = playTimes <= kPlayTimesFromData ? animation->playTimes : playTimes;
    // 24 frames stretched by 2 at 24 frames a second make a loop of 2 seconds.
    state_.start(
        static_cast<double>(animation->duration) * animation->timeStretch / data_->frameRate,
        count);
    // Shows the first frame straight away; events on that frame wait for the next advanceTime().
    updatePose();
    rebuildDrawList();
    return true;
}

// Tries the preferred name, then the armature's default, then its first animation. Names are
// looked up before play() is called, so one that does not exist is passed over without a log line.
// False means the armature has no animations.
bool Armature::playDefault(std::string_view preferred) {
    for (std::string_view name : {preferred, std::string_view(data_->defaultAnimation)}) {
        if (!name.empty() && data_->animation(name)) {
            return play(name);
        }
    }
    return !data_->animations.empty() && play(data_->animations.front().name);
}

void Armature::setTimeScale(float scale) {
    // Zero is allowed and holds the figure still; the clocks cannot run backwards, so negative
    // scales are refused and the old one stays.
    if (!std::isfinite(scale) || scale < 0) {
        Log::print(kBadTimeScaleLog, data_->name.c_str(), scale);
        return;
    }
    timeScale_ = scale;
}

void Armature::advanceTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        return;
    }
    const float scaled = seconds * timeScale_;
    // Read before the clock moves, because the step that reaches the end also stops it, and that
    // step must still be posed and have its events collected.
    const bool animating = state_.isPlaying() || fade_.animation;
    if (animating) {
        state_.advance(scaled);
        if (animation_) {
            // Events are taken from the current animation; the one fading out moves on without
            // firing any.
            collectEvents(*animation_, state_);
        }
        if (fade_.animation) {
            fade_.state.advance(scaled);
            fade_.elapsed += scaled;
            // A finished fade is dropped before posing, so this step already shows the new
            // animation alone.
            if (fade_.elapsed >= fade_.duration) {
                fade_ = {};
            }
        }
        updatePose();
        // Comes after posing, so that an action reaches the armature its slot shows now, and
        // before the nested armatures advance, so that the animation it starts moves on in this
        // same step.
        runNestedActions();
    }
    bool nestedShown = false;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        int shown = slots_[s].shown;
        // A nested armature that is not shown stands still. A shown one gets the scaled time, so
        // its own time scale multiplies this one.
        if (shown >= 0 && shown < static_cast<int>(displays_[s].size()) &&
            displays_[s][shown].nested) {
            displays_[s][shown].nested->advanceTime(scaled);
            nestedShown = true;
        }
    }
    // The list holds copies of the nested armatures' items, so it has to be rebuilt when they move
    // even if this armature's own animation is over.
    if (animating || nestedShown) {
        rebuildDrawList();
    }
    // Runs at the very end, so that a listener finds the finished frame and nothing later in the
    // step works over what it changes.
    deliverEvents();
}

const std::string& Armature::currentAnimationName() const {
    // Static, so that a reference can be returned when nothing is playing.
    static const std::string kNone;
    return animation_ ? animation_->name : kNone;
}

// An empty name goes back to the slots' own displays; an unknown one is logged and changes
// nothing. All slots are prepared anew, which also drops displays put in by replaceSlotDisplay().
bool Armature::setSkin(std::string_view skinName) {
    const SkinData* skin = skinName.empty() ? nullptr : data_->skin(skinName);
    if (!skinName.empty() && !skin) {
        Log::print(kNoSkinLog, data_->name.c_str(), static_cast<int>(skinName.size()),
                   skinName.data());
        return false;
    }
    for (std::size_t s = 0; s < data_->slots.size(); ++s) {
        const SlotData& slot = data_->slots[s];
        // A slot for which the skin lists nothing keeps its own displays.
        const auto& list = skin && !skin->slots[s].empty() ? skin->slots[s] : slot.displays;
        displays_[s].clear();
        for (const DisplayData& display : list) {
            displays_[s].push_back(prepare(slot, display, skeleton_, atlas_));
        }
        // Differs from the index last shown, so showDisplays() takes the slot up afresh. It also
        // tells it not to restart a nested armature there, since preparing the display has just
        // started one.
        slots_[s].shown = -2;
    }
    updatePose();
    rebuildDrawList();
    return true;
}

// Puts a display from any skeleton at `displayIndex` of a slot; an index equal to the list's
// length appends. An empty source slot means the whole source armature, nested as one display. The
// new display is seen when the pose selects that index.
bool Armature::replaceSlotDisplay(std::string_view slotName, int displayIndex,
                                  const DisplaySource& source) {
    int slot = data_->slotIndex(slotName);
    std::shared_ptr<const DisplayData> made;
    const DisplayData* display = nullptr;
    if (const ArmatureData* from =
            source.skeleton ? source.skeleton->armature(source.armature) : nullptr) {
        if (source.slot.empty()) {
            // No skeleton holds a display for this case, so one is made that nests the armature by
            // name.
            auto whole = std::make_shared<DisplayData>();
            whole->type = DisplayType::Armature;
            whole->name = from->name;
            made = whole;
            display = whole.get();
        } else if (int fromSlot = from->slotIndex(source.slot); fromSlot >= 0) {
            display = findDisplay(*from, fromSlot, source.display);
        }
    }
    // Everything is tested before the first change, so a refused replacement leaves the slot as it
    // was.
    if (slot < 0 || !display || displayIndex < 0 ||
        displayIndex > static_cast<int>(displays_[slot].size())) {
        Log::print(kBadReplacementLog, data_->name.c_str(), source.display.c_str(),
                   static_cast<int>(slotName.size()), slotName.data(), displayIndex);
        return false;
    }
    PreparedDisplay prepared = prepare(data_->slots[slot], *display, source.skeleton, source.atlas);
    // The prepared display points at this data, which no skeleton owns, so it has to keep it alive
    // itself.
    prepared.made = std::move(made);
    if (displayIndex == static_cast<int>(displays_[slot].size())) {
        displays_[slot].push_back(std::move(prepared));
    } else {
        displays_[slot][displayIndex] = std::move(prepared);
    }
    slots_[slot].shown = -2;
    updatePose();
    rebuildDrawList();
    return true;
}

// Null for an unknown slot, a hidden one or one showing something else. The armature belongs to
// the display, so the pointer ends when that display is replaced or the skin is set.
Armature* Armature::nestedArmature(std::string_view slotName) const {
    int slot = data_->slotIndex(slotName);
    if (slot < 0) {
        return nullptr;
    }
    int shown = slots_[slot].shown;
    bool valid = shown >= 0 && shown < static_cast<int>(displays_[slot].size());
    return valid ? displays_[slot][shown].nested.get() : nullptr;
}

Rect Armature::bounds() const {
    Rect r;
    bool first = true;
    for (const DrawItem& item : drawList_) {
        // The first item replaces the default rectangle, which thus has no part in the result;
        // with nothing to draw it is returned as it is.
        r = first ? item.bounds() : r.unionWith(item.bounds());
        first = false;
    }
    return r;
}

// Overwrites every entry, so that the offsets applyAnimation() adds start from the setup values
// each time and do not pile up from frame to frame.
void Armature::setupPose(Pose& pose) const {
    pose.bones.resize(data_->bones.size());
    pose.display.resize(data_->slots.size());
    pose.color.resize(data_->slots.size());
    pose.ik.resize(data_->ik.size());
    for (std::size_t b = 0; b < data_->bones.size(); ++b) {
        pose.bones[b] = data_->bones[b].transform;
    }
    for (std::size_t s = 0; s < data_->slots.size(); ++s) {
        pose.display[s] = data_->slots[s].displayIndex;
        pose.color[s] = data_->slots[s].color;
    }
    for (std::size_t i = 0; i < data_->ik.size(); ++i) {
        pose.ik[i] = data_->ik[i].setting;
    }
}

// Expects a pose fresh from setupPose(): bone timelines add to or multiply what is there, while
// slot and IK timelines replace it. A part without keys keeps its setup value.
void Armature::applyAnimation(const AnimationData& animation, const AnimationState& state,
                              Pose& pose) const {
    float progress = state.progress();
    float duration = animation.duration;
    for (const BoneTimeline& timeline : animation.bones) {
        float frame = timelineFrame(progress, timeline.scale, timeline.offset, duration);
        BoneTransform& t = pose.bones[timeline.bone];
        if (!timeline.translate.empty()) {
            Vec2 v = timeline.translate.sample(frame, mixVec2);
            t.x += v.x;
            t.y += v.y;
        }
        if (!timeline.rotate.empty()) {
            RotateValue r = timeline.rotate.sample(frame, mixRotate);
            // A rotation turns both axes and the extra shear just one: rotate 30 with skew 10 adds
            // 30 to skewY and 40 to skewX.
            t.skewY += r.rotate;
            t.skewX += r.rotate + r.skew;
        }
        if (!timeline.scaling.empty()) {
            Vec2 v = timeline.scaling.sample(frame, mixVec2);
            t.scaleX *= v.x;
            t.scaleY *= v.y;
        }
    }
    for (const SlotTimeline& timeline : animation.slots) {
        float frame = timelineFrame(progress, timeline.scale, timeline.offset, duration);
        if (!timeline.displayIndex.empty()) {
            pose.display[timeline.slot] = timeline.displayIndex.sample(frame, holdIndex);
        }
        if (!timeline.color.empty()) {
            pose.color[timeline.slot] = timeline.color.sample(frame, ColorTransform::lerp);
        }
    }
    for (const IkTimeline& timeline : animation.ik) {
        if (!timeline.keys.empty()) {
            // IK timelines carry no scale or offset of their own, so the neutral 1 and 0 are
            // passed.
            pose.ik[timeline.ik] =
                timeline.keys.sample(timelineFrame(progress, 1, 0, duration), IkSetting::mix);
        }
    }
}

// Weight 0 is the outgoing animation and 1 the new one; the result is left in `pose_`.
void Armature::mixFade(float weight) {
    for (std::size_t b = 0; b < pose_.bones.size(); ++b) {
        // Local poses are mixed, before world transforms exist, so limbs swing about their joints
        // and their ends do not slide along straight lines.
        pose_.bones[b] = mixBone(fadePose_.bones[b], pose_.bones[b], weight);
    }
    for (std::size_t s = 0; s < pose_.color.size(); ++s) {
        pose_.color[s] = ColorTransform::lerp(fadePose_.color[s], pose_.color[s], weight);
    }
    for (std::size_t i = 0; i < pose_.ik.size(); ++i) {
        // The bend is a choice and takes the new animation's at once, as display indices do.
        pose_.ik[i].weight =
            fadePose_.ik[i].weight + (pose_.ik[i].weight - fadePose_.ik[i].weight) * weight;
    }
}

void Armature::updatePose() {
    setupPose(pose_);
    if (animation_) {
        applyAnimation(*animation_, state_, pose_);
    }
    if (fading()) {
        // The outgoing animation is posed from the setup pose in a buffer of its own, since both
        // animations hold offsets from it.
        setupPose(fadePose_);
        applyAnimation(*fade_.animation, fade_.state, fadePose_);
        mixFade(fadeWeight());
    }
    updateWorld(-1);
    // Needs the world positions just computed, and corrects both the pose and the world transforms
    // in place.
    applyIk();
    // Has to come before the deforms, which apply to the mesh a slot is showing now.
    showDisplays();
    applyDeforms();
    updateMeshes();
}

void Armature::updateWorld(int fromBone) {
    // Bones come parents first, so one pass from `fromBone` on reaches all its descendants.
    const bool everything = fromBone < 0;
    // With `fromBone` 2, a bone 3 whose parent is 2 is marked and recomputed, while a bone 4 whose
    // parent is 0 is skipped.
    moved_.assign(world_.size(), everything);
    for (std::size_t b = everything ? 0 : static_cast<std::size_t>(fromBone); b < world_.size();
         ++b) {
        const BoneData& bone = data_->bones[b];
        if (!everything && static_cast<int>(b) != fromBone &&
            (bone.parent < 0 || !moved_[bone.parent])) {
            continue;
        }
        moved_[b] = true;
        const AffineTransform kRootParent;
        const AffineTransform& parentWorld = bone.parent >= 0 ? world_[bone.parent] : kRootParent;
        const AffineTransform& parentAxes = bone.parent >= 0 ? axes_[bone.parent] : kRootParent;
        local_[b] = pose_.bones[b].toAffine();
        poseBone(parentWorld, parentAxes, bone, pose_.bones[b], world_[b], axes_[b]);
    }
}

// Constraints run in data order, and each one sees the bones as the ones before it left them.
void Armature::applyIk() {
    for (std::size_t i = 0; i < data_->ik.size(); ++i) {
        const IkData& ik = data_->ik[i];
        const IkSetting& setting = pose_.ik[i];
        // Copied, because turning a bone rewrites `world_`.
        Vec2 target{world_[ik.target].tx, world_[ik.target].ty};
        // A chain of 1 bends two bones, the constrained one and its parent, so the bone must have
        // a parent. The parent is turned first to bring the joint into place.
        if (ik.chain == 1) {
            int parent = data_->bones[ik.bone].parent;
            const AffineTransform& child = world_[ik.bone];
            // The data gives the length unscaled; 50 units under a world scale of 2 reach 100.
            float length = data_->bones[ik.bone].length * std::hypot(child.a, child.b);
            float turn =
                IkSolver::parentTurn({world_[parent].tx, world_[parent].ty}, {child.tx, child.ty},
                                     length, target, setting.bendPositive);
            turnBone(parent, turn * setting.weight);
        }
        // Measured after the parent's turn has moved this bone, so it aims from where the joint
        // now is. The weight scales the turn: 0.5 goes half the way.
        turnBone(ik.bone, IkSolver::turnToward(world_[ik.bone], target) * setting.weight);
    }
}

void Armature::turnBone(int bone, float radians) {
    if (std::abs(radians) < kNegligibleTurn) {
        return;
    }
    // Turning the local pose turns the world the same way unless a mirrored parent's matrix
    // carries the bone, which reverses it.
    const BoneData& data = data_->bones[bone];
    bool mirrored = data.parent >= 0 && data.inheritScale && data.inheritRotation &&
                    determinant(world_[data.parent]) < 0;
    float degrees = radians * kDegrees * (mirrored ? -1.0f : 1.0f);
    // Both skews change by the same amount, which turns the bone without shearing it.
    pose_.bones[bone].skewX += degrees;
    pose_.bones[bone].skewY += degrees;
    updateWorld(bone);
}

void Armature::showDisplays() {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        int index = pose_.display[s];
        SlotState& state = slots_[s];
        // An unchanged index is left alone, so a nested armature in view plays on instead of
        // restarting at each pose.
        if (index == state.shown) {
            continue;
        }
        // A nested armature that comes into view starts its own animation again.
        bool valid = index >= 0 && index < static_cast<int>(displays_[s].size());
        if (valid && state.shown != -2 && displays_[s][index].nested) {
            displays_[s][index].nested->playDefault(displays_[s][index].data->nestedAnimation);
        }
        // An index outside the list is remembered as well; the slot then shows nothing, and a
        // later valid index counts as coming into view.
        state.shown = index;
    }
}

bool Armature::fading() const {
    // The duration test also protects the division in fadeWeight().
    return fade_.animation && fade_.duration > 0;
}

float Armature::fadeWeight() const {
    return fading() ? std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f) : 1.0f;
}

void Armature::applyDeforms() {
    for (SlotState& state : slots_) {
        // The buffers keep their storage; addDeforms() zeroes one when the first timeline reaches
        // its slot.
        state.deformed = false;
    }
    // While an animation fades in, a mesh moves from the deform of the one before it to its
    // own; a mesh only one of them deforms moves from or to its undeformed shape.
    const float weight = fadeWeight();
    // A quarter of the way into a fade the old deforms count 0.75 and the new ones 0.25.
    if (fading()) {
        addDeforms(*fade_.animation, fade_.state, 1 - weight);
    }
    if (animation_) {
        addDeforms(*animation_, state_, weight);
    }
}

void Armature::addDeforms(const AnimationData& animation, const AnimationState& clock,
                          float weight) {
    float progress = clock.progress();
    for (const DeformTimeline& timeline : animation.deforms) {
        if (timeline.keys.empty()) {
            continue;
        }
        float frame = timelineFrame(progress, timeline.scale, timeline.offset, animation.duration);
        auto at = timeline.keys.locate(frame);
        // 5.x timelines name their mesh, which linked meshes in other slots may follow; 4.5
        // ones move whatever mesh their slot shows.
        const std::string& name = timeline.display;
        for (std::size_t s = 0; s < slots_.size(); ++s) {
            // Looks at what the slot shows now, so a timeline for a mesh that is out of view does
            // nothing.
            const DisplayData* mesh = shownMesh(s);
            if (!mesh) {
                continue;
            }
            // A linked mesh follows the mesh it shares from whatever slot it is in; otherwise the
            // timeline's own slot has to match.
            bool linked = mesh->inheritsDeforms && !name.empty() && name == mesh->sharedMesh;
            bool own = static_cast<int>(s) == timeline.slot && (name.empty() || name == mesh->name);
            if (!linked && !own) {
                continue;
            }
            SlotState& state = slots_[s];
            if (!state.deformed) {
                // The first timeline to reach this slot in an update sizes and clears the buffer;
                // later ones, such as the new animation's during a fade, add to it.
                state.deform.assign(mesh->mesh.deformSize(), 0.0f);
                state.deformed = true;
            }
            for (std::size_t i = 0; i < state.deform.size(); ++i) {
                // A key gives 0 for numbers outside its range, so keys covering different vertices
                // still blend: from 4 to a key without that number, a quarter of the way gives 3.
                float from = at.from->value.at(i);
                state.deform[i] += (from + (at.to->value.at(i) - from) * at.progress) * weight;
            }
        }
    }
}

const DisplayData* Armature::shownMesh(std::size_t slot) const {
    int index = slots_[slot].shown;
    if (index < 0 || index >= static_cast<int>(displays_[slot].size())) {
        return nullptr;
    }
    const DisplayData* display = displays_[slot][index].data;
    return display->type == DisplayType::Mesh && display->usable ? display : nullptr;
}

void Armature::updateMeshes() {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        SlotState& state = slots_[s];
        int index = state.shown;
        if (index < 0 || index >= static_cast<int>(displays_[s].size())) {
            continue;
        }
        const PreparedDisplay& prepared = displays_[s][index];
        // A mesh without a region is not drawn, so its vertices are not worked out.
        if (prepared.region && prepared.data->type == DisplayType::Mesh) {
            // Left empty, the span stands for an undeformed mesh.
            std::span<const float> deform;
            if (state.deformed) {
                deform = state.deform;
            }
            MeshSkinner::compute(prepared.data->mesh, deform, world_, state.positions);
        }
    }
}

// During a fade the new animation's order applies from the start, as an order cannot be mixed.
const std::vector<int>& Armature::drawOrder() const {
    if (!animation_ || animation_->drawOrder.empty()) {
        return setupOrder_;
    }
    float frame = state_.progress() * animation_->duration;
    const std::vector<int>& order = animation_->drawOrder.locate(frame).from->value;
    // A key of another length than the slot list falls back to the setup order; this also covers
    // the empty keys that stand for it.
    return order.size() == setupOrder_.size() ? order : setupOrder_;
}

void Armature::rebuildDrawList() {
    drawList_.clear();
    for (int slot : drawOrder()) {
        appendSlot(slot);
    }
}

void Armature::appendSlot(int s) {
    int index = slots_[s].shown;
    if (index < 0 || index >= static_cast<int>(displays_[s].size())) {
        return;
    }
    const PreparedDisplay& display = displays_[s][index];
    const ColorTransform& color = pose_.color[s];
    // Nothing in the slot could be seen, so a nested armature is left out as a whole here.
    if (color.applyToWhite().a == 0) {
        return;
    }
    const SlotData& slot = data_->slots[s];
    // The display's own placement applies first, then the bone's.
    AffineTransform toArmature = world_[slot.bone] * display.imageToBone;
    if (display.region && display.data->type == DisplayType::Mesh) {
        DrawItem item{s, display.region, toArmature, color, slot.blend, display.atlas.get()};
        if (display.data->mesh.skinned()) {
            // Skinned vertices were computed from the bones' world transforms and are in armature
            // space already; applying the slot's bone again would move them twice.
            item.transform = AffineTransform::identity();
        }
        // The item borrows the vertices from the slot and the rest from the display, so it must
        // not outlive either.
        item.positions = &slots_[s].positions;
        item.texCoords = &display.texCoords;
        item.triangles = &display.data->mesh.triangles;
        drawList_.push_back(item);
    } else if (display.region) {
        drawList_.push_back(
            {s, display.region, toArmature, color, slot.blend, display.atlas.get()});
    } else if (display.nested) {
        // Items are copied, because the changes below belong to this armature's list and must not
        // touch the nested one's.
        for (DrawItem item : display.nested->drawList()) {
            item.color = ColorTransform::concat(color, item.color);
            if (item.color.applyToWhite().a > 0) {
                // The caller sees this armature's slot, not the index the item had inside the
                // nested one.
                item.slot = s;
                item.transform = toArmature * item.transform;
                // A special blend on this slot overrides those inside; a normal one lets the
                // nested slots keep theirs.
                if (slot.blend != Renderer::Blend::Normal) {
                    item.blend = slot.blend;
                }
                drawList_.push_back(item);
            }
        }
    }
}

void Armature::collectEvents(const AnimationData& animation, const AnimationState& state) {
    if (animation.events.empty()) {
        return;
    }
    // Measured as a share of the loop, so that a key on the closing frame sits exactly on the
    // loop's end and not a rounding error past it.
    const double secondsPerFrame =
        animation.duration > 0 ? state.loopSeconds() / animation.duration : 0;
    // Going through the spans first keeps events in the order they are met, and a step that covers
    // two loops fires an event once for each.
    for (const AnimationState::Span& span : state.passed()) {
        for (const FrameEvent& event : animation.events) {
            // With 30 frames in a 1-second loop, a key on frame 30 falls at 1.0, the end of the
            // last span; a later frame is pulled back to that end.
            double time = std::min(event.frame * secondsPerFrame, state.loopSeconds());
            if (!span.contains(time)) {
                continue;
            }
            // An event bound to a slot starts an animation in the armature nested there; the
            // others go to the listener.
            if (event.slot >= 0) {
                pendingActions_.push_back(event);
            } else {
                pendingEvents_.push_back(
                    {event.kind, event.name, event.data, animation.name, static_cast<float>(time)});
            }
        }
    }
}

void Armature::runNestedActions() {
    for (const FrameEvent& action : pendingActions_) {
        int shown = slots_[action.slot].shown;
        // An action whose slot shows no nested armature at this moment is dropped, not kept for
        // later.
        if (shown >= 0 && shown < static_cast<int>(displays_[action.slot].size()) &&
            displays_[action.slot][shown].nested) {
            displays_[action.slot][shown].nested->play(action.name);
        }
    }
    pendingActions_.clear();
}

void Armature::deliverEvents() {
    if (pendingEvents_.empty()) {
        return;
    }
    // Taken out first: a listener may play another animation, which may queue events of its own.
    std::vector<ArmatureEvent> events;
    events.swap(pendingEvents_);
    // Without a listener the events are discarded, so none are saved up for one set later.
    if (listener_) {
        for (const ArmatureEvent& event : events) {
            listener_(event);
        }
    }
}

}  // namespace nubo
