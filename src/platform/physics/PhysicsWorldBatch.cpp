// PhysicsWorld's batched ray queries (the rest of the class is in PhysicsWorld.cpp).
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/math/Quat.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryCallbacks.h"

namespace kestrova {

using namespace physics_detail;

namespace {

struct TriangleQuery {
    const StaticGeometry* geometry;
    const QueryFilter* filter;
};

// Whether Bullet's broadphase offers the object to a ray (as btSingleRayCallback and btDbvt's
// ray walk decide it): a ray lying exactly in a face plane of its bounds is dropped, so a ray
// along the outer edge of the level never reaches the merged mesh. The batch asks the same.
bool BroadphaseOffers(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) {
        return false;
    }
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    btScalar lambdaMax = direction.dot(to - from);
    btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar tmin = 1;
    return btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax);
}

// A merged triangle counts when its collider is still merged and the query sees its layer.
bool AcceptTriangle(const void* user, unsigned triangle) {
    const auto& query = *static_cast<const TriangleQuery*>(user);
    Collider* owner = query.geometry->OwnerOf(static_cast<int>(triangle));
    return owner && query.filter->AcceptsCollider(*owner);
}

}  // namespace

void PhysicsWorld::RaycastBatch(std::span<const BatchRay> rays, std::vector<RaycastHit>& out, uint32_t mask,
                                TriggerQuery triggers, RayScope scope) const {
    out.resize(rays.size());
    for (size_t i = 0; i < rays.size(); ++i) {
        out[i] = RaycastHit{};
        BatchedRaycast(rays[i], mask, triggers, scope, out[i]);
    }
}

bool PhysicsWorld::BatchedRaycast(const BatchRay& ray, uint32_t mask, TriggerQuery triggers, RayScope scope,
                                  RaycastHit& hit) const {
    Vec3 unit = ray.direction.Normalized();
    float length = RayLength(ray.maxDistance);
    if (unit == Vec3::Zero() || !(length > 0)) {
        return false;
    }
    const EmbreeScene& embree = staticGeometry_.Rays();
    bool onEmbree = !embree.Empty() && staticGeometry_.Object();
    // The same end point as Raycast computes, so the fractions agree.
    Vec3 to = ray.origin + unit * length;
    btVector3 btFrom = bullet::ToBt(ray.origin);
    btVector3 btTo = bullet::ToBt(to);
    bool found = false;
    QueryFilter filter{mask, triggers};
    if (onEmbree) {
        EmbreeScene::Hit triangle;
        TriangleQuery query{&staticGeometry_, &filter};
        if (BroadphaseOffers(*staticGeometry_.Object(), btFrom, btTo) &&
            embree.Intersect(ray.origin, to, &AcceptTriangle, &query, triangle)) {
            Collider* owner = staticGeometry_.OwnerOf(static_cast<int>(triangle.triangle));
            btVector3 point;
            point.setInterpolate3(btFrom, btTo, triangle.fraction);
            hit.collider = owner;
            hit.object = &owner->Owner();
            hit.distance = triangle.fraction * length;
            hit.point = bullet::FromBt(point);
            hit.normal = triangle.normal;
            found = true;
        }
    } else {
        // No Embree scene (nothing merged, or Embree failed): Bullet walks the merged mesh too.
        filter.merged = &staticGeometry_;
    }
    if (scope == RayScope::kStaticGeometry) {
        if (onEmbree) {
            return found;
        }
        filter.mergedOnly = true;
    }
    // Everything else on the whole ray, as Raycast tests it (a shorter ray would round apart).
    ClosestRayCallback callback(btFrom, btTo, filter);
    world_->rayTest(btFrom, btTo, callback);
    if (!callback.hasHit() || (found && !(callback.m_closestHitFraction * length < hit.distance))) {
        return found;
    }
    hit.collider = callback.collider;
    hit.object = &callback.collider->Owner();
    hit.point = bullet::FromBt(callback.m_hitPointWorld);
    hit.normal = bullet::FromBt(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

void PhysicsWorld::FanRays(const RayFan& fan, std::vector<BatchRay>& out) {
    out.clear();
    if (fan.count <= 0) {
        return;
    }
    out.reserve(static_cast<size_t>(fan.count));
    float step = fan.count > 1 ? fan.angle / static_cast<float>(fan.count - 1) : 0;
    float first = fan.count > 1 ? -fan.angle / 2 : 0;
    for (int i = 0; i < fan.count; ++i) {
        Quat turn = Quat::AngleAxis(first + step * static_cast<float>(i), fan.up);
        out.push_back({fan.origin, turn * fan.forward, fan.length});
    }
}

void PhysicsWorld::RaycastFan(const RayFan& fan, std::vector<RaycastHit>& out, uint32_t mask,
                              TriggerQuery triggers, RayScope scope) const {
    FanRays(fan, fanRays_);
    RaycastBatch(fanRays_, out, mask, triggers, scope);
}

}  // namespace kestrova
