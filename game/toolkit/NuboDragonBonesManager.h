#pragma once

#include <string>

#include "game/frame/ALIGNTYPE.h"
#include "game/frame/SCALETYPE.h"
#include "game/toolkit/DragonBonesView.h"

namespace nubo {

// Turns a skeleton and atlas pair into a ready view, scaled and placed like an authored layout
// whose design area is centred on the armature's origin.
class NuboDragonBonesManager {
public:
    // Half the design height: how far the armature's origin sits above the design area's bottom.
    static constexpr float kDesignHalfHeight = 512;

    // Never null: files that do not load give an empty view. Not yet added anywhere.
    static DragonBonesView* getActionNodeFromDragonBones(const std::string& skeFile,
                                                         const std::string& texFile,
                                                         ALIGNTYPE align, SCALETYPE scale,
                                                         int playTimes);
};

}  // namespace nubo
