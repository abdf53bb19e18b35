// PhysicsWorld's batched ray queries (the rest of the class is in PhysicsWorld.cpp).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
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

// A ray's segment, with what Bullet's broadphase derives from it for its bounds test.
struct Segment {
    btVector3 from;
    btVector3 to;
    btVector3 inverse;
    unsigned signs[3];
    btScalar lambdaMax;

    Segment(const btVector3& f, const btVector3& t) : from(f), to(t) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            signs[i] = inverse[i] < btScalar(0);
        }
        lambdaMax = direction.dot(to - from);
    }
};

// Whether Bullet's broadphase offers the object to the ray (as btSingleRayCallback and the
// dbvt's ray walk decide it, on the object's leaf volume): a ray lying exactly in a face plane
// of those bounds is dropped, so a ray along the outer edge of the level never reaches the
// merged mesh. The batch asks the same, so it answers the same.
bool BroadphaseOffers(const btCollisionObject& object, const Segment& ray) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) {
        return false;
    }
    btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar entry = 1;
    return btRayAabb2(ray.from, ray.inverse, ray.signs, bounds, entry, 0, ray.lambdaMax);
}

// A merged triangle counts when its collider is still merged and the query sees its layer.
bool AcceptTriangle(const void* user, unsigned triangle) {
    const auto& query = *static_cast<const TriangleQuery*>(user);
    Collider* owner = query.geometry->OwnerOf(static_cast<int>(triangle));
    return owner && query.filter->AcceptsCollider(*owner);
}

// More than this and the broadphase's tree beats a list.
constexpr size_t kFewCandidates = 64;
constexpr size_t kFilterKinds = 16;

// Whether the broadphase's bounds test would offer the object to a box query (the object's leaf
// volume against the box, as btDbvt::collideTV tests it).
bool LeafMeets(const btCollisionObject& object, const btVector3& low, const btVector3& high) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    return proxy && proxy->leaf && Intersect(proxy->leaf->volume, btDbvtVolume::FromMM(low, high));
}

}  // namespace

const std::vector<const btCollisionObject*>* PhysicsWorld::FewCandidates(const QueryFilter& filter) const {
    bool merged = filter.merged != nullptr;
    auto same = [&](const CandidateList& list) {
        return list.mask == filter.mask && list.triggers == filter.triggers && list.merged == merged &&
               list.mergedOnly == filter.mergedOnly;
    };
    auto it = std::find_if(candidates_.begin(), candidates_.end(), same);
    if (it == candidates_.end()) {
        // The game asks with a handful of filters; a tool asking with ever new ones starts over.
        if (candidates_.size() >= kFilterKinds) {
            candidates_.clear();
        }
        it = candidates_.insert(candidates_.end(),
                                {filter.mask, filter.triggers, merged, filter.mergedOnly, 0, false, {}});
    }
    CandidateList& list = *it;
    if (list.memberships != memberships_) {
        list.memberships = memberships_;
        list.objects.clear();
        list.few = true;
        const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
        for (int i = 0; i < objects.size() && list.few; ++i) {
            const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
            if (proxy && filter.Accepts(proxy)) {
                list.objects.push_back(objects[i]);
                list.few = list.objects.size() <= kFewCandidates;
            }
        }
    }
    return list.few ? &list.objects : nullptr;
}

