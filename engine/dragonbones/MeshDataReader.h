#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/dragonbones/MeshData.h"

namespace nubo {

// Reads a mesh display's vertices, UVs, triangles and, for a skinned mesh, its weights with the
// bone and slot poses they were bound in. Everything is checked against everything else: a mesh
// whose triangles point past its vertices, or whose weights name bones the armature lacks, is
// refused with the reason rather than drawn wrongly.
class MeshDataReader {
public:
    // `boneOfFileIndex` maps the file's bone positions, which weights and poses use, to the
    // armature's bone indices (-1 for a bone that was not read). False with `problem` set when
    // the mesh cannot be drawn.
    static bool read(const rapidjson::Value& json, const std::vector<int>& boneOfFileIndex,
                     MeshData& out, std::string& problem);

private:
    static bool readSkin(const rapidjson::Value& json, const std::vector<float>& vertices,
                         const std::vector<int>& boneOfFileIndex, MeshData& out,
                         std::string& problem);
};

}  // namespace nubo
