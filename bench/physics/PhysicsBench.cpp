/*
 * Times rays, sphere overlaps and moving triggers through PhysicsWorld and, for comparison,
 * directly on Bullet. The query benchmarks share two levels built once and walk the same 256
 * origins in a ring, so each variant answers the same questions. The merged-mesh variants flatten
 * the level's colliders into a triangle mesh before timing starts. The trigger benchmarks move
 * objects, so they build worlds of their own and drive both from one position formula. Results are
 * summed and passed to DoNotOptimize or a counter, which keeps the compiler from dropping the
 * work.
 */
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "SyntheticLevel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace kestrova::bench {
namespace {

// Each query pair below runs the same work through our API and straight on Bullet, in the same
// world, so their ratio is the wrapper's cost. Our queries run twice: with the level's boxes as
// separate objects (argument merged:0) and marked static, merged into one mesh for rays
// (merged:1).
struct Level {
    // Must stay declared before the world reference, whose initialiser hands the new module to
    // this engine.
    Engine engine;
    PhysicsWorld& world = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;

    explicit Level(bool merged) {
        BuildSyntheticLevel(engine, merged);
        // One step runs before any query. The query benchmarks neither step nor move anything
        // afterwards, so they all see the same state.
        world.PhysicsStep(Time::kFixedStep);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> place(-45, 45);
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        for (int i = 0; i < 256; ++i) {
            // Places stay within 45 units of the centre, inside the floor's edge at 50. Nothing
            // keeps an origin out of a box.
            origins.push_back({place(random), 1, place(random)});
            float a = angle(random);
            directions.push_back({std::cos(a), -0.05f, std::sin(a)});
        }
    }
};

Level& SharedLevel(bool merged = false) {
    // Both levels are built on the first call, whichever is asked for, and live until the program
    // ends. Benchmarks call this before their timed loop, so the building is not measured.
    static Level separate(false);
    static Level mergedLevel(true);
    return merged ? mergedLevel : separate;
}

// The world-space triangles of the level's colliders, with the collider of each if asked.
void LevelTriangles(Level& level, btTriangleMesh& mesh, std::vector<const Collider*>* owners) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    for (Transform* child : level.engine.Find("level")->GetTransform().Children()) {
        const Collider* collider = child->Owner().GetComponent<Collider>();
        // Indices pile up over all children, so the triangles this collider adds are those from
        // this count onwards.
        size_t first = indices.size() / 3;
        collider->AppendTriangles(vertices, indices);
        if (owners) {
            // One entry per triangle, in the order the triangles later enter the mesh, so a
            // triangle's index is also its owner's index. If each box adds 12 triangles, entries
            // 12 to 23 belong to the second child.
            owners->insert(owners->end(), indices.size() / 3 - first, collider);
        }
    }
    for (size_t i = 0; i < indices.size(); i += 3) {
        auto at = [&](size_t k) {
            Vec3 v = vertices[static_cast<size_t>(indices[i + k])];
            return btVector3(v.x, v.y, v.z);
        };
        mesh.addTriangle(at(0), at(1), at(2));
    }
}

void RayOurs(benchmark::State& state) {
    Level& level = SharedLevel(state.range(0) != 0);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // The mask wraps the counter round the 256 prepared rays: 255 is followed by 0. It works
        // only while the count is a power of two and matches the mask.
        hits += level.world.Raycast(level.origins[i & 255], level.directions[i & 255], hit, 20);
        ++i;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["mergedTriangles"] = static_cast<double>(level.world.StaticTriangleCount());
}
BENCHMARK(RayOurs)->ArgName("merged")->Arg(0)->Arg(1);

