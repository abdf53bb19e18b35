#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Ref.h"
#include "platform/core/WorkTimer.h"
#include "platform/math/CameraView.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/QueryLog.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/StaticGeometry.h"
#include "platform/physics/TriggerTracker.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace kestrova {

namespace physics_detail {
struct QueryFilter;
}

class Collider;
class Engine;
class GameObject;
class RigidBody;
struct ColliderBody;

// The 3D physics world (Bullet): colliders, rigid bodies, trigger reports and queries.
// Add it once with engine.AddModule before any scene with colliders wakes; components find it
// with GetEngine().GetModule<PhysicsWorld>().
//
// Each physics step (Time::kFixedStep of game time, after every FixedUpdate):
//   1. colliders whose transform changed since Bullet last saw it are moved there;
//   2. Bullet integrates the bodies, and their placements go back to their transforms;
//   3. trigger pairs are found at the new places (broadphase pairs confirmed by an exact test),
//      swept for continuous colliders, compared with the previous step;
//   4. exits, then enters are delivered to the components of both objects.
// A collider switched off or hidden ends its pairs with exits delivered in the next step. A
// collider that is destroyed (component or object removed, scene unloaded) ends them at once,
// while it still exists: the sides that live on hear the exit during the removal, the removed
// side hears nothing, and pairs whose both sides go (a whole scene) report nothing.
// A pair is only considered when at least one side is a trigger and at least one side has
// moved at some time (a body, or a collider whose transform changed): two volumes placed by
// the scene that never move never report each other.
//
// Static level geometry (solid box and mesh colliders without a body, marked static or under a
// static root such as a NavMeshSource) is merged into one triangle mesh (StaticGeometry) at the
// start of the step after such a collider comes, goes, changes shape or moves; until then the
// changed collider answers queries on its own, so results never lag behind.
class PhysicsWorld final : public EngineModule {
public:
    // Length used for an unlimited ray, in units.
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    static constexpr float kMaxRayLength = 100000;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void PhysicsStep(float step) override;

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    // First hit along a ray within maxDistance, on layers in `mask`. `direction` need not be unit.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
                 uint32_t mask = LayerTable::kDefaultRaycastMask,
                 TriggerQuery triggers = TriggerQuery::kHit) const;
    // Every collider hit, nearest first, one entry per collider.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                       uint32_t mask = LayerTable::kDefaultRaycastMask,
                                       TriggerQuery triggers = TriggerQuery::kHit) const;
    // The ray from a screen pixel (bottom-left origin, y up) through the camera.
    bool Raycast(const CameraView& camera, Vec2 screenPoint, RaycastHit& hit, float maxDistance = kUnlimited,
                 uint32_t mask = LayerTable::kDefaultRaycastMask,
                 TriggerQuery triggers = TriggerQuery::kHit) const;
    // True when something lies on the segment from `from` to `to`; `hit` (optional) gets the first.
    bool Linecast(Vec3 from, Vec3 to, RaycastHit* hit = nullptr,
                  uint32_t mask = LayerTable::kDefaultRaycastMask,
                  TriggerQuery triggers = TriggerQuery::kHit) const;
    // Batched rays, answered in one call: out[i] (resized to the rays) is ray i's first hit as
    // Raycast(ray.origin, ray.direction, hit, ray.maxDistance, mask, triggers) gives it, with a
    // null collider where the ray hits nothing. The merged static geometry answers on Embree;
    // with RayScope::kAll, Bullet answers for every other collider up to that hit.
    void RaycastBatch(std::span<const BatchRay> rays, std::vector<RaycastHit>& out,
                      uint32_t mask = LayerTable::kDefaultRaycastMask,
                      TriggerQuery triggers = TriggerQuery::kHit, RayScope scope = RayScope::kAll) const;
    // The rays of a fan, first to last across it (replacing `out`'s contents).
    static void FanRays(const RayFan& fan, std::vector<BatchRay>& out);
    // RaycastBatch on a fan's rays.
    void RaycastFan(const RayFan& fan, std::vector<RaycastHit>& out,
                    uint32_t mask = LayerTable::kDefaultRaycastMask,
                    TriggerQuery triggers = TriggerQuery::kHit, RayScope scope = RayScope::kAll) const;

    // Every collider touching the sphere, in a stable order. A negative radius finds nothing.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t mask = ~uint32_t{0},
                                         TriggerQuery triggers = TriggerQuery::kHit) const;
    // As above into `out` (cleared first), so a caller can reuse its storage every frame.
    void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t mask = ~uint32_t{0},
                       TriggerQuery triggers = TriggerQuery::kHit,
                       OverlapScope scope = OverlapScope::kAll) const;

    // Registration, called by the components (OnEnable / OnDisable and value changes).
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // The collider is being destroyed (its OnDestroy): it leaves the world and the sides of its
    // trigger pairs that live on hear their exit at once.
    void Depart(Collider& collider);
    void Rebuild(Collider& collider);
    // The collider's object changed layer: queries filter by the new one at once.
    void SyncLayer(ColliderBody& entry);
    void AttachBody(RigidBody& body);
    void DetachBody(RigidBody& body);
    // Colliders under `root` (an object with a NavMeshSource) count as static level geometry
    // while it is registered.
    void AddStaticRoot(GameObject& root);
    void RemoveStaticRoot(GameObject& root);

    // For benchmarks: time spent in ray queries (single and batched), in overlaps and in physics
    // steps, gathered while a timer is switched on; every query written to `log` while one is set
    // (null stops); and batched rays answered one at a time by Bullet instead of on Embree, to
    // compare the two on the same scene.
    WorkTimer& RayTimer() const { return rayTimer_; }
    WorkTimer& OverlapTimer() const { return overlapTimer_; }
    WorkTimer& StepTimer() { return stepTimer_; }
    void SetQueryLog(QueryLog* log) { log_ = log; }
    void SetBatchesOnEmbree(bool on) { batchesOnEmbree_ = on; }

    // The Bullet world, for benchmarks and tools; do not add objects to it directly.
    btDiscreteDynamicsWorld& BulletWorld() const { return *world_; }
    size_t ColliderCount() const { return bodies_.size(); }
    // Triangles in the merged static geometry, and how often it was built.
    size_t StaticTriangleCount() const { return staticGeometry_.TriangleCount(); }
    size_t StaticGeometryBuilds() const { return staticBuilds_; }
    // A count that grows whenever what a query on `mask`'s layers can meet outside the merged
    // static geometry changes in Bullet: a collider on one of those layers comes, goes, moves,
    // changes shape or trigger-ness, or changes layer to or from one of them. While it stays
    // the same (and StaticGeometryBuilds too) every query on those layers answers as before.
    uint64_t LayerChanges(uint32_t mask) const;