void PhysicsWorld::RaycastBatch(std::span<const BatchRay> rays, std::vector<RaycastHit>& out, uint32_t mask,
                                TriggerQuery triggers, RayScope scope) const {
    WorkTimer::Scope timing(rayTimer_);
    if (log_) {
        log_->AddBatch(rays, mask, triggers, scope);
    }
    out.assign(rays.size(), RaycastHit{});
    if (!batchesOnEmbree_ && scope == RayScope::kAll) {
        AnswerOneByOne(rays, out, mask, triggers);
        return;
    }
    bool onEmbree = !staticGeometry_.Rays().Empty() && staticGeometry_.Object();
    QueryFilter filter{mask, triggers};
    if (!onEmbree) {
        // No Embree scene (nothing merged, or Embree failed): Bullet walks the merged mesh too.
        filter.merged = &staticGeometry_;
        filter.mergedOnly = scope == RayScope::kStaticGeometry;
    }
    bool onBullet = !onEmbree || scope == RayScope::kAll;
    batchObjects_.clear();
    if (onBullet) {
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 high = -low;
        for (const BatchRay& ray : rays) {
            Vec3 unit = ray.direction.Normalized();
            Vec3 to = ray.origin + unit * RayLength(ray.maxDistance);
            low.setMin(bullet::ToBt(ray.origin));
            low.setMin(bullet::ToBt(to));
            high.setMax(bullet::ToBt(ray.origin));
            high.setMax(bullet::ToBt(to));
        }
        if (const auto* few = FewCandidates(filter)) {
            for (const btCollisionObject* object : *few) {
                if (LeafMeets(*object, low, high)) {
                    batchObjects_.push_back(object);
                }
            }
        } else if (!rays.empty()) {
            ObjectGather gather(filter, batchObjects_);
            broadphase_->aabbTest(low, high, gather);
        }
    }
    for (size_t i = 0; i < rays.size(); ++i) {
        BatchedRaycast(rays[i], filter, onEmbree, onBullet, out[i]);
    }
}

void PhysicsWorld::AnswerOneByOne(std::span<const BatchRay> rays, std::vector<RaycastHit>& out, uint32_t mask,
                                  TriggerQuery triggers) const {
    for (size_t i = 0; i < rays.size(); ++i) {
        if (!ClosestHit(rays[i].origin, rays[i].direction, out[i], rays[i].maxDistance, mask, triggers)) {
            out[i] = RaycastHit{};
        }
    }
}

bool PhysicsWorld::BatchedRaycast(const BatchRay& ray, const QueryFilter& filter, bool onEmbree,
                                  bool onBullet, RaycastHit& hit) const {
    Vec3 unit = ray.direction.Normalized();
    float length = RayLength(ray.maxDistance);
    if (unit == Vec3::Zero() || !(length > 0)) {
        return false;
    }
    // The same end point as Raycast computes, so the fractions agree.
    Vec3 to = ray.origin + unit * length;
    Segment segment(bullet::ToBt(ray.origin), bullet::ToBt(to));
    bool found = false;
    if (onEmbree) {
        EmbreeScene::Hit triangle;
        TriangleQuery query{&staticGeometry_, &filter};
        if (BroadphaseOffers(*staticGeometry_.Object(), segment) &&
            staticGeometry_.Rays().Intersect(ray.origin, to, &AcceptTriangle, &query, triangle)) {
            Collider* owner = staticGeometry_.OwnerOf(static_cast<int>(triangle.triangle));
            btVector3 point;
            point.setInterpolate3(segment.from, segment.to, triangle.fraction);
            hit.collider = owner;
            hit.object = &owner->Owner();
            hit.distance = triangle.fraction * length;
            hit.point = bullet::FromBt(point);
            hit.normal = triangle.normal;
            found = true;
        }
    }
    if (!onBullet || batchObjects_.empty()) {
        return found;
    }
    // Everything else on the whole ray, each object tested as Bullet's ray walk tests it (a
    // shorter ray would round apart).
    ClosestRayCallback callback(segment.from, segment.to, filter);
    btTransform fromPlacement(btQuaternion::getIdentity(), segment.from);
    btTransform toPlacement(btQuaternion::getIdentity(), segment.to);
    for (const btCollisionObject* object : batchObjects_) {
        if (callback.m_closestHitFraction == btScalar(0)) {
            break;
        }
        if (BroadphaseOffers(*object, segment)) {
            btCollisionWorld::rayTestSingle(
                fromPlacement, toPlacement, const_cast<btCollisionObject*>(object),
                object->getCollisionShape(), object->getWorldTransform(), callback);
        }
    }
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