void RayBullet(benchmark::State& state) {
    Level& level = SharedLevel();
    btDiscreteDynamicsWorld& world = level.world.BulletWorld();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        Vec3 o = level.origins[i & 255];
        // Bullet takes end points, so the direction is scaled to the full length. With a slope of
        // -0.05 the ray drops 20 * 0.05 / 1.00125, about 0.999, and from y = 1 it ends just above
        // the floor's top.
        Vec3 d = level.directions[i & 255].Normalized() * 20;
        btVector3 from(o.x, o.y, o.z);
        btVector3 to(o.x + d.x, o.y + d.y, o.z + d.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_collisionFilterGroup = -1;  // see every filter group our world uses
        callback.m_collisionFilterMask = -1;
        world.rayTest(from, to, callback);
        hits += callback.hasHit();
        ++i;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RayBullet);

// The level's triangles in one BVH mesh, alone in a Bullet world: the floor under what merging
// can reach.
void RayMergedMeshBullet(benchmark::State& state) {
    Level& level = SharedLevel();
    btTriangleMesh mesh;
    // The mesh has to be filled before the shape is made, since the shape's constructor builds its
    // tree from the triangles. They are already in world space, so the object keeps its identity
    // transform.
    LevelTriangles(level, mesh, nullptr);
    btBvhTriangleMeshShape shape(&mesh, true);
    btCollisionObject merged;
    merged.setCollisionShape(&shape);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    world.addCollisionObject(&merged);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        Vec3 o = level.origins[i & 255];
        Vec3 d = level.directions[i & 255].Normalized() * 20;
        btVector3 from(o.x, o.y, o.z);
        btVector3 to(o.x + d.x, o.y + d.y, o.z + d.z);
        // The default filters are enough here, as the only object was added with the default
        // group.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        hits += callback.hasHit();
        ++i;
    }
    // Detaches the object while it and the world both still exist.
    world.removeCollisionObject(&merged);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RayMergedMeshBullet);

void OverlapOurs(benchmark::State& state) {
    Level& level = SharedLevel(state.range(0) != 0);
    std::vector<Collider*> found;
    size_t i = 0;
    size_t total = 0;
    for (auto _ : state) {
        // A sphere of radius 5 centred at y = 1 reaches down to -4, so the floor, with its top at
        // 0, is within reach from every origin.
        level.world.OverlapSphere(level.origins[i & 255], 5, found);
        total += found.size();
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(OverlapOurs)->ArgName("merged")->Arg(0)->Arg(1);

// Gathers each object touching the probe once, though Bullet may report several contact points for
// the same pair. Set the probe and clear the list before each new test.
struct CollectCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::vector<const btCollisionObject*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points where the shapes are near but still apart; a positive
        // distance is such a gap and does not count.
        if (cp.getDistance() <= 0) {
            // The probe may arrive as either side of the pair, so the other object is picked by
            // comparison.
            const btCollisionObject* other =
                a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
            if (std::find(found.begin(), found.end(), other) == found.end()) {
                found.push_back(other);
            }
        }
        return 0;
    }
};

