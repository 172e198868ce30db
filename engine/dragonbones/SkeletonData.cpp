/*
 * Builds a SkeletonData from DragonBones JSON of several format generations, converting it once to
 * the engine's axes. loadText parses and checks the document, then reads each armature in a fixed
 * order: bones, slots with their skins, IK constraints, animations, since the later parts look up
 * names in the earlier ones. An unusable part is dropped or marked, and loading goes on as long as
 * one armature is left. While an armature is read, boneOfFileIndex_ carries the file's bone order
 * to the mesh reader and currentSlot_ names the slot for log lines.
 */
#include "engine/dragonbones/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/dragonbones/DragonBonesJson.h"
#include "engine/dragonbones/DragonBonesLimits.h"
#include "engine/dragonbones/MeshDataReader.h"

namespace nubo {

namespace {

using rapidjson::Value;
using Json = DragonBonesJson;

constexpr const char* kNoArmatureLog = "DragonBones: %.*s has no armature";
constexpr const char* kSkippedLog = "DragonBones: %.*s: %s are not supported, skipped";

// Used when the file gives no frame rate or one that is not positive.
constexpr float kDefaultFrameRate = 24;

constexpr const char* kMalformedMeshLog =
    "DragonBones: %.*s: mesh %s of slot %s is malformed (%s), not drawn";
constexpr const char* kMalformedDrawOrderLog =
    "DragonBones: %.*s: animation %s has draw-order keys that cannot be honoured, setup order kept";
constexpr const char* kMalformedIkLog =
    "DragonBones: %.*s: IK constraint %s names bones the armature lacks, ignored";

constexpr const char* kFeatureBoundingBoxes = "bounding boxes";
// formatted() fills in the %s with the type found in the file before the text is handed to skip().
constexpr const char* kFeatureOtherDisplays = "\"%s\" displays";
constexpr const char* kFeatureBlendModes = "\"%s\" blend modes";

// The display types the runtime draws, and the one it reads past on purpose.
constexpr const char* kTypeImage = "image";
constexpr const char* kTypeArmature = "armature";
constexpr const char* kTypeMesh = "mesh";
constexpr const char* kTypeBoundingBox = "boundingBox";

// Action members that make an armature play an animation.
constexpr const char* kPlayActions[] = {"gotoAndPlay", "gotoAndStop"};

struct BlendName {
    const char* name;
    Renderer::Blend blend;
};
// Names are compared exactly, case included. A name that is not listed leaves the slot's default
// blend in place and is reported through skip().
constexpr BlendName kBlendNames[] = {
    {"normal", Renderer::Blend::Normal},        {"add", Renderer::Blend::Additive},
    {"multiply", Renderer::Blend::Multiply},    {"screen", Renderer::Blend::Screen},
    {"darken", Renderer::Blend::Darken},        {"lighten", Renderer::Blend::Lighten},
    {"overlay", Renderer::Blend::Overlay},      {"hardlight", Renderer::Blend::HardLight},
    {"difference", Renderer::Blend::Difference}};

// Replaces the first %s only. The format must contain one, because std::string::replace throws
// when find() has returned npos.
std::string formatted(const char* format, const std::string& what) {
    std::string text(format);
    text.replace(text.find("%s"), 2, what);
    return text;
}

// The file is y-down with clockwise angles; the engine is y-up with counter-clockwise ones.
// Negating y and every angle here, once, is the whole conversion.
BoneTransform readTransform(const Value* json) {
    BoneTransform t;
    if (!json) {
        return t;
    }
    // A missing member leaves the bone unmoved, unturned and unscaled. Scales are not negated, as
    // flipping the y axis does not change them: skY 30 becomes -30, but scY 2 stays 2.
    t.x = Json::number(*json, "x", 0);
    t.y = -Json::number(*json, "y", 0);
    t.skewX = -Json::number(*json, "skX", 0);
    t.skewY = -Json::number(*json, "skY", 0);
    t.scaleX = Json::number(*json, "scX", 1);
    t.scaleY = Json::number(*json, "scY", 1);
    return t;
}

ColorTransform readColor(const Value* json) {
    ColorTransform c;
    if (!json) {
        return c;
    }
    // Multipliers are percentages in the file, so aM 50 becomes 0.5 and a missing one becomes 1.
    // The offsets are taken over as they stand.
    constexpr float kPercent = 100;
    c.alphaMultiplier = Json::number(*json, "aM", kPercent) / kPercent;
    c.redMultiplier = Json::number(*json, "rM", kPercent) / kPercent;
    c.greenMultiplier = Json::number(*json, "gM", kPercent) / kPercent;
    c.blueMultiplier = Json::number(*json, "bM", kPercent) / kPercent;
    c.alphaOffset = Json::number(*json, "aO", 0);
    c.redOffset = Json::number(*json, "rO", 0);
    c.greenOffset = Json::number(*json, "gO", 0);
    c.blueOffset = Json::number(*json, "bO", 0);
    return c;
}

// A curve takes precedence over `tweenEasing`. It is a flat list of x, y pairs, and one with an
// odd length, no points or a non-number is ignored as a whole, so the key falls back to
// `tweenEasing` and, without that, holds.
TweenEasing readEasing(const Value& frame) {
    if (const Value* curve = Json::array(frame, "curve")) {
        std::vector<Vec2> points;
        bool valid = curve->Size() >= 2 && curve->Size() % 2 == 0;
        for (rapidjson::SizeType i = 0; valid && i + 1 < curve->Size(); i += 2) {
            const Value& x = (*curve)[i];
            const Value& y = (*curve)[i + 1];
            valid = x.IsNumber() && y.IsNumber();
            if (valid) {
                points.push_back({x.GetFloat(), y.GetFloat()});
            }
        }
        if (valid) {
            return TweenEasing::fromCurve(std::move(points));
        }
    }
    if (Json::hasNumber(frame, "tweenEasing")) {
        return TweenEasing::fromNumber(Json::number(frame, "tweenEasing", 0));
    }
    return TweenEasing::hold();
}

// Reads a keyframe list: starts accumulate from the durations (1 frame when missing).
template <class T, class ValueOf>
Timeline<T> readTimeline(const Value* frames, bool legacy, bool tweened, ValueOf valueOf) {
    Timeline<T> timeline;
    timeline.lastTweensToFirst = legacy;
    if (!frames) {
        return timeline;
    }
    float start = 0;
    // Durations 5, 0 and 10 give starts 0, 5 and 5. At frame 5 Timeline::locate picks the last key
    // that has started, so the zero-length key is passed over. Entries that are not objects take
    // up no time, and a negative duration counts as 0, which keeps the starts in the ascending
    // order locate's binary search needs.
    for (const Value& frame : frames->GetArray()) {
        if (!frame.IsObject()) {
            continue;
        }
        Keyframe<T> key;
        key.start = start;
        key.duration = std::max(0.0f, Json::number(frame, "duration", 1));
        // Channels that cannot be blended, such as display indices and draw orders, hold each key
        // whatever easing the file gives.
        key.easing = tweened ? readEasing(frame) : TweenEasing::hold();
        key.value = valueOf(frame);
        start += key.duration;
        timeline.keys.push_back(std::move(key));
    }
    return timeline;
}

// A constraint's or an IK key's weight (0 to 1) and bend, each defaulting as the format does.
IkSetting readIkSetting(const Value& json) {
    return {std::clamp(Json::number(json, "weight", 1), 0.0f, 1.0f),
            Json::flag(json, "bendPositive", true)};
}

// Zero, negative numbers and NaN all give the fallback, so the result is positive whenever the
// fallback is.
float positiveOr(float value, float fallback) {
    return value > 0 ? value : fallback;
}

// The animation an action asks for: `{"gotoAndPlay": "name"}` (5.x), `["gotoAndPlay", "name"]`
// (4.5) or a bare name (4.5 keyframes); empty for anything else.
std::string playedAnimation(const Value& action) {
    if (action.IsString()) {
        return std::string(action.GetString(), action.GetStringLength());
    }
    // The 4.5 form is exactly a verb and a name; the verb must be one of kPlayActions for the name
    // to count.
    if (action.IsArray() && action.Size() == 2 && action[0].IsString() && action[1].IsString()) {
        for (const char* verb : kPlayActions) {
            if (std::string_view(action[0].GetString()) == verb) {
                return action[1].GetString();
            }
        }
    }
    // gotoAndPlay is tried first and wins when an object names an animation under both verbs. The
    // caller gets the name alone, so the two verbs cannot be told apart afterwards.
    for (const char* verb : kPlayActions) {
        if (std::string name = Json::string(action, verb); !name.empty()) {
            return name;
        }
    }
    return {};
}

// The first animation a list of actions (or a single one) plays.
std::string firstPlayedAnimation(const Value* actions) {
    if (!actions) {
        return {};
    }
    if (!actions->IsArray()) {
        return playedAnimation(*actions);
    }
    // Actions that play nothing give an empty name and are passed over, so they do not hide a
    // later one that does play.
    for (const Value& action : actions->GetArray()) {
        if (std::string name = playedAnimation(action); !name.empty()) {
            return name;
        }
    }
    return {};
}

// `actions` is preferred, and `defaultActions` is looked at only when there is no such list.
const Value* actionsOf(const Value& json) {
    const Value* actions = Json::array(json, "actions");
    return actions ? actions : Json::array(json, "defaultActions");
}

// The event payload text: 5.x events carry `strings`, hand-written files may give `data`.
std::string eventData(const Value& event) {
    if (std::string data = Json::string(event, "data"); !data.empty()) {
        return data;
    }
    // Only the first string is kept as the payload; an empty list or a first entry that is not a
    // string gives an empty text.
    const Value* strings = Json::array(event, "strings");
    return strings && !strings->Empty() && (*strings)[0].IsString() ? (*strings)[0].GetString()
                                                                    : std::string();
}

// What a keyframe announces: 4.5's `event`, `sound` and `action` members, 5.x's `events` and
// `actions` lists. `slot` >= 0 turns the actions into plays of that slot's nested armature.
void readFrameEvents(const Value& frame, float start, int slot, std::vector<FrameEvent>& out) {
    using Kind = ArmatureEvent::Kind;
    // Drops entries without a name, so the code below can pass on whatever it has read, including
    // the empty string that playedAnimation returns for an unknown action.
    auto add = [&](Kind kind, std::string name, std::string data) {
        if (!name.empty()) {
            out.push_back({start, kind, std::move(name), std::move(data), slot});
        }
    };
    // Events and sounds are taken from the animation's and the bones' keys, which pass -1. A
    // slot's keys contribute only their actions.
    if (slot < 0) {
        add(Kind::Event, Json::string(frame, "event"), {});
        if (const Value* events = Json::array(frame, "events")) {
            for (const Value& e : events->GetArray()) {
                add(Kind::Event, Json::string(e, "name"), eventData(e));
                add(Kind::Sound, Json::string(e, "sound"), {});
            }
        }
        add(Kind::Sound, Json::string(frame, "sound"), {});
    }
    // Looked up directly because the member may be a string, an array or an object, all of which
    // playedAnimation sorts out. FindMember needs `frame` to be an object, which forEachKeyframe
    // has checked.
    if (auto it = frame.FindMember("action"); it != frame.MemberEnd()) {
        add(Kind::Action, playedAnimation(it->value), {});
    }
    if (const Value* actions = Json::array(frame, "actions")) {
        for (const Value& action : actions->GetArray()) {
            add(Kind::Action, playedAnimation(action), {});
        }
    }
}

// Calls `visit(frame, start)` for every keyframe object, starts accumulated as readTimeline does.
template <class Visit>
void forEachKeyframe(const Value* frames, Visit visit) {
    if (!frames) {
        return;
    }
    // What is skipped and how durations are clamped must stay the same as in readTimeline, or
    // events would fire at other frames than the keys they were written on.
    float start = 0;
    for (const Value& frame : frames->GetArray()) {
        if (frame.IsObject()) {
            visit(frame, start);
            start += std::max(0.0f, Json::number(frame, "duration", 1));
        }
    }
}

// A draw-order key lists (slot index, offset) pairs: each named slot moves that many places
// from where the setup order has it, and the others keep their order in the places left over.
// An empty list is the setup order; none for a key that cannot be honoured (a slot twice, a
// place taken twice or off the ends).
std::optional<std::vector<int>> drawOrderFromOffsets(const Value* pairs, int slotCount) {
    std::vector<int> order;
    if (!pairs || pairs->Empty()) {
        return order;
    }
    // order[place] is the slot drawn at that place, -1 while it is free. With 4 slots and the pair
    // (0, 2), slot 0 goes to place 2, and the loop at the end fills the free places with 1, 2 and
    // 3, giving 1, 2, 0, 3.
    order.assign(slotCount, -1);
    std::vector<bool> moved(slotCount, false);
    for (rapidjson::SizeType i = 0; i + 1 < pairs->Size(); i += 2) {
        const Value& slot = (*pairs)[i];
        const Value& offset = (*pairs)[i + 1];
        if (!slot.IsInt() || !offset.IsInt()) {
            return std::nullopt;
        }
        int from = slot.GetInt();
        long to = static_cast<long>(from) + offset.GetInt();
        // Refuses a slot that is out of range or already moved, and a target place that is off the
        // ends or taken. The range tests come first, so moved and order are indexed only within
        // bounds.
        if (from < 0 || from >= slotCount || moved[from] || to < 0 || to >= slotCount ||
            order[to] >= 0) {
            return std::nullopt;
        }
        moved[from] = true;
        order[to] = from;
    }
    int next = 0;
    for (int& place : order) {
        if (place >= 0) {
            continue;
        }
        // This cannot run past the end: each accepted pair took one slot and one place, so there
        // are as many unmoved slots as free places.
        while (moved[next]) {
            ++next;
        }
        place = next++;
    }
    return order;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::loadFile(const std::string& path) {
    std::string text;
    if (!DragonBonesJson::readFile(path, text)) {
        return nullptr;
    }
    // The path doubles as the source name that log lines show.
    return loadText(text, path);
}

std::shared_ptr<const SkeletonData> SkeletonData::loadText(std::string_view text,
                                                           std::string_view source) {
    rapidjson::Document doc;
    if (!DragonBonesJson::parse(text, source, doc) ||
        !DragonBonesLimits::skeletonFits(doc, source)) {
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name_ = Json::string(doc, "name");
    data->source_ = std::string(source);
    data->version_ = Json::string(doc, "version");
    // atoi reads the leading digits, so "4.5" gives 4 and is legacy, while "5.5" gives 5 and is
    // not. A file without a version counts as current; a version that does not begin with a number
    // gives 0 and counts as legacy.
    data->legacy_ = !data->version_.empty() && std::atoi(data->version_.c_str()) < 5;
    // The file's rate is the fallback for each armature that has no positive rate of its own.
    float frameRate =
        positiveOr(Json::number(doc, "frameRate", kDefaultFrameRate), kDefaultFrameRate);
    if (const Value* list = Json::array(doc, "armature")) {
        for (const Value& json : list->GetArray()) {
            ArmatureData armature;
            if (data->readArmature(json, frameRate, armature)) {
                data->armatures_.push_back(std::move(armature));
            }
        }
    }
    // A string_view need not end in a null character, so the log formats take the length, as an
    // int, together with the pointer.
    int sourceLength = static_cast<int>(source.size());
    if (data->armatures_.empty()) {
        Log::print(kNoArmatureLog, sourceLength, source.data());
        return nullptr;
    }
    // Reached only when at least one armature was read, so a file that is refused logs its refusal
    // without this list.
    for (const std::string& feature : data->skipped_) {
        Log::print(kSkippedLog, sourceLength, source.data(), feature.c_str());
    }
    return data;
}

// An empty name asks for the first armature; with repeated names the first match wins. The pointer
// leads into this object's own list, so the SkeletonData must outlive its use.
const ArmatureData* SkeletonData::armature(std::string_view armatureName) const {
    if (armatureName.empty()) {
        return armatures_.empty() ? nullptr : &armatures_.front();
    }
    for (const ArmatureData& a : armatures_) {
        if (a.name == armatureName) {
            return &a;
        }
    }
    return nullptr;
}

// False for an entry that is not an object or has no usable bone, and the caller then drops it.
// The order of the steps matters: slots, constraints and timelines find their bones by name, and
// boneOfFileIndex_ holds this armature's mapping only until the next readBones overwrites it, so
// the meshes must be read before then.
bool SkeletonData::readArmature(const Value& json, float fileFrameRate, ArmatureData& out) {
    if (!json.IsObject()) {
        return false;
    }
    out.name = Json::string(json, "name");
    out.frameRate = positiveOr(Json::number(json, "frameRate", fileFrameRate), fileFrameRate);
    if (const Value* bones = Json::array(json, "bone")) {
        readBones(*bones, out);
    }
    if (out.bones.empty()) {
        return false;
    }
    readSlots(json, out);
    if (const Value* ik = Json::array(json, "ik")) {
        readIk(*ik, out);
    }
    out.defaultAnimation = firstPlayedAnimation(Json::array(json, "defaultActions"));
    if (const Value* animations = Json::array(json, "animation")) {
        for (const Value& a : animations->GetArray()) {
            if (a.IsObject()) {
                AnimationData animation;
                readAnimation(a, out, animation);
                out.animations.push_back(std::move(animation));
            }
        }
    }
    return true;
}

void SkeletonData::readBones(const Value& list, ArmatureData& out) {
    // Children may come before their parents and there may be several roots, so the bones are
    // read first and then ordered breadth-first from the roots, parents before children.
    std::vector<BoneData> read;
    std::vector<std::string> parentNames;
    std::unordered_map<std::string, int> byName;
    // Has one entry for each bone of the file, -1 for a skipped one, while `read` and parentNames
    // hold only the bones kept. Mesh weights refer to the file's positions, so a skipped bone must
    // still take up its place.
    std::vector<int> readOfFileIndex;
    for (const Value& json : list.GetArray()) {
        BoneData bone;
        bone.name = Json::string(json, "name");
        // A bone without a name or with a name already used is skipped: parents, slots and
        // timelines refer to bones by name, and the first bearer of a name keeps it.
        readOfFileIndex.push_back(
            bone.name.empty() || byName.count(bone.name) ? -1 : static_cast<int>(read.size()));
        if (readOfFileIndex.back() < 0) {
            continue;
        }
        bone.length = Json::number(json, "length", 0);
        bone.transform = readTransform(Json::object(json, "transform"));
        bone.inheritTranslation = Json::flag(json, "inheritTranslation", true);
        bone.inheritRotation = Json::flag(json, "inheritRotation", true);
        bone.inheritScale = Json::flag(json, "inheritScale", true);
        byName.emplace(bone.name, static_cast<int>(read.size()));
        parentNames.push_back(Json::string(json, "parent"));
        read.push_back(std::move(bone));
    }
    std::size_t count = read.size();
    std::vector<int> parent(count, -1);
    std::vector<std::vector<int>> children(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A parent that is missing, unknown or the bone itself leaves -1, which makes the bone a
        // root.
        auto it = byName.find(parentNames[i]);
        if (it != byName.end() && it->second != static_cast<int>(i)) {
            parent[i] = it->second;
            children[it->second].push_back(static_cast<int>(i));
        }
    }
    // From a bone's position in `read` to its final index, -1 until it is placed. Hand under arm,
    // arm under body, listed in that order, end up as body 0, arm 1 and hand 2.
    std::vector<int> newIndex(count, -1);
    std::deque<int> queue;
    auto visitFrom = [&](int root) {
        queue.push_back(root);
        while (!queue.empty()) {
            int b = queue.front();
            queue.pop_front();
            // When a walk starts inside a parent cycle, it comes back to its first bone as
            // somebody's child; without this test the loop would never end.
            if (newIndex[b] >= 0) {
                continue;
            }
            newIndex[b] = static_cast<int>(out.bones.size());
            BoneData bone = std::move(read[b]);
            // A bone is queued as a child only once its parent has been placed, so the parent's
            // new index is known here and is smaller than the bone's own.
            bone.parent = parent[b] >= 0 ? newIndex[parent[b]] : -1;
            out.bones.push_back(std::move(bone));
            queue.insert(queue.end(), children[b].begin(), children[b].end());
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (parent[i] < 0) {
            visitFrom(static_cast<int>(i));
        }
    }
    // Whatever is left hangs in a parent cycle; each such bone becomes a root.
    for (std::size_t i = 0; i < count; ++i) {
        // Only the bone a walk starts from loses its parent; the others in the cycle are reached
        // through their children lists and keep theirs. With A under B and B under A, A becomes a
        // root and B stays under it.
        if (newIndex[i] < 0) {
            parent[i] = -1;
            visitFrom(static_cast<int>(i));
        }
    }
    // Joins the two mappings, file position to `read` and `read` to final index. In the hand, arm,
    // body example this gives 2, 1, 0.
    boneOfFileIndex_.clear();
    for (int r : readOfFileIndex) {
        boneOfFileIndex_.push_back(r >= 0 ? newIndex[r] : -1);
    }
}

void SkeletonData::readSlots(const Value& json, ArmatureData& out) {
    // 4.5 puts the actions of a slot's nested armature on the slot.
    std::vector<std::string> slotActions;
    if (const Value* slots = Json::array(json, "slot")) {
        for (const Value& s : slots->GetArray()) {
            SlotData slot;
            slot.name = Json::string(s, "name");
            slot.bone = out.boneIndex(Json::string(s, "parent"));
            // A slot needs a name, by which skins and timelines find it, and a bone to hang on.
            // Without either it is dropped, and later references to it are passed over.
            if (slot.name.empty() || slot.bone < 0) {
                continue;
            }
            slot.displayIndex = Json::integer(s, "displayIndex", 0);
            slot.color = readColor(Json::object(s, "color"));
            std::string blend = Json::string(s, "blendMode");
            auto known = std::find_if(std::begin(kBlendNames), std::end(kBlendNames),
                                      [&](const BlendName& b) { return blend == b.name; });
            if (known != std::end(kBlendNames)) {
                slot.blend = known->blend;
            } else if (!blend.empty()) {
                skip(formatted(kFeatureBlendModes, blend));
            }
            // Pushed together with the slot, so both lists share the same index and readSkins can
            // use slotActions[slot].
            slotActions.push_back(firstPlayedAnimation(Json::array(s, "actions")));
            out.slots.push_back(std::move(slot));
        }
    }
    if (const Value* skins = Json::array(json, "skin")) {
        readSkins(*skins, slotActions, out);
    }
    // Must wait until the skins have all been read, since a display may share a mesh that comes
    // later in the file or in another skin.
    linkSharedMeshes(out);
}

void SkeletonData::linkSharedMeshes(ArmatureData& out) {
    // Visits the default skin's displays, which lie on the slots, before those of the other skins.
    // When several meshes have the name that is looked for, this order decides which one is used.
    // A skin's slot lists match out.slots by index, which is how the slot's name is found.
    auto forEachDisplay = [&out](auto visit) {
        for (SlotData& slot : out.slots) {
            for (DisplayData& display : slot.displays) {
                visit(slot.name, display);
            }
        }
        for (SkinData& skin : out.skins) {
            for (std::size_t s = 0; s < skin.slots.size(); ++s) {
                for (DisplayData& display : skin.slots[s]) {
                    visit(out.slots[s].name, display);
                }
            }
        }
    };
    forEachDisplay([&](const std::string& slot, DisplayData& linked) {
        if (linked.type != DisplayType::Mesh || linked.sharedMesh.empty()) {
            return;
        }
        const DisplayData* source = nullptr;
        // Only a usable mesh with geometry of its own can be the source, so a chain of shares is
        // not followed: if A shares B and B itself shares C, B does not qualify as A's source.
        forEachDisplay([&](const std::string&, DisplayData& d) {
            if (!source && d.type == DisplayType::Mesh && d.sharedMesh.empty() &&
                d.name == linked.sharedMesh && d.usable) {
                source = &d;
            }
        });
        if (source) {
            // The geometry is copied, so the two displays are independent afterwards. The linked
            // one keeps its own region name and transform, and so can show another picture on the
            // same mesh.
            linked.mesh = source->mesh;
            return;
        }
        linked.usable = false;
        Log::print(kMalformedMeshLog, static_cast<int>(source_.size()), source_.data(),
                   linked.name.c_str(), slot.c_str(), "it shares a mesh the armature lacks");
    });
}

void SkeletonData::readSkins(const Value& skins, const std::vector<std::string>& slotActions,
                             ArmatureData& out) {
    // The default skin is the one named "" (exports without names have only that one); failing
    // that, the first. The others are kept by name for switching to.
    const Value* chosen = nullptr;
    for (const Value& skin : skins.GetArray()) {
        // The first object is taken provisionally, and after that only an unnamed skin can replace
        // it. For skins "a", "" and "b" the choice is "".
        if (skin.IsObject() && (!chosen || Json::string(skin, "name").empty())) {
            chosen = &skin;
            if (Json::string(skin, "name").empty()) {
                break;
            }
        }
    }
    for (const Value& skin : skins.GetArray()) {
        const Value* slots = skin.IsObject() ? Json::array(skin, "slot") : nullptr;
        if (!slots) {
            continue;
        }
        SkinData named{Json::string(skin, "name"), {}};
        // One list for each of the armature's slots, empty where this skin shows nothing, so that
        // skins and slots share their indices. The chosen skin's displays go straight to the slots
        // instead, and its `named` is thrown away.
        named.slots.resize(out.slots.size());
        for (const Value& s : slots->GetArray()) {
            int slot = out.slotIndex(Json::string(s, "name"));
            // readDisplays uses the `display` list without testing for it, so an entry without one
            // has to be passed over here.
            if (slot < 0 || !Json::array(s, "display")) {
                continue;
            }
            // readDisplay is not told which slot it works for; it takes the name from here when it
            // logs a malformed mesh.
            currentSlot_ = out.slots[slot].name;
            std::vector<DisplayData> displays = readDisplays(s, slotActions[slot]);
            (&skin == chosen ? out.slots[slot].displays : named.slots[slot]) = std::move(displays);
        }
        if (&skin != chosen) {
            out.skins.push_back(std::move(named));
        }
    }
}

std::vector<DisplayData> SkeletonData::readDisplays(const Value& slot,
                                                    const std::string& slotAction) {
    std::vector<DisplayData> displays;
    for (const Value& d : Json::array(slot, "display")->GetArray()) {
        displays.push_back(readDisplay(d, slotAction));
    }
    return displays;
}

DisplayData SkeletonData::readDisplay(const Value& json, const std::string& slotAction) {
    DisplayData display;
    if (!json.IsObject()) {
        // Kept as an empty entry so that the display indices of the others stay right.
        display.type = DisplayType::Other;
        return display;
    }
    display.name = Json::string(json, "name");
    std::string path = Json::string(json, "path");
    // The picture is looked up by `path` when there is one, otherwise by the display's name.
    display.regionName = path.empty() ? display.name : path;
    display.transform = readTransform(Json::object(json, "transform"));
    if (const Value* pivot = Json::object(json, "pivot")) {
        display.pivot = {Json::number(*pivot, "x", 0.5f), Json::number(*pivot, "y", 0.5f)};
    }
    std::string type = Json::string(json, "type");
    if (type == kTypeArmature) {
        display.type = DisplayType::Armature;
        display.nestedAnimation = firstPlayedAnimation(actionsOf(json));
        // An action on the display itself takes precedence over the one on its slot.
        if (display.nestedAnimation.empty()) {
            display.nestedAnimation = slotAction;
        }
    } else if (type == kTypeMesh && !Json::string(json, "share").empty()) {
        // Tested before the plain mesh, because a linked mesh need not carry vertices and
        // MeshDataReader would then refuse it. Only the name is noted here; linkSharedMeshes fills
        // in the geometry.
        display.type = DisplayType::Mesh;
        display.sharedMesh = Json::string(json, "share");
        // `inheritFFD` decides when it is present, then `inheritDeform`; with neither, the deforms
        // are inherited.
        display.inheritsDeforms =
            Json::flag(json, "inheritFFD", Json::flag(json, "inheritDeform", true));
    } else if (type == kTypeMesh) {
        display.type = DisplayType::Mesh;
        std::string problem;
        // A malformed mesh stays in the list, marked unusable, so the displays after it keep their
        // indices. The bone mapping must be the one readBones made for this same armature.
        display.usable = MeshDataReader::read(json, boneOfFileIndex_, display.mesh, problem);
        if (!display.usable) {
            Log::print(kMalformedMeshLog, static_cast<int>(source_.size()), source_.data(),
                       display.name.c_str(), currentSlot_.c_str(), problem.c_str());
        }
    } else if (type == kTypeBoundingBox) {
        display.type = DisplayType::BoundingBox;
        skip(kFeatureBoundingBoxes);
    } else if (!type.empty() && type != kTypeImage) {
        display.type = DisplayType::Other;
        skip(formatted(kFeatureOtherDisplays, type));
    }
    return display;
}

void SkeletonData::readIk(const Value& list, ArmatureData& out) {
    for (const Value& json : list.GetArray()) {
        IkData ik;
        ik.bone = out.boneIndex(Json::string(json, "bone"));
        ik.target = out.boneIndex(Json::string(json, "target"));
        // A chain longer than 1 is cut to 1, as a constraint turns at most the bone and its
        // parent.
        ik.chain = std::clamp(Json::integer(json, "chain", 0), 0, 1);
        ik.name = Json::string(json, "name");
        ik.setting = readIkSetting(json);
        bool hasParent = ik.bone >= 0 && out.bones[ik.bone].parent >= 0;
        // A bone cannot reach for its own origin, and a chain of 1 needs a parent to turn, so a
        // root bone with such a chain is refused. The log line is the same for each of these
        // cases.
        if (ik.bone < 0 || ik.target < 0 || ik.bone == ik.target || (ik.chain == 1 && !hasParent)) {
            Log::print(kMalformedIkLog, static_cast<int>(source_.size()), source_.data(),
                       Json::string(json, "name").c_str());
            continue;
        }
        out.ik.push_back(ik);
    }
}

// Expects the armature's bones, slots and constraints to be complete, because timelines are
// matched to them by name and stored by index. A timeline whose name is not found is left out.
void SkeletonData::readAnimation(const Value& json, const ArmatureData& armature,
                                 AnimationData& out) {
    out.name = Json::string(json, "name");
    out.duration = std::max(0.0f, Json::number(json, "duration", 1));
    // A negative count is read as 0.
    out.playTimes = std::max(0, Json::integer(json, "playTimes", 1));
    out.timeStretch = positiveOr(Json::number(json, "scale", 1), 1);
    out.fadeInTime = std::max(0.0f, Json::number(json, "fadeInTime", 0));
    forEachKeyframe(Json::array(json, "frame"), [&](const Value& frame, float start) {
        readFrameEvents(frame, start, -1, out.events);
    });
    // The deform list goes by either name, depending on the format; both lists are read if a file
    // has both.
    for (const char* key : {"ffd", "deform"}) {
        if (const Value* deforms = Json::array(json, key)) {
            readDeformTimelines(*deforms, armature, out);
        }
    }
    readDrawOrder(json, armature, out);
    if (const Value* ik = Json::array(json, "ik")) {
        readIkTimelines(*ik, armature, out);
    }
    if (const Value* bones = Json::array(json, "bone")) {
        for (const Value& b : bones->GetArray()) {
            BoneTimeline timeline;
            timeline.bone = armature.boneIndex(Json::string(b, "name"));
            // Leaving out a bone's timeline also leaves out the events on its keys, as
            // readBoneTimeline is what collects them.
            if (timeline.bone >= 0) {
                readBoneTimeline(b, timeline, out.events);
                out.bones.push_back(std::move(timeline));
            }
        }
    }
    if (const Value* slots = Json::array(json, "slot")) {
        for (const Value& s : slots->GetArray()) {
            int slot = armature.slotIndex(Json::string(s, "name"));
            if (slot >= 0) {
                SlotTimeline timeline;
                // Set before the call because readSlotTimeline stamps this index on the actions it
                // collects.
                timeline.slot = slot;
                readSlotTimeline(s, timeline, out.events);
                out.slots.push_back(std::move(timeline));
            }
        }
    }
    // The events arrive grouped by source: the animation's own, then the bones', then the slots'.
    // Sorting puts them in time order, and its being stable keeps that grouping among events on
    // the same frame.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
}

void SkeletonData::readBoneTimeline(const Value& json, BoneTimeline& out,
                                    std::vector<FrameEvent>& events) {
    out.scale = positiveOr(Json::number(json, "scale", 1), 1);
    out.offset = Json::number(json, "offset", 0);
    // A `frame` list settles the format: when it is there, the separate channel lists further down
    // are not looked at.
    if (const Value* frames = Json::array(json, "frame")) {
        // 4.5 and 5.0: one list of whole transforms, split here into the three channels.
        forEachKeyframe(frames, [&](const Value& frame, float start) {
            readFrameEvents(frame, start, -1, events);
        });
        auto transformOf = [](const Value& f) {
            return readTransform(Json::object(f, "transform"));
        };
        out.translate = readTimeline<Vec2>(frames, legacy_, true, [&](const Value& f) {
            BoneTransform t = transformOf(f);
            return Vec2{t.x, t.y};
        });
        out.rotate = readTimeline<RotateValue>(frames, legacy_, true, [&](const Value& f) {
            BoneTransform t = transformOf(f);
            // The turn is skewY, and the skew is what skewX has beyond it. A file with skX 40 and
            // skY 30 gives -40 and -30 after readTransform, so -30 and -10 here, just as the
            // separate form's rotate 30 and skew 10 would. `tweenRotate` is negated because it
            // counts turns in the file's clockwise sense.
            return RotateValue{t.skewY, t.skewX - t.skewY, -Json::integer(f, "tweenRotate", 0)};
        });
        out.scaling = readTimeline<Vec2>(frames, legacy_, true, [&](const Value& f) {
            BoneTransform t = transformOf(f);
            return Vec2{t.scaleX, t.scaleY};
        });
        return;
    }
    // Each channel has its own keys and therefore its own start times. A list that is missing
    // leaves an empty timeline, which must be tested with empty() before it is sampled.
    out.translate =
        readTimeline<Vec2>(Json::array(json, "translateFrame"), legacy_, true, [](const Value& f) {
            return Vec2{Json::number(f, "x", 0), -Json::number(f, "y", 0)};
        });
    out.rotate = readTimeline<RotateValue>(
        Json::array(json, "rotateFrame"), legacy_, true, [](const Value& f) {
            return RotateValue{-Json::number(f, "rotate", 0), -Json::number(f, "skew", 0),
                               -Json::integer(f, "clockwise", 0)};
        });
    out.scaling =
        readTimeline<Vec2>(Json::array(json, "scaleFrame"), legacy_, true, [](const Value& f) {
            return Vec2{Json::number(f, "x", 1), Json::number(f, "y", 1)};
        });
}

void SkeletonData::readSlotTimeline(const Value& json, SlotTimeline& out,
                                    std::vector<FrameEvent>& events) {
    out.scale = positiveOr(Json::number(json, "scale", 1), 1);
    out.offset = Json::number(json, "offset", 0);
    const Value* frames = Json::array(json, "frame");
    // In the older form one list carries both display and colour; in the newer one the display
    // keys have a list of their own. Either way the slot's actions sit on the list that switches
    // displays.
    const Value* displayFrames = frames ? frames : Json::array(json, "displayFrame");
    forEachKeyframe(displayFrames, [&](const Value& frame, float start) {
        readFrameEvents(frame, start, out.slot, events);
    });
    if (frames) {
        // Indices cannot be blended, so these keys hold; the colours read from the same frames do
        // tween.
        out.displayIndex = readTimeline<int>(frames, legacy_, false, [](const Value& f) {
            return Json::integer(f, "displayIndex", 0);
        });
        out.color = readTimeline<ColorTransform>(frames, legacy_, true, [](const Value& f) {
            return readColor(Json::object(f, "color"));
        });
        return;
    }
    if (displayFrames) {
        out.displayIndex = readTimeline<int>(displayFrames, legacy_, false, [](const Value& f) {
            return Json::integer(f, "value", 0);
        });
    }
    // Published 5.5 documents call the colour member `color`; real exports write `value`.
    out.color = readTimeline<ColorTransform>(
        Json::array(json, "colorFrame"), legacy_, true, [](const Value& f) {
            const Value* value = Json::object(f, "value");
            return readColor(value ? value : Json::object(f, "color"));
        });
}

void SkeletonData::readIkTimelines(const Value& list, const ArmatureData& armature,
                                   AnimationData& out) {
    for (const Value& json : list.GetArray()) {
        IkTimeline timeline;
        timeline.ik = armature.ikIndex(Json::string(json, "name"));
        // A constraint that readIk refused is not in the armature, so its keys are dropped here
        // too.
        if (timeline.ik < 0) {
            continue;
        }
        timeline.keys =
            readTimeline<IkSetting>(Json::array(json, "frame"), legacy_, true, readIkSetting);
        out.ik.push_back(std::move(timeline));
    }
}

void SkeletonData::readDeformTimelines(const Value& list, const ArmatureData& armature,
                                       AnimationData& out) {
    for (const Value& json : list.GetArray()) {
        // 5.x names the slot and the mesh display; 4.5 names only the slot.
        std::string slotName = Json::string(json, "slot");
        std::string display = Json::string(json, "name");
        // With only `name` given, that name is the slot's, and the display is left empty. With
        // both given, `name` is the mesh display's.
        if (slotName.empty()) {
            slotName = display;
            display.clear();
        }
        DeformTimeline timeline;
        timeline.slot = armature.slotIndex(slotName);
        if (timeline.slot < 0) {
            continue;
        }
        timeline.display = display;
        timeline.scale = positiveOr(Json::number(json, "scale", 1), 1);
        timeline.offset = Json::number(json, "offset", 0);
        timeline.keys =
            readTimeline<DeformKey>(Json::array(json, "frame"), legacy_, true, [](const Value& f) {
                DeformKey key;
                key.offset = std::clamp(Json::integer(f, "offset", 0), 0, 1 << 20);
                std::vector<float> values;
                if (const Value* vertices = Json::array(f, "vertices")) {
                    // With offset 3 and the numbers 5 and 7, the 5 falls on position 3, which is a
                    // y, and the 7 on position 4, an x, so -5 and 7 are stored.
                    for (const Value& v : vertices->GetArray()) {
                        // The offset counts numbers, so it decides which of them are y.
                        bool isY = (key.offset + key.values.size()) % 2 == 1;
                        // A value that is not a finite number becomes 0 and is not left out, as
                        // leaving it out would shift the numbers after it from x to y and back.
                        float n = v.IsNumber() && std::isfinite(v.GetDouble()) ? v.GetFloat() : 0;
                        key.values.push_back(isY ? -n : n);
                    }
                }
                return key;
            });
        out.deforms.push_back(std::move(timeline));
    }
}

void SkeletonData::readDrawOrder(const Value& json, const ArmatureData& armature,
                                 AnimationData& out) {
    // Without this member the animation's draw order stays an empty timeline.
    const Value* zOrder = Json::object(json, "zOrder");
    if (!zOrder) {
        return;
    }
    int slotCount = static_cast<int>(armature.slots.size());
    bool malformed = false;
    // Neither legacy nor tweened: an order holds until the next key, and the last one does not run
    // back to the first.
    out.drawOrder = readTimeline<std::vector<int>>(
        Json::array(*zOrder, "frame"), false, false, [&](const Value& f) {
            auto order = drawOrderFromOffsets(Json::array(f, "zOrder"), slotCount);
            // Noted here and logged once after the loop, so an animation with many bad keys gives
            // one line. Each bad key becomes an empty order, which stands for the setup order,
            // while the good keys keep theirs.
            malformed |= !order;
            return order.value_or(std::vector<int>());
        });
    if (malformed) {
        Log::print(kMalformedDrawOrderLog, static_cast<int>(source_.size()), source_.data(),
                   out.name.c_str());
    }
}

}  // namespace nubo
