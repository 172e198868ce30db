#pragma once

#include "engine/dragonbones/ColorTransform.h"
#include "engine/dragonbones/TextureRegion.h"
#include "engine/math/AffineTransform.h"

namespace nubo {

// One image to draw. `transform` maps the region's upright image, in pixels with the origin at
// its bottom-left corner and y up (0..width, 0..height), into the armature's space (y up, origin
// at the armature's origin); a renderer draws `region`'s pixels through it with `color`.
struct DrawItem {
    int slot = 0;
    const TextureRegion* region = nullptr;
    AffineTransform transform;
    ColorTransform color;
};

}  // namespace nubo
