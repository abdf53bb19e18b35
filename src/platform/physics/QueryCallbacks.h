/*
 * Decides which colliders a query sees and gathers what Bullet reports for it. The filter works at
 * two points: on a broadphase proxy, from its group bits alone, before an object is tested, and on
 * a ray result, where a merged triangle is traced back to the collider it came from. The ray
 * callbacks steer Bullet through the fraction they return: a lower one cuts the ray short, an
 * unchanged one keeps everything behind in play. Results stay in a callback, so each ray needs a
 * fresh one.
 */
#pragma once

// Bullet query callbacks shared by PhysicsWorld's sources; not part of the engine's interface.

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/LayerTable.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/StaticGeometry.h"

namespace kestrova::physics_detail {

// Which colliders a query sees: by their object's layer and by trigger-ness. A ray query passes
// the merged static geometry: it then tests that mesh, triangle by triangle, in place of the
// objects of the colliders merged into it.
struct QueryFilter {
    // One bit per layer: 0b101 sees layers 0 and 2.
    uint32_t mask;
    TriggerQuery triggers;
    // While null, Accepts turns the merged mesh away. RaycastBatch leaves it null when Embree
    // answers for that mesh, so Bullet does not test it again.
    const StaticGeometry* merged = nullptr;
    // Only the merged geometry (with `merged` set), for queries of the level's static shape.
    bool mergedOnly = false;

    bool AcceptsCollider(const Collider& collider) const {
        if (triggers == TriggerQuery::kIgnore && collider.IsTrigger()) {
            return false;
        }
        // The range check must come before the shift, which is undefined for a negative or too
        // large count.
        int layer = collider.Owner().Layer();
        return layer >= 0 && layer < LayerTable::kCount && (mask & (uint32_t{1} << layer)) != 0;
    }
    bool Accepts(const btBroadphaseProxy* proxy) const {
        int group = proxy->m_collisionFilterGroup;
        // One mesh can hold triangles of colliders on different layers, so the mask cannot be
        // judged here; ColliderOf does that per triangle.
        if (group & kMergedMesh) {
            return merged != nullptr;
        }
        if (mergedOnly) {
            return false;
        }
        if (triggers == TriggerQuery::kIgnore && (group & (kStaticTrigger | kMovingTrigger))) {
            return false;
        }
        // The layer is stored in the group from bit kLayerShift up; the AND drops higher bits and
        // keeps the shift in range. For layer 3 this tests mask & 8.
        return (mask & (uint32_t{1} << ((group >> kLayerShift) & (LayerTable::kCount - 1)))) != 0;
    }
    // The collider a ray result belongs to; null for a merged triangle of a collider the query
    // does not see.
    Collider* ColliderOf(const btCollisionWorld::LocalRayResult& result) const {
        if (merged && result.m_collisionObject == merged->Object()) {
            Collider* owner =
                result.m_localShapeInfo ? merged->OwnerOf(result.m_localShapeInfo->m_triangleIndex) : nullptr;
            return owner && AcceptsCollider(*owner) ? owner : nullptr;
        }
        // Accepts has already passed this object through needsCollision, so its collider needs no
        // second check.
        return static_cast<Collider*>(result.m_collisionObject->getUserPointer());
    }
};

struct ClosestRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;

    ClosestRayCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* owner = filter.ColliderOf(result);
        if (!owner) {
            // The ray keeps its length, so an unseen triangle does not hide what lies behind it.
            return m_closestHitFraction;
        }
        // Bullet reports only hits nearer than the current closest fraction, which the base call
        // lowers, so the last collider stored is the nearest.
        collider = owner;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Nearest hit per collider (a mesh reports one per triangle crossed).
struct AllRayCallback final : btCollisionWorld::RayResultCallback {
    // m_closestHitFraction is never lowered here, so colliders behind the first hit are still
    // reported. Entries stand in the order Bullet reports them, not by distance.
    QueryFilter filter;
    btVector3 from;
    btVector3 to;
    std::vector<std::pair<btScalar, RaycastHit>> hits;

    AllRayCallback(const btVector3& f, const btVector3& t, QueryFilter q) : filter(q), from(f), to(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = filter.ColliderOf(result);
        if (!collider) {
            return m_closestHitFraction;
        }
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        // Fractions 0.6, 0.4 and 0.8 on one collider leave a single entry at 0.4, with that
        // triangle's normal.
        for (auto& [fraction, hit] : hits) {
            if (hit.collider == collider) {
                if (result.m_hitFraction < fraction) {
                    fraction = result.m_hitFraction;
                    hit.normal = bullet::FromBt(normal.normalized());
                }
                return m_closestHitFraction;
            }
        }
        // Point and distance are not filled in; the fraction stored beside the hit is what they
        // can be derived from.
        RaycastHit hit;
        hit.collider = collider;
        hit.object = &collider->Owner();
        hit.normal = bullet::FromBt(normal.normalized());
        hits.emplace_back(result.m_hitFraction, hit);
        return m_closestHitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>* out;

    OverlapCallback(QueryFilter f, const btCollisionObject* p, std::vector<Collider*>& o)
        : filter(f), probe(p), out(&o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points of shapes that are close but still apart; a positive
        // distance means no touch.
        if (cp.getDistance() > 0) {
            return 0;
        }
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        auto* collider = static_cast<Collider*>(other->getUserPointer());
        // A pair can yield several contact points, and the collider is listed once.
        if (std::find(out->begin(), out->end(), collider) == out->end()) {
            out->push_back(collider);
        }
        return 0;
    }
};

// The objects whose bounds a broadphase test meets, among those the filter accepts.
struct ObjectGather final : btBroadphaseAabbCallback {
    // Held by pointer, unlike in the other callbacks, so the filter must outlive the gather.
    // Results are appended; clearing the list is up to the caller.
    const QueryFilter* filter;
    std::vector<const btCollisionObject*>* out;

    ObjectGather(const QueryFilter& f, std::vector<const btCollisionObject*>& o) : filter(&f), out(&o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter->Accepts(proxy)) {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        return true;
    }
};

// Infinity becomes kMaxRayLength, and so does NaN, since its comparison is false. Zero and
// negative lengths pass through, and BatchedRaycast rejects them.
inline float RayLength(float maxDistance) {
    return maxDistance < PhysicsWorld::kMaxRayLength ? maxDistance : PhysicsWorld::kMaxRayLength;
}

}  // namespace kestrova::physics_detail
