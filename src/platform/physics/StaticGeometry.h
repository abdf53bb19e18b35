#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/EmbreeScene.h"

class btBvhTriangleMeshShape;
class btCollisionObject;
class btCollisionWorld;
class btTriangleMesh;

namespace kestrova {

class Collider;

// The level's static solid colliders merged into one triangle mesh, for ray queries: one BVH
// walk instead of an exact test per box the ray's bounds touch. Each triangle remembers the
// collider it came from, so a hit still names that collider and its object. In the main world
// the mesh stands for the merged colliders toward rays and moving solid bodies; their own
// objects live on in a world of their own for overlaps, trigger contacts and sweeps, which a
// box answers exactly and faster than a large mesh does. The same triangles also go into an
// Embree scene (built and rebuilt with the mesh) for batched ray queries.
class StaticGeometry {
public:
    StaticGeometry();
    ~StaticGeometry();
    StaticGeometry(const StaticGeometry&) = delete;
    StaticGeometry& operator=(const StaticGeometry&) = delete;

    // Replaces the mesh in `world` with the world-space triangles of `colliders` (no mesh when
    // they have none). The colliders must stay alive until the next Build or Clear. `error` is
    // set when the Embree scene could not be built (batched queries then use the mesh).
    void Build(const std::vector<Collider*>& colliders, btCollisionWorld& world, std::string& error);
    void Clear(btCollisionWorld& world);
    // The collider leaves before the next Build: its triangles stop naming it (rays pass them).
    void Forget(const Collider& collider);

    // The merged object, or null while there is no mesh.
    const btCollisionObject* Object() const { return object_.get(); }
    // The collider a triangle of the mesh came from; null for an index out of range.
    Collider* OwnerOf(int triangle) const;
    size_t TriangleCount() const { return owners_.size(); }
    // The triangles in Embree, indexed as OwnerOf; empty while there is no mesh.
    const EmbreeScene& Rays() const { return rays_; }

private:
    std::unique_ptr<btTriangleMesh> triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    std::vector<Collider*> owners_;  // by triangle index
    EmbreeScene rays_;
};

}  // namespace kestrova
