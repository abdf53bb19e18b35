#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/MeshData.h"

namespace kestrova {

// The built-in low-poly meshes, all centred on their object's origin:
//   "box"      1 x 1 x 1 cube, one flat normal per face
//   "sphere"   diameter 1
//   "capsule"  height 2 along y, radius 0.5 (like a standing figure's body)
//   "cylinder" height 2 along y, diameter 1, flat caps
//   "plane"    1 x 1 in x and z, facing up (+y)
//   "quad"     1 x 1 in x and y, facing back (-z), towards a camera that looks along +z
// Every mesh has normals and uvs (0..1 across each face or around the body).
class MeshLibrary {
public:
    // A built-in mesh, or null when `name` is none of the above.
    static std::unique_ptr<MeshData> Build(std::string_view name);
    static bool IsBuiltIn(std::string_view name);

    // A mesh from data: {"positions": [[x, y, z], ...], "indices": [...], optional "normals" (one
    // per position) and "uvs" ([u, v] per position)}. Missing normals are computed.
    static std::unique_ptr<MeshData> FromJson(std::string name, const Json& doc, std::string& error);

    // Whether a mesh can be drawn or used as geometry: whole triangles, indices in range, normals
    // and uvs either absent or one per position.
    static bool Validate(const MeshData& mesh, std::string& error);
};

}  // namespace kestrova
