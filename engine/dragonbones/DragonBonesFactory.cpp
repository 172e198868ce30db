/*
 * Resolves file names to full paths, keeps the loaded skeleton and atlas, and shares both with
 * each node it builds.
 */
#include "engine/dragonbones/DragonBonesFactory.h"

#include "engine/dragonbones/ArmatureNode.h"
#include "engine/platform/FileUtils.h"

namespace nubo {

bool DragonBonesFactory::loadSkeletonFile(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // An unresolved name stores null too, so a failed load never leaves the earlier skeleton in
    // place.
    skeleton_ = path.empty() ? nullptr : SkeletonData::loadFile(path);
    return skeleton_ != nullptr;
}

bool DragonBonesFactory::loadTextureAtlasFile(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    atlas_ = path.empty() ? nullptr : TextureAtlasData::loadFile(path);
    return atlas_ != nullptr;
}

ArmatureNode* DragonBonesFactory::buildArmatureNode(std::string_view armatureName) const {
    return ArmatureNode::createWithData(skeleton_, atlas_, armatureName);
}

}  // namespace nubo
