#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/dragonbones/SkeletonData.h"
#include "engine/dragonbones/TextureAtlasData.h"

namespace nubo {

class ArmatureNode;

// Holds one skeleton and one texture atlas loaded from files found through the search paths,
// and builds armature nodes from them. Loading again replaces what was held; nodes already
// built keep the data they were built from.
class DragonBonesFactory {
public:
    // False after one log line (the missing file is also reported) when the file does not give
    // skeleton data; what was held before is dropped either way.
    bool loadSkeletonFile(const std::string& file);
    bool loadTextureAtlasFile(const std::string& file);

    const std::shared_ptr<const SkeletonData>& skeleton() const { return skeleton_; }
    const std::shared_ptr<const TextureAtlasData>& atlas() const { return atlas_; }

    // A node of the named armature (the first for an empty name); an empty node when no
    // skeleton is held or it has no such armature.
    ArmatureNode* buildArmatureNode(std::string_view armatureName = {}) const;

private:
    std::shared_ptr<const SkeletonData> skeleton_;
    std::shared_ptr<const TextureAtlasData> atlas_;
};

}  // namespace nubo
