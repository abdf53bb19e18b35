/*
 * Merges colliders into one static Bullet mesh and an Embree scene built from the same vertex and
 * index lists. The position of a triangle in those lists is its identity throughout: owners_ is
 * filled in the same order, so OwnerOf can turn a hit's triangle index into a collider. Build
 * starts with Clear, and Clear needs the world that holds the object.
 */
#include "platform/physics/StaticGeometry.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBody.h"

namespace kestrova {

StaticGeometry::StaticGeometry() = default;

StaticGeometry::~StaticGeometry() = default;

void StaticGeometry::Build(const std::vector<Collider*>& colliders, btCollisionWorld& world,
                           std::string& error) {
    Clear(world);
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    for (Collider* collider : colliders) {
        size_t first = indices.size() / 3;
        collider->AppendTriangles(vertices, indices);
        // One owner entry per triangle just appended: with 4 triangles before and 16 after, this
        // collider is added 12 times.
        owners_.insert(owners_.end(), indices.size() / 3 - first, collider);
    }
    if (owners_.empty()) {
        return;
    }
    triangles_ = std::make_unique<btTriangleMesh>(true, false);
    triangles_->preallocateVertices(static_cast<int>(vertices.size()));
    triangles_->preallocateIndices(static_cast<int>(indices.size()));
    for (Vec3 v : vertices) {
        // Duplicates are kept on purpose: merging equal vertices would shift their numbers and
        // break the indices used below.
        triangles_->findOrAddVertex(bullet::ToBt(v), false);
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        triangles_->addTriangleIndices(indices[i], indices[i + 1], indices[i + 2]);
    }
    shape_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object_->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(object_.get(), kStaticSolid | kMergedMesh, kMovingSolid);
    rays_.Build(vertices, indices, error);
}

void StaticGeometry::Clear(btCollisionWorld& world) {
    if (object_) {
        // The world and the Bullet objects hold raw pointers, so the object leaves the world
        // first, then object, shape and mesh go, users before what they use.
        world.removeCollisionObject(object_.get());
    }
    object_.reset();
    shape_.reset();
    triangles_.reset();
    owners_.clear();
    rays_.Clear();
}

void StaticGeometry::Forget(const Collider& collider) {
    // Entries are nulled, not erased, since erasing would shift the owners of later triangles.
    std::replace(owners_.begin(), owners_.end(), const_cast<Collider*>(&collider),
                 static_cast<Collider*>(nullptr));
}

Collider* StaticGeometry::OwnerOf(int triangle) const {
    if (triangle < 0 || static_cast<size_t>(triangle) >= owners_.size()) {
        return nullptr;
    }
    return owners_[static_cast<size_t>(triangle)];
}

}  // namespace kestrova
