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
// What the runtime cannot use (bounding boxes, text and other display types, blend modes cairo
// has no operator for) is read past with one log line per kind and file; a broken part (a mesh
// whose triangles point past its vertices) is logged and left out, the rest still loads.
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
    void readSkins(const rapidjson::Value& skins, const std::vector<std::string>& slotActions,
                   ArmatureData& out);
    std::vector<DisplayData> readDisplays(const rapidjson::Value& slot,
                                          const std::string& slotAction);
    DisplayData readDisplay(const rapidjson::Value& json, const std::string& slotAction);
    // Gives each linked mesh the geometry of the mesh it shares; one sharing none it can find
    // is logged and left out.
    void linkSharedMeshes(ArmatureData& out);
    void readIk(const rapidjson::Value& list, ArmatureData& out);
    void readAnimation(const rapidjson::Value& json, const ArmatureData& armature,
                       AnimationData& out);
    void readBoneTimeline(const rapidjson::Value& json, BoneTimeline& out,
                          std::vector<FrameEvent>& events);
    void readSlotTimeline(const rapidjson::Value& json, SlotTimeline& out,
                          std::vector<FrameEvent>& events);
    void readIkTimelines(const rapidjson::Value& list, const ArmatureData& armature,
                         AnimationData& out);
    void readDeformTimelines(const rapidjson::Value& list, const ArmatureData& armature,
                             AnimationData& out);
    void readDrawOrder(const rapidjson::Value& json, const ArmatureData& armature,
                       AnimationData& out);
    void skip(std::string feature) { skipped_.insert(std::move(feature)); }

    std::string name_;
    std::string source_;
    std::string version_;
    bool legacy_ = false;  // 4.x data: timelines loop their last key back to the first
    // While an armature is read: its bones by their position in the file, which skinned meshes
    // use; -1 for one that was not read.
    std::vector<int> boneOfFileIndex_;
    std::string currentSlot_;  // the slot whose displays are being read, for log lines
    std::vector<ArmatureData> armatures_;
    std::set<std::string> skipped_;
};

}  // namespace nubo
