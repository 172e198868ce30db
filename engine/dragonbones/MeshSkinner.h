#pragma once

#include <span>
#include <vector>

#include "engine/dragonbones/MeshData.h"
#include "engine/math/AffineTransform.h"

namespace nubo {

// Where a mesh's vertices are in the current pose. A plain mesh's vertices stay in the display's
// space, moved by the deform numbers; a skinned mesh's are computed in armature space, each the
// weighted sum of where its bones carry their (deformed) bind positions.
class MeshSkinner {
public:
    // `deform` is empty or holds mesh.deformSize() numbers.
    static void compute(const MeshData& mesh, std::span<const float> deform,
                        const std::vector<AffineTransform>& boneWorld, std::vector<Vec2>& out);
};

}  // namespace nubo
