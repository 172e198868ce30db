/*
 * Writes one position per vertex to `out`, copying a plain mesh's vertices or blending a skinned
 * mesh's bind positions, with the deform added before the bones act.
 */
#include "engine/dragonbones/MeshSkinner.h"

namespace nubo {

void MeshSkinner::compute(const MeshData& mesh, std::span<const float> deform,
                          const std::vector<AffineTransform>& boneWorld, std::vector<Vec2>& out) {
    // A deform of any other size is ignored, which keeps the indexing below inside it.
    const bool deformed = deform.size() == mesh.deformSize();
    out.resize(mesh.vertexCount());
    if (!mesh.skinned()) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = mesh.vertices[i];
            if (deformed) {
                out[i].x += deform[2 * i];
                out[i].y += deform[2 * i + 1];
            }
        }
        return;
    }
    // Runs on across the vertices, as their weights lie back to back: with counts 2 and 1, the
    // second vertex reads weights[2] and deform[4] and deform[5].
    std::size_t entry = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        Vec2 sum{0, 0};
        for (std::uint16_t n = 0; n < mesh.weightCounts[i]; ++n, ++entry) {
            const SkinWeight& w = mesh.weights[entry];
            Vec2 bind = w.bind;
            if (deformed) {
                bind.x += deform[2 * entry];
                bind.y += deform[2 * entry + 1];
            }
            Vec2 p = boneWorld[w.bone].apply(bind);
            sum.x += p.x * w.weight;
            sum.y += p.y * w.weight;
        }
        out[i] = sum;
    }
}

}  // namespace nubo
