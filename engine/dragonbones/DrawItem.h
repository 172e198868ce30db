#pragma once

#include <cstdint>
#include <vector>

#include "engine/dragonbones/ColorTransform.h"
#include "engine/dragonbones/TextureRegion.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"

namespace nubo {

class TextureAtlasData;

// One image or mesh to draw with `atlas`'s image, coloured by `color` and combined with what is
// below it by `blend`.
//
// An image: `transform` maps the region's upright image, in pixels with the origin at its
// bottom-left corner and y up (0..width, 0..height), into the armature's space (y up, origin at
// the armature's origin); a renderer draws `region`'s pixels through it.
//
// A mesh (`positions` set): `transform` maps the positions into the armature's space; each
// vertex shows the atlas pixel `texCoords` names (from the image's top-left corner), and every
// three `triangles` indices make one triangle. The vectors belong to the armature and hold until
// it is next advanced.
struct DrawItem {
    int slot = 0;
    const TextureRegion* region = nullptr;
    AffineTransform transform;
    ColorTransform color;
    Renderer::Blend blend = Renderer::Blend::Normal;
    const TextureAtlasData* atlas = nullptr;
    const std::vector<Vec2>* positions = nullptr;
    const std::vector<Vec2>* texCoords = nullptr;
    const std::vector<std::uint16_t>* triangles = nullptr;

    bool isMesh() const { return positions != nullptr; }

    // Where it lies in the armature's space.
    Rect bounds() const {
        if (!isMesh()) {
            return transform.applyToRect({0, 0, region->width, region->height});
        }
        Rect r;
        bool first = true;
        for (Vec2 p : *positions) {
            Vec2 q = transform.apply(p);
            Rect point{q.x, q.y, 0, 0};
            r = first ? point : r.unionWith(point);
            first = false;
        }
        return r;
    }
};

}  // namespace nubo
