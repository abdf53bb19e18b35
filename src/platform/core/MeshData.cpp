/*
 * Rebuilds vertex normals by summing face normals at shared corners, then scaling each sum to unit
 * length.
 */
#include "platform/core/MeshData.h"

namespace kestrova {

void MeshData::RecalculateNormals() {
    normals.assign(positions.size(), Vec3::Zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            continue;
        }
        // Left unnormalized: its length is twice the triangle's area, so larger faces weigh more.
        Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        n = n.Normalized();
    }
    ++version;
}

}  // namespace kestrova