void OverlapBullet(benchmark::State& state) {
    Level& level = SharedLevel();
    btDiscreteDynamicsWorld& world = level.world.BulletWorld();
    CollectCallback callback;
    callback.m_collisionFilterGroup = -1;  // see every filter group our world uses
    callback.m_collisionFilterMask = -1;
    size_t i = 0;
    size_t total = 0;
    for (auto _ : state) {
        Vec3 c = level.origins[i & 255];
        btSphereShape sphere(5);
        // The probe is never added to the world; contactTest finds its neighbours from the shape's
        // bounds. Making it is part of the timed work.
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        callback.probe = &probe;
        callback.found.clear();
        world.contactTest(&probe, callback);
        total += callback.found.size();
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(OverlapBullet);

// Names the collider of each merged triangle a probe touches.
struct OwnerCallback final : btCollisionWorld::ContactResultCallback {
    // These pointers own nothing: the probe, the owner table and the result list must outlive the
    // callback.
    const btCollisionObject* probe;
    const std::vector<const Collider*>* owners;
    std::vector<const Collider*>* found;

    OwnerCallback(const btCollisionObject* p, const std::vector<const Collider*>& o,
                  std::vector<const Collider*>& f)
        : probe(p), owners(&o), found(&f) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper*, int, int indexB) override {
        if (cp.getDistance() > 0) {
            return 0;
        }
        // The triangle index belongs to the mesh side, which is whichever side is not the probe.
        // With 12 triangles per box, triangle 30 leads to the third collider.
        int triangle = a->getCollisionObject() == probe ? indexB : indexA;
        const Collider* owner = (*owners)[static_cast<size_t>(triangle)];
        if (std::find(found->begin(), found->end(), owner) == found->end()) {
            found->push_back(owner);
        }
        return 0;
    }
};

// The same sphere against the level merged into one triangle mesh: the layout rays use, tried
// for overlaps too (which is why overlaps keep the separate boxes).
void OverlapMergedMeshBullet(benchmark::State& state) {
    Level& level = SharedLevel();
    std::vector<const Collider*> owners;
    btTriangleMesh mesh;
    LevelTriangles(level, mesh, &owners);
    btBvhTriangleMeshShape shape(&mesh, true);
    // This object joins no world. The pair test below takes both objects directly, so no
    // broadphase search is involved.
    btCollisionObject merged;
    merged.setCollisionShape(&shape);
    size_t i = 0;
    size_t total = 0;
    std::vector<const Collider*> found;
    for (auto _ : state) {
        Vec3 c = level.origins[i & 255];
        btSphereShape sphere(5);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        found.clear();
        OwnerCallback callback(&probe, owners, found);
        level.world.BulletWorld().contactPairTest(&probe, &merged, callback);
        total += found.size();
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(OverlapMergedMeshBullet);

// 80 small trigger spheres sweeping across the level, 0.3 units per step.
constexpr int kMovers = 80;

class CountReports final : public Component {
    KESTROVA_COMPONENT(CountReports)

public:
    // Enters and exits go into one total, as the bare Bullet version also counts them.
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
    int count = 0;
};

// Depends only on mover and step, so both trigger benchmarks follow the same paths. Lanes lie
// 1.125 apart, wider than the 0.2 diameter, so movers don't touch each other. In x they start 7
// apart and wrap at 90: mover 13 begins at 91, which becomes 1, hence -44. A mover jumps back to
// the start of its lane about every 300 steps.
Vec3 MoverPosition(int mover, long step) {
    float lane = -45 + mover * (90.0f / kMovers);
    float x = -45 + std::fmod(mover * 7.0f + step * 0.3f, 90.0f);
    return {x, 0.5f, lane};
}

void TriggerStepOurs(benchmark::State& state) {
    Engine engine;
    auto& world = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    BuildSyntheticLevel(engine, state.range(0) != 0);
    std::vector<Transform*> movers;
    int reports = 0;
    for (int m = 0; m < kMovers; ++m) {
        GameObject& mover = engine.Scenes().Active().CreateObject("mover");
        mover.GetTransform().SetPosition(MoverPosition(m, 0));
        auto& sphere = mover.AddComponent<SphereCollider>();
        sphere.SetRadius(0.1f);
        sphere.SetTrigger(true);
        mover.AddComponent<CountReports>();
        movers.push_back(&mover.GetTransform());
    }
    // Step 0 was used for the starting positions, so the first timed step already moves every
    // sphere.
    long step = 1;
    for (auto _ : state) {
        for (int m = 0; m < kMovers; ++m) {
            movers[static_cast<size_t>(m)]->SetPosition(MoverPosition(m, step));
        }
        world.PhysicsStep(Time::kFixedStep);
        ++step;
    }
    for (Transform* t : movers) {
        reports += t->Owner().GetComponent<CountReports>()->count;
    }
    state.counters["reports/step"] = static_cast<double>(reports) / static_cast<double>(step);
}
BENCHMARK(TriggerStepOurs)->ArgName("merged")->Arg(0)->Arg(1);

// The same on bare Bullet: ghost objects, their pair caches confirmed by a contact-pair test,
// the touching set diffed against the previous step.
void TriggerStepBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btGhostPairCallback ghostCallback;
    // Ghost objects get their own pair lists only through this callback, so it has to be in place
    // before any ghost is added; without it the loop over pairs would find nothing.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    // With this off, a step refreshes bounds for active objects only. The boxes are put to sleep
    // below and skipped, while the ghosts are kept awake so that their moves are noticed.
    world.setForceUpdateAllAabbs(false);

    // Serves only as the source of box sizes and positions; it has no physics module and is not
    // stepped.
    Engine engine;
    GameObject& level = BuildSyntheticLevel(engine);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    for (Transform* child : level.GetTransform().Children()) {
        // Bullet boxes take half extents, so the floor of 100 by 1 by 100 becomes 50, 0.5, 50.
        Vec3 size = child->Owner().GetComponent<BoxCollider>()->Size() * 0.5f;
        Vec3 p = child->Position();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
        // Group 1 with mask 2 lets a box pair with ghosts but not with other boxes. Ghosts use
        // group 2 with mask 3, which accepts both groups.
        world.addCollisionObject(object.get(), 1, 2);
        statics.push_back(std::move(object));
    }
    btSphereShape sphere(0.1f);
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    for (int m = 0; m < kMovers; ++m) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(&sphere);
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        ghost->setActivationState(DISABLE_DEACTIVATION);
        Vec3 p = MoverPosition(m, 0);
        ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(ghost.get(), 2, 3);
        ghosts.push_back(std::move(ghost));
    }
    std::set<std::pair<const void*, const void*>> touching, next;
    long step = 1;
    long reports = 0;
    for (auto _ : state) {
        for (int m = 0; m < kMovers; ++m) {
            Vec3 p = MoverPosition(m, step);
            ghosts[static_cast<size_t>(m)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        // Zero substeps makes Bullet advance once by exactly the given time, with no
        // interpolation. The step also updates the broadphase, which fills the ghosts' pair lists
        // read below.
        world.stepSimulation(Time::kFixedStep, 0);
        next.clear();
        for (auto& ghost : ghosts) {
            btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
            for (int i = 0; i < pairs.size(); ++i) {
                auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
                auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
                // A listed pair only means that the bounds overlap, so the shapes themselves are
                // tested before the pair counts as touching.
                CollectCallback callback;
                callback.probe = a;
                world.contactPairTest(a, b, callback);
                if (!callback.found.empty()) {
                    // Ordering the two pointers gives a pair the same key whichever proxy comes
                    // first, so it can be matched with the previous step.
                    next.insert({std::min<const void*>(a, b), std::max<const void*>(a, b)});
                }
            }
        }
        // Pairs only in the new set are enters and pairs only in the old set are exits. Going from
        // {A, B} to {B, C} adds two reports, one for C and one for A.
        for (const auto& pair : next) {
            reports += touching.count(pair) == 0;
        }
        for (const auto& pair : touching) {
            reports += next.count(pair) == 0;
        }
        // The new set becomes the old one without copying; the stale one is cleared at the start
        // of the next pass.
        touching.swap(next);
        ++step;
    }
    state.counters["reports/step"] = static_cast<double>(reports) / static_cast<double>(step);
    // The ghosts and boxes were declared after the world and so are destroyed before it. Without
    // removal the world would be left holding pointers to dead objects.
    for (auto& ghost : ghosts) {
        world.removeCollisionObject(ghost.get());
    }
    for (auto& object : statics) {
        world.removeCollisionObject(object.get());
    }
}
BENCHMARK(TriggerStepBullet);

}  // namespace
}  // namespace kestrova::bench

BENCHMARK_MAIN();
