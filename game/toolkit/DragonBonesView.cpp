/*
 * Loads skeleton and atlas into the view's own factory, then builds, starts and adds the armature,
 * keeping only a weak pointer to it.
 */
#include "game/toolkit/DragonBonesView.h"

namespace nubo {

void DragonBonesView::addDragonBonesAnimate(const std::string& skeFile, const std::string& texFile,
                                            int playTimes) {
    factory_.loadSkeletonFile(skeFile);
    factory_.loadTextureAtlasFile(texFile);
    // On this early return nothing is added and armatureNode_ stays as it was.
    if (!factory_.skeleton()) {
        return;
    }
    ArmatureNode* node = factory_.buildArmatureNode();
    node->setPosition(0, 0);
    std::vector<std::string> animations = node->getAnimationNames();
    if (!animations.empty()) {
        node->play(animations.front(), playTimes);
    }
    addChild(node);
    armatureNode_ = node;
}

}  // namespace nubo
