#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// Triangle geometry shared by drawing, mesh colliders and navigation-mesh building. Meshes change
// at run time (view cones): whoever changes one bumps `version` so caches know to rebuild.
class MeshData final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Mesh";

    explicit MeshData(std::string name) : Asset(std::move(name)) {}

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty, or one per position
    std::vector<Vec2> uvs;      // empty, or one per position
    // Three per triangle, clockwise seen from outside in our left-handed space, so the outward
    // normal is Cross(b - a, c - a).
    std::vector<uint32_t> indices;
    uint64_t version = 1;

    size_t TriangleCount() const { return indices.size() / 3; }
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        indices.clear();
        ++version;
    }
    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
};

}  // namespace kestrova