private:
    void SyncMoved();
    bool SyncOne(ColliderBody& entry);
    static int LayerOf(const Collider& collider);
    void WriteBackBodies();
    void FindTriggerPairs();
    void SweepContinuous(std::vector<TriggerTracker::Pair>& pairs);
    void Insert(ColliderBody& entry);
    void Extract(ColliderBody& entry);
    void Promote(ColliderBody& entry);
    std::unique_ptr<ColliderBody> MakeEntry(Collider& collider);
    RigidBody* BodyFor(Collider& collider) const;
    bool Mergeable(const ColliderBody& entry) const;
    bool UnderStaticRoot(const Collider& collider) const;
    // Rebuilds the merged static geometry if a change asked for it, moving colliders between
    // the main and the static world as they join or leave it.
    void UpdateStaticGeometry();
    // Ends the collider's membership of the merged geometry at once (it moved or changed).
    void Unmerge(ColliderBody& entry);
    btCollisionWorld& WorldOf(const ColliderBody& entry) const;
    // Raycast's Bullet work, neither timed nor logged.
    bool ClosestHit(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t mask,
                    TriggerQuery triggers) const;
    // A batch asked as single Bullet rays (SetBatchesOnEmbree(false)).
    void AnswerOneByOne(std::span<const BatchRay> rays, std::vector<RaycastHit>& out, uint32_t mask,
                        TriggerQuery triggers) const;
    // One ray of RaycastBatch: on the Embree scene and/or on the objects gathered for the batch.
    bool BatchedRaycast(const BatchRay& ray, const physics_detail::QueryFilter& filter, bool onEmbree,
                        bool onBullet, RaycastHit& hit) const;
    void FindStaticTriggerPairs(std::vector<TriggerTracker::Pair>& pairs);
    // Something a query on `layer` can meet changed (see LayerChanges).
    void NoteChange(int layer);
    void CountStatic(const ColliderBody& entry, int change);
    // The objects of the main world that `filter` accepts, while there are few of them: a batch
    // then tests their bounds itself instead of walking the broadphase past the many that the
    // filter turns away (a cone's rays meet the few things on Default, not the crowd of
    // soldiers). Null when there are more.
    const std::vector<const btCollisionObject*>* FewCandidates(
        const physics_detail::QueryFilter& filter) const;

    Engine& engine_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    // The objects of merged static colliders (see StaticGeometry).
    std::unique_ptr<btBroadphaseInterface> staticBroadphase_;
    std::unique_ptr<btCollisionWorld> staticWorld_;
    // How many objects of each layer the static world holds: an overlap that sees none of them
    // skips its tree, which a crowd's near-sight scans would walk for nothing.
    std::array<int, LayerTable::kCount> staticLayerCounts_{};
    uint32_t staticLayers_ = 0;
    std::vector<std::unique_ptr<ColliderBody>> bodies_;
    std::vector<TriggerTracker::Pair> scratchPairs_;
    std::vector<std::pair<float, const btCollisionObject*>> sweepHits_;
    mutable std::vector<BatchRay> fanRays_;                         // scratch of RaycastFan
    mutable std::vector<const btCollisionObject*> batchObjects_;    // scratch of RaycastBatch
    mutable std::vector<const btCollisionObject*> overlapObjects_;  // scratch of OverlapSphere
    // One filter's accepted objects, listed when `memberships_` was `memberships`.
    struct CandidateList {
        uint32_t mask = 0;
        TriggerQuery triggers = TriggerQuery::kHit;
        bool merged = false;
        bool mergedOnly = false;
        uint64_t memberships = 0;
        bool few = false;
        std::vector<const btCollisionObject*> objects;
    };
    mutable std::vector<CandidateList> candidates_;
    // Grows when an object enters or leaves the main world or changes its filter group.
    uint64_t memberships_ = 1;
    std::array<uint64_t, LayerTable::kCount> layerChanges_{};
    uint64_t changes_ = 0;
    TriggerTracker triggers_;
    uint64_t nextSerial_ = 1;
    std::vector<Ref<GameObject>> staticRoots_;
    mutable WorkTimer rayTimer_;
    mutable WorkTimer overlapTimer_;
    WorkTimer stepTimer_;
    QueryLog* log_ = nullptr;
    bool batchesOnEmbree_ = true;
    StaticGeometry staticGeometry_;
    bool staticDirty_ = false;
    size_t staticBuilds_ = 0;
};

}  // namespace kestrova
