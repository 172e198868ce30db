#include "engine/dragonbones/SkeletonData.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/dragonbones/DragonBonesJson.h"
#include "engine/dragonbones/DragonBonesLimits.h"

namespace nubo {

namespace {

using rapidjson::Value;
using Json = DragonBonesJson;

constexpr const char* kNoArmatureLog = "DragonBones: %.*s has no armature";
constexpr const char* kSkippedLog = "DragonBones: %.*s: %s are not supported, skipped";

constexpr float kDefaultFrameRate = 24;

constexpr const char* kFeatureIk = "IK constraints";
constexpr const char* kFeatureMeshes = "meshes";
constexpr const char* kFeatureBoundingBoxes = "bounding boxes";
constexpr const char* kFeatureOtherDisplays = "displays of unknown type";
constexpr const char* kFeatureEvents = "events and actions";
constexpr const char* kFeatureFfd = "FFD timelines";
constexpr const char* kFeatureDrawOrder = "draw-order timelines";

// Members of a keyframe that fire events, sounds or actions rather than move anything.
constexpr const char* kEventMembers[] = {"event", "events", "action", "actions", "sound"};

// The file is y-down with clockwise angles; the engine is y-up with counter-clockwise ones.
// Negating y and every angle here, once, is the whole conversion.
BoneTransform readTransform(const Value* json) {
    BoneTransform t;
    if (!json) {
        return t;
    }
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
    for (const Value& frame : frames->GetArray()) {
        if (!frame.IsObject()) {
            continue;
        }
        Keyframe<T> key;
        key.start = start;
        key.duration = std::max(0.0f, Json::number(frame, "duration", 1));
        key.easing = tweened ? readEasing(frame) : TweenEasing::hold();
        key.value = valueOf(frame);
        start += key.duration;
        timeline.keys.push_back(std::move(key));
    }
    return timeline;
}

float positiveOr(float value, float fallback) {
    return value > 0 ? value : fallback;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::loadFile(const std::string& path) {
    std::string text;
    if (!DragonBonesJson::readFile(path, text)) {
        return nullptr;
    }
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
    data->version_ = Json::string(doc, "version");
    data->legacy_ = !data->version_.empty() && std::atoi(data->version_.c_str()) < 5;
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
    int sourceLength = static_cast<int>(source.size());
    if (data->armatures_.empty()) {
        Log::print(kNoArmatureLog, sourceLength, source.data());
        return nullptr;
    }
    for (const std::string& feature : data->skipped_) {
        Log::print(kSkippedLog, sourceLength, source.data(), feature.c_str());
    }
    return data;
}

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
    if (const Value* ik = Json::array(json, "ik"); ik && !ik->Empty()) {
        skip(kFeatureIk);
    }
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
    for (const Value& json : list.GetArray()) {
        BoneData bone;
        bone.name = Json::string(json, "name");
        if (bone.name.empty() || byName.count(bone.name)) {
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
        auto it = byName.find(parentNames[i]);
        if (it != byName.end() && it->second != static_cast<int>(i)) {
            parent[i] = it->second;
            children[it->second].push_back(static_cast<int>(i));
        }
    }
    std::vector<int> newIndex(count, -1);
    std::deque<int> queue;
    auto visitFrom = [&](int root) {
        queue.push_back(root);
        while (!queue.empty()) {
            int b = queue.front();
            queue.pop_front();
            if (newIndex[b] >= 0) {
                continue;
            }
            newIndex[b] = static_cast<int>(out.bones.size());
            BoneData bone = std::move(read[b]);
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
        if (newIndex[i] < 0) {
            parent[i] = -1;
            visitFrom(static_cast<int>(i));
        }
    }
}

void SkeletonData::readSlots(const Value& json, ArmatureData& out) {
    if (const Value* slots = Json::array(json, "slot")) {
        for (const Value& s : slots->GetArray()) {
            SlotData slot;
            slot.name = Json::string(s, "name");
            slot.bone = out.boneIndex(Json::string(s, "parent"));
            if (slot.name.empty() || slot.bone < 0) {
                continue;
            }
            slot.displayIndex = Json::integer(s, "displayIndex", 0);
            slot.color = readColor(Json::object(s, "color"));
            out.slots.push_back(std::move(slot));
        }
    }
    if (const Value* skins = Json::array(json, "skin")) {
        readSkin(*skins, out);
    }
}

void SkeletonData::readSkin(const Value& skins, ArmatureData& out) {
    // The default skin is the one named "" (exports without names have only that one); failing
    // that, the first.
    const Value* chosen = nullptr;
    for (const Value& skin : skins.GetArray()) {
        if (!skin.IsObject()) {
            continue;
        }
        if (!chosen) {
            chosen = &skin;
        }
        if (Json::string(skin, "name").empty()) {
            chosen = &skin;
            break;
        }
    }
    const Value* slots = chosen ? Json::array(*chosen, "slot") : nullptr;
    if (!slots) {
        return;
    }
    for (const Value& s : slots->GetArray()) {
        std::string slotName = Json::string(s, "name");
        auto slot = std::find_if(out.slots.begin(), out.slots.end(),
                                 [&](const SlotData& d) { return d.name == slotName; });
        const Value* displays = Json::array(s, "display");
        if (slot == out.slots.end() || !displays) {
            continue;
        }
        slot->displays.clear();
        for (const Value& d : displays->GetArray()) {
            slot->displays.push_back(readDisplay(d));
        }
    }
}

DisplayData SkeletonData::readDisplay(const Value& json) {
    DisplayData display;
    if (!json.IsObject()) {
        // Kept as an empty entry so that the display indices of the others stay right.
        display.type = DisplayType::Other;
        return display;
    }
    std::string type = Json::string(json, "type");
    if (type == "armature") {
        display.type = DisplayType::Armature;
    } else if (type == "mesh") {
        display.type = DisplayType::Mesh;
        skip(kFeatureMeshes);
    } else if (type == "boundingBox") {
        display.type = DisplayType::BoundingBox;
        skip(kFeatureBoundingBoxes);
    } else if (!type.empty() && type != "image") {
        display.type = DisplayType::Other;
        skip(kFeatureOtherDisplays);
    }
    display.name = Json::string(json, "name");
    std::string path = Json::string(json, "path");
    display.regionName = path.empty() ? display.name : path;
    display.transform = readTransform(Json::object(json, "transform"));
    if (const Value* pivot = Json::object(json, "pivot")) {
        display.pivot = {Json::number(*pivot, "x", 0.5f), Json::number(*pivot, "y", 0.5f)};
    }
    return display;
}

void SkeletonData::readAnimation(const Value& json, const ArmatureData& armature,
                                 AnimationData& out) {
    out.name = Json::string(json, "name");
    out.duration = std::max(0.0f, Json::number(json, "duration", 1));
    out.playTimes = std::max(0, Json::integer(json, "playTimes", 1));
    out.timeStretch = positiveOr(Json::number(json, "scale", 1), 1);
    if (const Value* frames = Json::array(json, "frame"); frames && !frames->Empty()) {
        skip(kFeatureEvents);
    }
    if (const Value* ffd = Json::array(json, "ffd"); ffd && !ffd->Empty()) {
        skip(kFeatureFfd);
    }
    if (Json::object(json, "zOrder")) {
        skip(kFeatureDrawOrder);
    }
    if (const Value* ik = Json::array(json, "ik"); ik && !ik->Empty()) {
        skip(kFeatureIk);
    }
    if (const Value* bones = Json::array(json, "bone")) {
        for (const Value& b : bones->GetArray()) {
            BoneTimeline timeline;
            timeline.bone = armature.boneIndex(Json::string(b, "name"));
            if (timeline.bone >= 0) {
                readBoneTimeline(b, timeline);
                out.bones.push_back(std::move(timeline));
            }
        }
    }
    if (const Value* slots = Json::array(json, "slot")) {
        for (const Value& s : slots->GetArray()) {
            std::string slotName = Json::string(s, "name");
            auto slot = std::find_if(armature.slots.begin(), armature.slots.end(),
                                     [&](const SlotData& d) { return d.name == slotName; });
            if (slot != armature.slots.end()) {
                SlotTimeline timeline;
                timeline.slot = static_cast<int>(slot - armature.slots.begin());
                readSlotTimeline(s, timeline);
                out.slots.push_back(std::move(timeline));
            }
        }
    }
}

void SkeletonData::readBoneTimeline(const Value& json, BoneTimeline& out) {
    out.scale = positiveOr(Json::number(json, "scale", 1), 1);
    out.offset = Json::number(json, "offset", 0);
    if (const Value* frames = Json::array(json, "frame")) {
        // 4.5 and 5.0: one list of whole transforms, split here into the three channels.
        noteEvents(*frames);
        auto transformOf = [](const Value& f) {
            return readTransform(Json::object(f, "transform"));
        };
        out.translate = readTimeline<Vec2>(frames, legacy_, true, [&](const Value& f) {
            BoneTransform t = transformOf(f);
            return Vec2{t.x, t.y};
        });
        out.rotate = readTimeline<RotateValue>(frames, legacy_, true, [&](const Value& f) {
            BoneTransform t = transformOf(f);
            return RotateValue{t.skewY, t.skewX - t.skewY, -Json::integer(f, "tweenRotate", 0)};
        });
        out.scaling = readTimeline<Vec2>(frames, legacy_, true, [&](const Value& f) {
            BoneTransform t = transformOf(f);
            return Vec2{t.scaleX, t.scaleY};
        });
        return;
    }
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

void SkeletonData::readSlotTimeline(const Value& json, SlotTimeline& out) {
    out.scale = positiveOr(Json::number(json, "scale", 1), 1);
    out.offset = Json::number(json, "offset", 0);
    if (const Value* frames = Json::array(json, "frame")) {
        noteEvents(*frames);
        out.displayIndex = readTimeline<int>(frames, legacy_, false, [](const Value& f) {
            return Json::integer(f, "displayIndex", 0);
        });
        out.color = readTimeline<ColorTransform>(frames, legacy_, true, [](const Value& f) {
            return readColor(Json::object(f, "color"));
        });
        return;
    }
    if (const Value* frames = Json::array(json, "displayFrame")) {
        noteEvents(*frames);
        out.displayIndex = readTimeline<int>(
            frames, legacy_, false, [](const Value& f) { return Json::integer(f, "value", 0); });
    }
    // Published 5.5 documents call the colour member `color`; real exports write `value`.
    out.color = readTimeline<ColorTransform>(
        Json::array(json, "colorFrame"), legacy_, true, [](const Value& f) {
            const Value* value = Json::object(f, "value");
            return readColor(value ? value : Json::object(f, "color"));
        });
}

void SkeletonData::noteEvents(const Value& frames) {
    for (const Value& frame : frames.GetArray()) {
        for (const char* key : kEventMembers) {
            if (frame.IsObject() && frame.HasMember(key)) {
                skip(kFeatureEvents);
                return;
            }
        }
    }
}

}  // namespace nubo
