#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dragonbones/ArmatureData.h"

namespace nubo {

// A skeleton file (`X_ske.json`, or `X.json` from older exports) with its armatures, read into
// engine coordinates. Immutable once loaded, so armatures built from it share it.
//
// Features the runtime does not play (IK constraints, meshes, events, FFD, ...) are left out
// of the data with one log line per kind and file.
class SkeletonData {
public:
    // nullptr (after one log line) when the file is missing, is not JSON or has no armature.
    static std::shared_ptr<const SkeletonData> loadFile(const std::string& path);
    static std::shared_ptr<const SkeletonData> loadText(std::string_view text,
                                                        std::string_view source);

    const std::string& name() const { return name_; }
    const std::string& version() const { return version_; }
    const std::vector<ArmatureData>& armatures() const { return armatures_; }
    // The named armature, or the first one for an empty name.
    const ArmatureData* armature(std::string_view armatureName = {}) const;
    // The kinds of content that were skipped, as named in the log lines.
    const std::set<std::string>& skippedFeatures() const { return skipped_; }

private:
    bool readArmature(const rapidjson::Value& json, float fileFrameRate, ArmatureData& out);
    void readBones(const rapidjson::Value& list, ArmatureData& out);
    void readSlots(const rapidjson::Value& json, ArmatureData& out);
    void readSkin(const rapidjson::Value& skins, ArmatureData& out);
    DisplayData readDisplay(const rapidjson::Value& json);
    void readAnimation(const rapidjson::Value& json, const ArmatureData& armature,
                       AnimationData& out);
    void readBoneTimeline(const rapidjson::Value& json, BoneTimeline& out);
    void readSlotTimeline(const rapidjson::Value& json, SlotTimeline& out);
    void noteEvents(const rapidjson::Value& frames);
    void skip(const char* feature) { skipped_.insert(feature); }

    std::string name_;
    std::string version_;
    bool legacy_ = false;  // 4.x data: timelines loop their last key back to the first
    std::vector<ArmatureData> armatures_;
    std::set<std::string> skipped_;
};

}  // namespace nubo
