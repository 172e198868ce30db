#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"

namespace nubo {

// One bone's share of a skinned vertex: the vertex as that bone saw it in the setup pose (in
// the bone's own space, engine coordinates) and how much of the bone's motion it follows.
struct SkinWeight {
    int bone = 0;  // index into ArmatureData::bones
    float weight = 0;
    Vec2 bind;
};

// A mesh display: textured triangles over vertices. A plain mesh's vertices are in the display's
// space and move with the slot's bone; a skinned one has no vertices of its own, each vertex
// being the weighted sum of where its bones carry their bind positions.
struct MeshData {
    std::vector<Vec2> vertices;               // plain meshes, engine coordinates
    std::vector<Vec2> uvs;                    // 0..1 across the atlas entry, from its top-left
    std::vector<std::uint16_t> triangles;     // vertex index triples
    std::vector<std::uint16_t> weightCounts;  // skinned meshes: bones per vertex
    std::vector<SkinWeight> weights;          // skinned meshes: weightCounts[i] entries per vertex

    bool skinned() const { return !weightCounts.empty(); }
    std::size_t vertexCount() const { return uvs.size(); }
    // How many numbers a deform key may move: x and y of each vertex, or of each bone's bind
    // position of each vertex for a skinned mesh.
    std::size_t deformSize() const { return 2 * (skinned() ? weights.size() : vertices.size()); }
};

}  // namespace nubo
