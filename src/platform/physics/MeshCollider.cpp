/*
 * Turns a mesh asset into triangles for physics in two forms: a Bullet shape in local space that
 * is scaled afterwards, and world-space triangles appended to a caller's lists. MakeShape copies
 * the triangles and notes the asset's version, and ShapeIsStale compares that note with the asset
 * to tell when the copy is out of date. A missing mesh is an error in MakeShape but adds nothing
 * in AppendTriangles.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/physics/BulletMath.h"

namespace kestrova {

namespace {

// A BVH mesh shape that owns the triangles it points into.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
};

// The store is the first base so that the triangles exist before Bullet's constructor builds its
// BVH from them, and are freed after the shape that points into them is gone.
class OwningMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

bool ValidTriangle(const MeshData& mesh, size_t first) {
    size_t count = mesh.positions.size();
    return mesh.indices[first] < count && mesh.indices[first + 1] < count && mesh.indices[first + 2] < count;
}

}  // namespace

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("mesh", mesh_);
}

void MeshCollider::SetMesh(MeshData* mesh) {
    mesh_ = mesh;
    RebuildShape();
}

bool MeshCollider::ShapeIsStale() const {
    const MeshData* mesh = mesh_.Get();
    return mesh && mesh->version != builtVersion_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vec3 scale, std::string& error) const {
    const MeshData* mesh = mesh_.Get();
    if (!mesh) {
        error = "mesh is not set";
        return nullptr;
    }
    builtVersion_ = mesh->version;
    auto triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        if (!ValidTriangle(*mesh, i)) {
            error = "mesh \"" + mesh->Name() + "\" has an index past its positions";
            return nullptr;
        }
        triangles->addTriangle(bullet::ToBt(mesh->positions[mesh->indices[i]]),
                               bullet::ToBt(mesh->positions[mesh->indices[i + 1]]),
                               bullet::ToBt(mesh->positions[mesh->indices[i + 2]]));
    }
    if (triangles->getNumTriangles() == 0) {
        error = "mesh \"" + mesh->Name() + "\" has no triangles";
        return nullptr;
    }
    auto shape = std::make_unique<OwningMeshShape>(std::move(triangles));
    // Only the size of the scale is used: (-2, 1, 1) gives the same shape as (2, 1, 1).
    shape->setLocalScaling(btVector3(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)));
    return shape;
}

void MeshCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const MeshData* mesh = mesh_.Get();
    if (!mesh) {
        return;
    }
    const Transform& t = GetTransform();
    // Mesh indices count from this mesh's own first vertex, so they are shifted by what the list
    // already holds: after 8 vertices, index 2 becomes 10. Unused positions are appended too,
    // which keeps the shift the same for the whole mesh.
    int base = static_cast<int>(vertices.size());
    for (Vec3 p : mesh->positions) {
        vertices.push_back(t.TransformPoint(Center() + p));
    }
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        // A triangle with a bad index is left out here, while MakeShape rejects the whole mesh for
        // it.
        if (ValidTriangle(*mesh, i)) {
            for (size_t k = 0; k < 3; ++k) {
                indices.push_back(base + static_cast<int>(mesh->indices[i + k]));
            }
        }
    }
}

void MeshCollider::LocalBounds(Vec3& min, Vec3& max) const {
    min = max = Center();
    if (const MeshData* mesh = mesh_.Get()) {
        for (Vec3 p : mesh->positions) {
            min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
            max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
        }
    }
}

}  // namespace kestrova
