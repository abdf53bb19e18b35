/*
 * Keeps a Bullet copy of the game's registered colliders, steps it, writes dynamic bodies back to
 * their transforms, finds trigger pairs and answers ray and sphere queries. MakeEntry builds a
 * collider's shape and record, Insert makes its Bullet object and Extract destroys it, so a change
 * of shape, body or world runs Extract, then Insert, on a record that keeps its identity.
 * Mergeable static colliders have their own objects in a second, static world, while
 * StaticGeometry puts their triangles in the main one. Changes to that set only raise
 * staticDirty_; the next step rebuilds it, after syncing moved transforms and before simulating.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPath.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/QueryCallbacks.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereOverlap.h"

namespace kestrova {

using namespace physics_detail;

namespace {

// Trigger pairs get no contact manifolds from the dispatcher: they are confirmed after the step
// with an exact test at the bodies' new places instead.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // One side without contact response is enough to skip the pair. It stays in the broadphase's
    // pair cache, where FindTriggerPairs reads it after the step.
    if (!a->hasContactResponse() || !b->hasContactResponse()) {
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Scale goes into the offset only, since the shape was already built at that scale. With centre
// (0,1,0), scale (1,2,1), no rotation and position (5,0,0), Bullet's origin is (5,2,0);
// WriteBackBodies takes the same offset off again.
btTransform ColliderPlacement(const Collider& collider, Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 offset = rotation * Vec3::Scale(collider.Center(), scale);
    return btTransform(bullet::ToBt(rotation), bullet::ToBt(position + offset));
}

struct TouchCallback final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are close but still apart, with a positive distance;
        // those do not count as touching.
        if (cp.getDistance() <= 0) {
            touching = true;
        }
        return 0;
    }
};

bool Touching(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b) {
    // Two spheres (a burst of BBs meets itself by the hundred): the test Bullet's sphere-sphere
    // algorithm makes, without building an algorithm and a manifold for it.
    const btCollisionShape* sa = a->getCollisionShape();
    const btCollisionShape* sb = b->getCollisionShape();
    if (sa->getShapeType() == SPHERE_SHAPE_PROXYTYPE && sb->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        btVector3 diff = a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
        btScalar radii = static_cast<const btSphereShape*>(sa)->getRadius() +
                         static_cast<const btSphereShape*>(sb)->getRadius();
        // Surfaces that just meet count, as in TouchCallback: radii 0.5 and 0.5 with centres 1
        // apart give 0, which is touching.
        return diff.length() - radii <= 0;
    }
    TouchCallback callback;
    world.contactPairTest(a, b, callback);
    return callback.touching;
}

// The user index of the Bullet object of a continuous collider.
constexpr int kContinuousObject = 1;

// Collects every thing a swept volume meets that a trigger would report, with the fraction of
// the way it got. Other continuous colliders are left out: this sweep would test only the place
// the other one reached, which says nothing of where the two met (their meeting is found where
// both are after the step), and a burst of BBs would otherwise test each other by the hundred.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const ColliderBody* self;
    std::vector<std::pair<float, const btCollisionObject*>>* hits;

    SweepCallback(const ColliderBody& entry, std::vector<std::pair<float, const btCollisionObject*>>& out)
        : self(&entry), hits(&out) {
        // The sweep filters as the collider's own broadphase proxy does, so it meets the same
        // kinds of thing.
        m_collisionFilterGroup = entry.Group();
        m_collisionFilterMask = entry.Mask();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self->object.get() || !btCollisionWorld::ConvexResultCallback::needsCollision(proxy)) {
            return false;
        }
        // Two solids make no trigger pair, so a solid sweep looks for triggers only, while a
        // trigger's sweep takes both.
        if (!self->IsTrigger() && other->hasContactResponse()) {
            return false;
        }
        return other->getUserIndex() != kContinuousObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        hits->emplace_back(result.m_hitFraction, result.m_hitCollisionObject);
        // The closest fraction is handed back unchanged, so it stays at its starting value of 1
        // and the sweep goes on to report everything along the way instead of stopping at the
        // nearest.
        return m_closestHitFraction;
    }
};

// The radius of the largest ball about the shape's centre that the shape holds; 0 where we do
// not know it.
btScalar InnerRadius(const btCollisionShape& shape) {
    // A result of 0 is the cautious answer: SweepContinuous then never skips the sweep because of
    // the radius.
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE:
            return static_cast<const btCapsuleShape&>(shape).getRadius();
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // The thinnest half extent bounds the ball: half extents 0.5, 0.2 and 1 give 0.2.
            return half[half.minAxis()];
        }
        default:
            return 0;
    }
}

}  // namespace

// The two worlds keep plain pointers to the configuration, dispatcher, broadphases and solver, so
// those must be made before them and outlive them. Both worlds share the one dispatcher.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      staticBroadphase_(std::make_unique<btDbvtBroadphase>()),
      staticWorld_(std::make_unique<btCollisionWorld>(dispatcher_.get(), staticBroadphase_.get(),
                                                      configuration_.get())) {
    dispatcher_->setNearCallback(&NearCallback);
    world_->setGravity(bullet::ToBt(gravity_));
    // Static objects never change their bounds unless we move them (and then we update them).
    world_->setForceUpdateAllAabbs(false);
}

// The colliders and rigid bodies outlive this world, so their pointers back into it are cleared.
// The merged geometry goes first, while the world that holds it still exists.
PhysicsWorld::~PhysicsWorld() {
    staticGeometry_.Clear(*world_);
    for (auto& entry : bodies_) {
        Extract(*entry);
        entry->collider->world_ = nullptr;
        entry->collider->body_ = nullptr;
        if (entry->body) {
            entry->body->attached_ = nullptr;
            entry->body->world_ = nullptr;
        }
    }
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(bullet::ToBt(gravity));
    // Bullet's setGravity writes the new vector into active bodies itself, so Apply must come
    // after it, as it comes after addRigidBody in Insert.
    for (auto& entry : bodies_) {
        if (entry->body) {
            entry->body->Apply();
        }
    }
}

// The order matters. The first sync can turn a merged collider into a moving one and so mark the
// static geometry dirty, which is why the geometry is brought up to date after it and before
// Bullet steps. Trigger pairs need the final placements of the step, and delivery comes last, when
// no loop over bodies_ is running.
void PhysicsWorld::PhysicsStep(float step) {
    WorkTimer::Scope timing(stepTimer_);
    SyncMoved();
    UpdateStaticGeometry();
    // With no substeps allowed Bullet makes a single step of exactly this length, without saving
    // up time or interpolating between steps.
    world_->stepSimulation(step, 0);
    WriteBackBodies();
    // Colliders that ride on a body (children, second colliders) follow it now, not a step late.
    SyncMoved();
    FindTriggerPairs();
    triggers_.Deliver();
}

void PhysicsWorld::SyncMoved() {
    // SyncOne may rebuild an entry but never adds or removes one.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        SyncOne(*bodies_[i]);
    }
}

// Brings one Bullet object in line with its transform and tells whether anything changed. A move
// only shifts the object, but scale is built into the shape, so a new scale, like a stale shape,
// needs a rebuild, which reads the whole placement afresh.
bool PhysicsWorld::SyncOne(ColliderBody& entry) {
    const Transform& t = entry.collider->GetTransform();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    Vec3 scale = t.LossyScale();
    if (!(scale == entry.scale) || entry.collider->ShapeIsStale()) {
        Rebuild(*entry.collider);
        return true;
    }
    if (position == entry.position && rotation == entry.rotation) {
        return false;
    }
    NoteChange(entry.layer);
    entry.position = position;
    entry.rotation = rotation;
    // The new position and rotation are stored before this because Promote's Insert places the
    // fresh object from them. Promote also replaces entry.object and brings a merged collider into
    // the main world, so the lines below must use the object it leaves behind.
    if (!entry.moving) {
        Promote(entry);
    }
    btTransform placement = ColliderPlacement(*entry.collider, position, rotation, scale);
    entry.object->setWorldTransform(placement);
    // A kinematic body keeps its previous placement as the interpolation start: Bullet derives
    // its velocity from the two, so it pushes what it moves into.
    if (!entry.body || entry.IsDynamic()) {
        entry.object->setInterpolationWorldTransform(placement);
    }
    // Wakes a sleeping dynamic body that the game has moved; without force, Bullet ignores the
    // call for static and kinematic objects.
    entry.object->activate();
    // Bullet refreshes the bounds of active objects only, as set in the constructor, so a moved
    // object has its bounds updated here.
    world_->updateSingleAabb(entry.object.get());
    return true;
}

// Copies the step's result to the transforms of dynamic bodies that are awake. Static and
// kinematic ones are led by their transforms, and sleeping ones have not moved.
void PhysicsWorld::WriteBackBodies() {
    for (auto& entry : bodies_) {
        if (!entry->IsDynamic() || !entry->object->isActive()) {
            continue;
        }
        const btTransform& placement = entry->object->getWorldTransform();
        Quat rotation = bullet::FromBt(placement.getRotation());
        // Undoes ColliderPlacement: the object's origin is the shape's centre, so the scaled and
        // rotated centre is taken off to get the transform's own position.
        Vec3 position = bullet::FromBt(placement.getOrigin()) -
                        rotation * Vec3::Scale(entry->collider->Center(), entry->scale);
        Transform& t = entry->collider->GetTransform();
        t.SetPositionAndRotation(position, rotation);
        // Keep what the transform reads back (rounded through its parents) so the next sync
        // does not mistake the write-back for a move by the game.
        entry->position = t.Position();
        entry->rotation = t.Rotation();
        // An awake dynamic body stamps its layer in each step, however little it moved.
        NoteChange(entry->layer);
    }
}

// Gathers the touching pairs from three sources, then hands them to the tracker in one Update:
// overlaps in the main world, moving triggers against merged solids, and sweeps of fast colliders.
// The sweeps come after the other two because they leave out pairs already found, and before
// Update because they ask the tracker what was touching before this step.
void PhysicsWorld::FindTriggerPairs() {
    // The step found its overlaps before it moved the bodies, so bounds and pairs are worked out
    // again at the new places.
    world_->updateAabbs();
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
    scratchPairs_.clear();
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    int count = cache->getNumOverlappingPairs();
    btBroadphasePair* pairs = count > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
    for (int i = 0; i < count; ++i) {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // Solid pairs are the solver's business; only a pair with at least one trigger goes on to
        // the exact test.
        if (a->hasContactResponse() && b->hasContactResponse()) {
            continue;
        }
        if (!Touching(*world_, a, b)) {
            continue;
        }
        auto* ca = static_cast<Collider*>(a->getUserPointer());
        auto* cb = static_cast<Collider*>(b->getUserPointer());
        scratchPairs_.push_back(TriggerTracker::MakePair(ca->body_->serial, ca, cb->body_->serial, cb));
    }
    FindStaticTriggerPairs(scratchPairs_);
    SweepContinuous(scratchPairs_);
    triggers_.Update(scratchPairs_);
}

// Merged colliders' own objects sit in the static world with a separate broadphase, so the main
// pair cache never pairs them with a trigger. Only moving triggers need asking: merged colliders
// are static solids, and two things that never moved do not meet.
void PhysicsWorld::FindStaticTriggerPairs(std::vector<TriggerTracker::Pair>& pairs) {
    if (staticWorld_->getNumCollisionObjects() == 0) {
        return;
    }
    std::vector<Collider*> touched;
    for (auto& entry : bodies_) {
        if (!entry->moving || !entry->IsTrigger()) {
            continue;
        }
        touched.clear();
        // All layer bits are set, so this test leaves out no collider for its layer.
        OverlapCallback callback({~uint32_t{0}, TriggerQuery::kHit}, entry->object.get(), touched);
        staticWorld_->contactTest(entry->object.get(), callback);
        for (Collider* other : touched) {
            pairs.push_back(
                TriggerTracker::MakePair(entry->serial, entry->collider, other->body_->serial, other));
        }
    }
}

// Finds what a fast collider passed through between its places before and after the step, which
// tests at the two ends alone would miss.
void PhysicsWorld::SweepContinuous(std::vector<TriggerTracker::Pair>& pairs) {
    for (auto& entry : bodies_) {
        if (!entry->continuous || !entry->shape->isConvex()) {
            continue;
        }
        const btTransform& to = entry->object->getWorldTransform();
        btTransform from = entry->stepStart;
        // Stored before the early exits below, so that a step without a sweep still moves the
        // start on for the next one.
        entry->stepStart = to;
        // Within its own inner radius the volume before and the volume after the step overlap,
        // so the exact tests at both places already met whatever lies between them.
        btScalar moved2 = (to.getOrigin() - from.getOrigin()).length2();
        // Both sides are squared. A ball of radius 0.1 that moved 0.05 is skipped (0.0025 < 0.01),
        // while one that moved 0.3 is swept (0.09). The fixed limit, a millionth of a unit,
        // catches resting shapes whose inner radius is 0.
        if (moved2 < 1e-12f || moved2 < entry->innerRadius * entry->innerRadius) {
            continue;
        }
        sweepHits_.clear();
        SweepCallback callback(*entry, sweepHits_);
        auto* shape = static_cast<const btConvexShape*>(entry->shape.get());
        world_->convexSweepTest(shape, from, to, callback);
        // The static world holds solids only, and a solid sweep would turn them all down. Hits
        // from both worlds land in the same list.
        if (entry->IsTrigger()) {
            staticWorld_->convexSweepTest(shape, from, to, callback);
        }
        // Pairs sort by fraction first, so the nearest hit comes first whichever world it came
        // from.
        std::sort(sweepHits_.begin(), sweepHits_.end());
        // The first thing met that was not already touching before or after the step.
        for (const auto& [fraction, object] : sweepHits_) {
            auto* other = static_cast<Collider*>(object->getUserPointer());
            TriggerTracker::Pair pair =
                TriggerTracker::MakePair(entry->serial, entry->collider, other->body_->serial, other);
            // The tracker still holds the pairs from before this step, and pairs holds those found
            // after it; either way the meeting is already known.
            if (triggers_.Touching(pair.first, pair.second) ||
                std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) {
                continue;
            }
            pairs.push_back(pair);
            // A sweep adds at most one pair. With hits at 0.2, 0.5 and 0.7 and the first already
            // known, only the one at 0.5 is added.
            break;
        }
    }
}

// Does nothing for a collider that is already registered. When no shape can be made, MakeEntry has
// logged why and the collider stays unregistered.
void PhysicsWorld::Add(Collider& collider) {
    if (collider.body_) {
        return;
    }
    auto entry = MakeEntry(collider);
    if (!entry) {
        return;
    }
    entry->index = bodies_.size();
    entry->serial = nextSerial_++;
    collider.world_ = this;
    // The record lives on the heap, so this pointer stays good when bodies_ grows or reorders its
    // slots.
    collider.body_ = entry.get();
    bodies_.push_back(std::move(entry));
    Insert(*bodies_.back());
    staticDirty_ = staticDirty_ || Mergeable(*bodies_.back());
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderBody* entry = collider.body_;
    if (!entry) {
        return;
    }
    assert(entry->index < bodies_.size() && bodies_[entry->index].get() == entry);
    triggers_.Forget(entry->serial);
    // Asked before Extract, because Mergeable says no to an entry without an object.
    staticDirty_ = staticDirty_ || entry->merged || Mergeable(*entry);
    if (entry->merged) {
        staticGeometry_.Forget(collider);
    }
    // Extract must still see the merged flag, which tells it which world holds the object and
    // whether to lower the layer's count.
    Extract(*entry);
    entry->merged = false;
    collider.body_ = nullptr;
    size_t index = entry->index;
    // The last entry fills the gap, so removal costs the same at any size but bodies_ keeps no
    // order. Removing slot 1 of 4 moves entry 3 there and sets its index to 1; removing the last
    // slot just pops it.
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
}

void PhysicsWorld::Depart(Collider& collider) {
    Remove(collider);
    triggers_.Depart(collider);
}

// Gives a registered collider a new shape and object in its old record. An unregistered one goes
// to Add, so a collider whose shape failed earlier gets another try here.
void PhysicsWorld::Rebuild(Collider& collider) {
    ColliderBody* entry = collider.body_;
    if (!entry) {
        Add(collider);
        return;
    }
    staticDirty_ = staticDirty_ || entry->merged || Mergeable(*entry);
    Extract(*entry);
    Unmerge(*entry);
    // Comes after Extract, which released the RigidBody, so that BodyFor can choose a collider for
    // it anew.
    std::unique_ptr<ColliderBody> fresh = MakeEntry(collider);
    if (!fresh) {
        Remove(collider);
        return;
    }
    // Keep identity (serial, list slot, trigger pairs); take the new shape and placement.
    entry->shape = std::move(fresh->shape);
    entry->body = fresh->body;
    entry->position = fresh->position;
    entry->rotation = fresh->rotation;
    entry->scale = fresh->scale;
    entry->continuous = fresh->continuous;
    entry->innerRadius = fresh->innerRadius;
    // Once moving, always moving: a collider that has moved or had a body does not go back to
    // being static, even when the body is gone.
    entry->moving = entry->moving || fresh->moving;
    // Insert also restarts the sweep at the new placement, so a rebuild is not swept as if it were
    // motion.
    Insert(*entry);
    staticDirty_ = staticDirty_ || Mergeable(*entry);
}

// Rebuilds the first registered collider it finds and stops, since a body drives one collider.
// With none registered, the body is picked up through BodyFor when one is added.
void PhysicsWorld::AttachBody(RigidBody& body) {
    body.world_ = this;
    for (Collider* collider : body.Owner().GetComponents<Collider>()) {
        if (collider->body_) {
            Rebuild(*collider);
            return;
        }
    }
}

// Both links are cut before Extract, so it removes the object as a plain collision object and does
// not copy velocities back to the RigidBody. The entry stays marked as moving, so without a body
// it returns as a kinematic collider.
void PhysicsWorld::DetachBody(RigidBody& body) {
    if (ColliderBody* entry = body.attached_) {
        body.attached_ = nullptr;
        Collider* collider = entry->collider;
        entry->body = nullptr;
        Extract(*entry);
        Rebuild(*collider);
    }
}

// Picks the RigidBody that should drive this collider, or null. A collider the body is already
// attached to keeps it. Otherwise the earliest registered and enabled one in component order wins:
// with a box listed before a sphere, both registered, the sphere gets null.
RigidBody* PhysicsWorld::BodyFor(Collider& collider) const {
    RigidBody* body = collider.Owner().GetComponent<RigidBody>();
    if (!body || !body->simulated_ || !collider.Owner().ActiveInHierarchy()) {
        return nullptr;
    }
    // One collider per body: the first registered one on the object.
    if (body->attached_ && body->attached_->collider != &collider) {
        return nullptr;
    }
    for (Collider* other : collider.Owner().GetComponents<Collider>()) {
        if (other == &collider) {
            return body;
        }
        if (other->body_ && other->Enabled()) {
            return nullptr;
        }
    }
    return body;
}

// Dead references are dropped on the way. A root added twice is stored twice, and RemoveStaticRoot
// erases both.
void PhysicsWorld::AddStaticRoot(GameObject& root) {
    std::erase_if(staticRoots_, [](const Ref<GameObject>& r) { return !r; });
    staticRoots_.emplace_back(root);
    staticDirty_ = true;
}

void PhysicsWorld::RemoveStaticRoot(GameObject& root) {
    std::erase_if(staticRoots_, [&root](const Ref<GameObject>& r) { return !r || r.Get() == &root; });
    staticDirty_ = true;
}

bool PhysicsWorld::UnderStaticRoot(const Collider& collider) const {
    if (staticRoots_.empty()) {
        return false;
    }
    // The walk starts at the collider's own transform, so a collider on the root object itself
    // counts too.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        for (const Ref<GameObject>& root : staticRoots_) {
            if (root.Get() == &t->Owner()) {
                return true;
            }
        }
    }
    return false;
}

// Decides whether a collider belongs in the merged mesh: a solid box or triangle mesh, without a
// body, that has not moved and is marked static or lies under a static root. The answer is also no
// while the entry has no object, so ask before Extract or after Insert.
bool PhysicsWorld::Mergeable(const ColliderBody& entry) const {
    if (entry.body || entry.moving || !entry.object || entry.IsTrigger()) {
        return false;
    }
    int type = entry.shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        return false;
    }
    return entry.collider->IsStatic() || UnderStaticRoot(*entry.collider);
}

void PhysicsWorld::UpdateStaticGeometry() {
    if (!staticDirty_) {
        return;
    }
    staticDirty_ = false;
    std::vector<Collider*> members;
    for (const auto& entry : bodies_) {
        bool merged = Mergeable(*entry);
        if (merged != entry->merged) {
            // Moves its object between the worlds; identity and trigger pairs stay.
            btTransform stepStart = entry->stepStart;
            // Extract needs the old flag to leave the right world, and Insert the new one to enter
            // the other. Insert also resets stepStart, hence the saved copy.
            Extract(*entry);
            entry->merged = merged;
            Insert(*entry);
            entry->stepStart = stepStart;
        }
        if (merged) {
            members.push_back(entry->collider);
        }
    }
    std::string error;
    // The geometry is built from the full member list each time, so one added box means a rebuild
    // of all of them.
    staticGeometry_.Build(members, *world_, error);
    ++memberships_;
    if (!error.empty()) {
        engine_.GetLog().Error(error + "; batched rays use Bullet");
    }
    ++staticBuilds_;
}

// Changes the bookkeeping only and moves no object. Call it after Extract: with the flag cleared
// first, WorldOf would name the wrong world and the layer's count would not go down.
void PhysicsWorld::Unmerge(ColliderBody& entry) {
    if (!entry.merged) {
        return;
    }
    staticGeometry_.Forget(*entry.collider);
    entry.merged = false;
    staticDirty_ = true;
}

btCollisionWorld& PhysicsWorld::WorldOf(const ColliderBody& entry) const {
    if (entry.merged) {
        return *staticWorld_;
    }
    return *world_;
}

// Reads the placement and builds the shape but touches neither Bullet world, so a failure leaves
// nothing to undo. Insert makes the object later.
std::unique_ptr<ColliderBody> PhysicsWorld::MakeEntry(Collider& collider) {
    const Transform& t = collider.GetTransform();
    auto entry = std::make_unique<ColliderBody>();
    entry->collider = &collider;
    entry->position = t.Position();
    entry->rotation = t.Rotation();
    entry->scale = t.LossyScale();
    std::string error;
    entry->shape = collider.MakeShape(entry->scale, error);
    if (!entry->shape) {
        engine_.GetLog().Error("\"" + ObjectPath::Of(collider.Owner()) + "\" " +
                               std::string(collider.TypeName()) + ": " + error +
                               "; it takes no part in physics");
        return nullptr;
    }
    entry->body = BodyFor(collider);
    if (entry->body && entry->shape->isConcave() && !entry->body->IsKinematic()) {
        engine_.GetLog().Warning(
            "\"" + ObjectPath::Of(collider.Owner()) +
            "\" RigidBody: a mesh collider cannot be a dynamic body; it moves as kinematic");
    }
    entry->moving = entry->body != nullptr;
    entry->continuous = collider.Continuous() || (entry->body && entry->body->Continuous());
    entry->innerRadius = InnerRadius(*entry->shape);
    return entry;
}

// Makes the Bullet object from the record and adds it to its world. Flags and layer must be set
// before it is added, because Group and Mask read them and Bullet keeps the values it is given
// then.
void PhysicsWorld::Insert(ColliderBody& entry) {
    Collider& collider = *entry.collider;
    btTransform placement = ColliderPlacement(collider, entry.position, entry.rotation, entry.scale);
    RigidBody* body = entry.body;
    if (body) {
        bool dynamic = !body->IsKinematic() && !entry.shape->isConcave();
        // Mass 0 means immovable to Bullet, so kinematic and concave bodies get 0, and a dynamic
        // body with a mass of zero or less gets 1.
        btScalar mass = dynamic ? btScalar(body->Mass() > 0 ? body->Mass() : 1) : btScalar(0);
        btVector3 inertia(0, 0, 0);
        if (dynamic) {
            entry.shape->calculateLocalInertia(mass, inertia);
        }
        // No motion state is given; WriteBackBodies reads the placement from the object itself.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.get(), inertia);
        info.m_startWorldTransform = placement;
        entry.object = std::make_unique<btRigidBody>(info);
    } else {
        entry.object = std::make_unique<btCollisionObject>();
        entry.object->setCollisionShape(entry.shape.get());
        entry.object->setWorldTransform(placement);
    }
    btCollisionObject& object = *entry.object;
    object.setUserPointer(&collider);
    object.setUserIndex(entry.continuous ? kContinuousObject : 0);
    object.setInterpolationWorldTransform(placement);
    int flags = object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (collider.IsTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    // Reads the flags Bullet set from the mass, so it must run before setCollisionFlags below. A
    // body of mass 0 counts as kinematic here, and a collider without a body is kinematic once it
    // has moved.
    bool kinematic = body ? object.isStaticOrKinematicObject() : entry.moving;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (!body) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    object.setCollisionFlags(flags);
    if (kinematic) {
        // A kinematic object never falls asleep, so Bullet keeps refreshing its bounds and
        // deriving its velocity.
        object.setActivationState(DISABLE_DEACTIVATION);
    } else if (!body) {
        // Marks the object as asleep, so Bullet's updates of active objects pass it by.
        object.setActivationState(ISLAND_SLEEPING);
    }
    entry.stepStart = placement;
    entry.layer = LayerOf(collider);
    NoteChange(entry.layer);
    ++memberships_;
    if (body) {
        auto& rigid = static_cast<btRigidBody&>(object);
        world_->addRigidBody(&rigid, entry.Group(), entry.Mask());
        // The links are set before Apply and Resume, so that both can reach the new Bullet body.
        body->attached_ = &entry;
        body->world_ = this;
        body->Apply();
        body->Resume();
    } else {
        WorldOf(entry).addCollisionObject(&object, entry.Group(), entry.Mask());
        CountStatic(entry, 1);
    }
}

// Takes the object out of its world and destroys it, leaving the record and its shape. Calling it
// again without an object does nothing, which lets Rebuild fall back on Remove after its own
// Extract.
void PhysicsWorld::Extract(ColliderBody& entry) {
    if (!entry.object) {
        return;
    }
    NoteChange(entry.layer);
    ++memberships_;
    if (entry.body && entry.body->attached_ == &entry) {
        auto& rigid = static_cast<btRigidBody&>(*entry.object);
        // The velocities would go with the Bullet body, so they are saved in the RigidBody first.
        entry.body->velocity_ = bullet::FromBt(rigid.getLinearVelocity());
        entry.body->angularVelocity_ = bullet::FromBt(rigid.getAngularVelocity());
        entry.body->attached_ = nullptr;
        world_->removeRigidBody(&rigid);
    } else {
        WorldOf(entry).removeCollisionObject(entry.object.get());
        CountStatic(entry, -1);
    }
    entry.object.reset();
}

// Keeps a bit set in staticLayers_ for each layer with merged colliders. Two on layer 3 give a
// count of 2 and the bit 8; the bit clears when the second one leaves, and OverlapSphere can then
// skip the static broadphase for that layer.
void PhysicsWorld::CountStatic(const ColliderBody& entry, int change) {
    if (!entry.merged) {
        return;
    }
    auto layer = static_cast<size_t>(entry.layer);
    staticLayerCounts_[layer] += change;
    uint32_t bit = uint32_t{1} << layer;
    staticLayers_ = staticLayerCounts_[layer] > 0 ? staticLayers_ | bit : staticLayers_ & ~bit;
}

// Turns a static collider into a moving one at its first move. The old stepStart is put back so
// that a continuous collider's sweep covers this move too.
void PhysicsWorld::Promote(ColliderBody& entry) {
    // Re-inserting changes the filter group; the broadphase finds the pairs again at once.
    btTransform stepStart = entry.stepStart;
    Extract(entry);
    Unmerge(entry);
    entry.moving = true;
    Insert(entry);
    entry.stepStart = stepStart;
}

// Layers outside the table become 0 (both -1 and 40 do), because NoteChange and CountStatic index
// their arrays with the result unchecked.
int PhysicsWorld::LayerOf(const Collider& collider) {
    int layer = collider.Owner().Layer();
    return layer >= 0 && layer < LayerTable::kCount ? layer : 0;
}

void PhysicsWorld::SyncLayer(ColliderBody& entry) {
    int layer = LayerOf(*entry.collider);
    if (layer == entry.layer || !entry.object) {
        return;
    }
    // Both layers are stamped: the collider left one and joined the other, and a query on either
    // may now answer differently.
    NoteChange(entry.layer);
    NoteChange(layer);
    ++memberships_;
    // The count is lowered under the old layer and raised under the new one, so the assignment has
    // to stand between the two calls.
    CountStatic(entry, -1);
    entry.layer = layer;
    CountStatic(entry, 1);
    if (btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle()) {
        // Only the layer bits change, and no mask tests them, so the proxy can be edited in place
        // without finding its pairs again.
        proxy->m_collisionFilterGroup = entry.Group();
    }
}

// One counter serves all layers, so each stamp is larger than any before it on any layer.
void PhysicsWorld::NoteChange(int layer) {
    layerChanges_[static_cast<size_t>(layer)] = ++changes_;
}

// Visits the mask's layers alone: every soldier asks this of its cone's and its near sight's
// masks each frame, and a test per layer is a branch per layer.
uint64_t PhysicsWorld::LayerChanges(uint32_t mask) const {
    static_assert(LayerTable::kCount == 32, "a mask has one bit for every layer");
    // Returns the newest stamp among the mask's layers, or 0 for an empty mask. As stamps only
    // grow, the same value as last time means no change was noted on those layers since.
    uint64_t latest = 0;
    // Clearing the lowest set bit each turn visits set layers only: mask 1010 in binary gives
    // layer 1, then layer 3.
    for (uint32_t layers = mask; layers != 0; layers &= layers - 1) {
        latest = std::max(latest, layerChanges_[static_cast<size_t>(std::countr_zero(layers))]);
    }
    return latest;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t mask,
                           TriggerQuery triggers) const {
    WorkTimer::Scope timing(rayTimer_);
    if (log_) {
        log_->AddRay({origin, direction, maxDistance}, mask, triggers);
    }
    return ClosestHit(origin, direction, hit, maxDistance, mask, triggers);
}

bool PhysicsWorld::ClosestHit(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t mask,
                              TriggerQuery triggers) const {
    Vec3 unit = direction.Normalized();
    float length = RayLength(maxDistance);
    // Written as a negation so that a length that is not a number is turned away as well.
    if (unit == Vec3::Zero() || !(length > 0)) {
        return false;
    }
    btVector3 from = bullet::ToBt(origin);
    btVector3 to = bullet::ToBt(origin + unit * length);
    // The merged mesh is one Bullet object for many colliders, so the callback is given the
    // geometry that knows which collider a triangle belongs to.
    ClosestRayCallback callback(from, to, {mask, triggers, &staticGeometry_});
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    hit.collider = callback.collider;
    hit.object = &callback.collider->Owner();
    hit.point = bullet::FromBt(callback.m_hitPointWorld);
    hit.normal = bullet::FromBt(callback.m_hitNormalWorld.normalized());
    // The fraction is of the whole ray: 0.25 of a length of 40 is a distance of 10. On a miss, hit
    // is left as it was.
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

// Returns the accepted hits, nearest first. Unlike Raycast, it is not written to the query log.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t mask, TriggerQuery triggers) const {
    WorkTimer::Scope timing(rayTimer_);
    Vec3 unit = direction.Normalized();
    float length = RayLength(maxDistance);
    if (unit == Vec3::Zero() || !(length > 0)) {
        return {};
    }
    btVector3 from = bullet::ToBt(origin);
    btVector3 to = bullet::ToBt(origin + unit * length);
    AllRayCallback callback(from, to, {mask, triggers, &staticGeometry_});
    world_->rayTest(from, to, callback);
    // Bullet reports hits in the order it visits objects, not by distance.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RaycastHit> out;
    out.reserve(callback.hits.size());
    for (auto& [fraction, hit] : callback.hits) {
        hit.distance = fraction * length;
        hit.point = origin + unit * hit.distance;
        out.push_back(hit);
    }
    return out;
}

bool PhysicsWorld::Raycast(const CameraView& camera, Vec2 screenPoint, RaycastHit& hit, float maxDistance,
                           uint32_t mask, TriggerQuery triggers) const {
    Ray ray = camera.ScreenPointToRay(screenPoint);
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

// The hit pointer may be null when only the answer matters. Two equal points give a zero
// direction, and so no hit.
bool PhysicsWorld::Linecast(Vec3 from, Vec3 to, RaycastHit* hit, uint32_t mask, TriggerQuery triggers) const {
    RaycastHit local;
    return Raycast(from, to - from, hit ? *hit : local, Vec3::Distance(from, to), mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t mask,
                                                   TriggerQuery triggers) const {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, mask, triggers);
    return out;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t mask,
                                 TriggerQuery triggers, OverlapScope scope) const {
    WorkTimer::Scope timing(overlapTimer_);
    if (log_) {
        log_->AddOverlap(center, radius, mask, triggers, scope);
    }
    out.clear();
    // The list is already emptied here, so a negative or not-a-number radius gives an empty
    // result; a radius of 0 is allowed and tests a point.
    if (!(radius >= 0)) {
        return;
    }
    // The broadphase narrows the candidates; spheres, capsules and boxes are then tested exactly
    // here, and only other shapes go through Bullet's contact test, whose per-pair set-up is the
    // costly part of an overlap among many soldiers.
    btVector3 centre = bullet::ToBt(center);
    btVector3 reach(radius, radius, radius);
    QueryFilter filter{mask, triggers};
    // This list is a member reused between calls to spare allocations, so overlap queries on one
    // world must not run at the same time.
    overlapObjects_.clear();
    ObjectGather gather(filter, overlapObjects_);
    broadphase_->aabbTest(centre - reach, centre + reach, gather);
    // The static world is asked only when the caller wants it and some merged collider lies on a
    // layer of the mask.
    if (scope == OverlapScope::kAll && (mask & staticLayers_) != 0) {
        staticBroadphase_->aabbTest(centre - reach, centre + reach, gather);
    }
    std::optional<btSphereShape> sphere;
    btCollisionObject probe;
    for (const btCollisionObject* object : overlapObjects_) {
        // An empty answer means the shape has no exact test here, which is different from a test
        // that found no contact.
        std::optional<bool> touches = SphereTouches(*object, centre, radius);
        if (touches) {
            if (*touches) {
                out.push_back(static_cast<Collider*>(object->getUserPointer()));
            }
            continue;
        }
        // The Bullet sphere is made at the first shape that needs it and reused for the rest.
        if (!sphere) {
            sphere.emplace(radius);
            probe.setCollisionShape(&*sphere);
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        }
        OverlapCallback callback(filter, &probe, out);
        // The pair test needs neither object to be in the world it is called on, so the loose
        // probe and objects of the static world both work here.
        world_->contactPairTest(&probe, const_cast<btCollisionObject*>(object), callback);
    }
}

}  // namespace kestrova
