/*
 * Turns a mesh display's JSON into MeshData, checking list sizes and indices before they are used.
 * read() stores triangles and UVs for both kinds of mesh, then either flips a plain mesh's
 * vertices to y up or passes the untouched y-down vertices to readSkin. That method carries each
 * vertex through the slot pose and the inverse of each bone's pose to get its bind positions. On
 * failure `out` may be partly filled, so the returned bool decides whether it can be used.
 */
#include "engine/dragonbones/MeshDataReader.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/dragonbones/DragonBonesJson.h"
#include "engine/math/AffineTransform.h"

namespace nubo {

namespace {

using rapidjson::Value;

// Index lists are 16-bit, as the renderer takes them.
constexpr std::size_t kMaxVertices = std::numeric_limits<std::uint16_t>::max();

// A list of finite numbers; false when the member is missing or holds anything else.
bool numbers(const Value& json, const char* key, std::vector<float>& out) {
    const Value* list = DragonBonesJson::array(json, key);
    if (!list) {
        return false;
    }
    out.clear();
    out.reserve(list->Size());
    for (const Value& v : list->GetArray()) {
        if (!v.IsNumber() || !std::isfinite(v.GetDouble())) {
            return false;
        }
        out.push_back(static_cast<float>(v.GetDouble()));
    }
    return true;
}

// A whole number in 0..limit-1, or -1.
int indexIn(float value, std::size_t limit) {
    // Written as !(value >= 0) so that NaN fails too. With a limit of 4, 3 passes, while 4, -1 and
    // 2.5 give -1.
    if (!(value >= 0) || value >= static_cast<float>(limit) || value != std::floor(value)) {
        return -1;
    }
    return static_cast<int>(value);
}

// The file's matrices are y-down (a, b, c, d, tx, ty as x' = a x + c y + tx).
AffineTransform matrixAt(const std::vector<float>& list, std::size_t at) {
    return {list[at], list[at + 1], list[at + 2], list[at + 3], list[at + 4], list[at + 5]};
}

}  // namespace

bool MeshDataReader::read(const Value& json, const std::vector<int>& boneOfFileIndex, MeshData& out,
                          std::string& problem) {
    std::vector<float> vertices, uvs, triangles;
    if (!numbers(json, "vertices", vertices) || !numbers(json, "uvs", uvs) ||
        !numbers(json, "triangles", triangles)) {
        problem = "vertices, uvs or triangles missing or not numbers";
        return false;
    }
    // At most 65535 vertices pass, so the highest index is 65534 and the cast to 16 bits below
    // loses nothing. The UVs must match the vertices number for number because vertexCount() later
    // counts them.
    if (vertices.size() % 2 != 0 || uvs.size() != vertices.size() ||
        vertices.size() / 2 > kMaxVertices) {
        problem = "vertices and uvs do not pair up";
        return false;
    }
    const std::size_t vertexCount = vertices.size() / 2;
    if (triangles.empty() || triangles.size() % 3 != 0) {
        problem = "triangles are not index triples";
        return false;
    }
    out.triangles.reserve(triangles.size());
    for (float t : triangles) {
        int index = indexIn(t, vertexCount);
        if (index < 0) {
            problem = "a triangle points past the vertices";
            return false;
        }
        out.triangles.push_back(static_cast<std::uint16_t>(index));
    }
    out.uvs.reserve(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        out.uvs.push_back({uvs[2 * i], uvs[2 * i + 1]});
    }
    // The UVs are stored before this branch because a skinned mesh needs them too; it leaves
    // out.vertices empty.
    if (DragonBonesJson::array(json, "weights")) {
        return readSkin(json, vertices, boneOfFileIndex, out, problem);
    }
    out.vertices.reserve(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        out.vertices.push_back({vertices[2 * i], -vertices[2 * i + 1]});
    }
    return true;
}

bool MeshDataReader::readSkin(const Value& json, const std::vector<float>& vertices,
                              const std::vector<int>& boneOfFileIndex, MeshData& out,
                              std::string& problem) {
    std::vector<float> weights, bonePose, slotPose;
    if (!numbers(json, "weights", weights)) {
        problem = "weights are not numbers";
        return false;
    }
    // Without a slot pose the vertices are already where the bones' poses put them.
    AffineTransform slot;
    if (numbers(json, "slotPose", slotPose) && slotPose.size() == 6) {
        slot = matrixAt(slotPose, 0);
    }
    std::unordered_map<int, AffineTransform> boneInverse;
    // Each pose is seven numbers: the file's bone index, then the six of its matrix. An index out
    // of range is filed under -1, which the weight loop refuses.
    if (numbers(json, "bonePose", bonePose) && bonePose.size() % 7 == 0) {
        for (std::size_t at = 0; at < bonePose.size(); at += 7) {
            boneInverse[indexIn(bonePose[at], boneOfFileIndex.size())] =
                matrixAt(bonePose, at + 1).inverted();
        }
    }
    const std::size_t vertexCount = vertices.size() / 2;
    std::size_t at = 0;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        // Each vertex has a count followed by that many (file bone, weight) pairs: 2, 0, 0.7, 3,
        // 0.3 is a vertex on bones 0 and 3 and needs 1 + 2 * 2 = 5 numbers. A count of 0 is
        // refused as well.
        int count = at < weights.size() ? indexIn(weights[at], kMaxVertices) : -1;
        if (count <= 0 || at + 1 + 2 * static_cast<std::size_t>(count) > weights.size()) {
            problem = "weights end before the vertices";
            return false;
        }
        ++at;
        Vec2 inSlotPose = slot.apply({vertices[2 * v], vertices[2 * v + 1]});
        for (int w = 0; w < count; ++w, at += 2) {
            int fileBone = indexIn(weights[at], boneOfFileIndex.size());
            auto pose = boneInverse.find(fileBone);
            if (fileBone < 0 || boneOfFileIndex[fileBone] < 0 || pose == boneInverse.end()) {
                problem = "a weight names a bone without a pose";
                return false;
            }
            Vec2 bind = pose->second.apply(inSlotPose);
            // The poses are y-down matrices, so y is negated only after they have been applied.
            // The bone is stored by its armature index, since that is how the skinner looks it up.
            out.weights.push_back({boneOfFileIndex[fileBone], weights[at + 1], {bind.x, -bind.y}});
        }
        out.weightCounts.push_back(static_cast<std::uint16_t>(count));
    }
    return true;
}

}  // namespace nubo
