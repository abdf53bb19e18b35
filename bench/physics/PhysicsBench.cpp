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
// world, so their ratio is the wrapper's cost.
struct Level {
    Engine engine;
    PhysicsWorld& world = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;

    Level() {
        BuildSyntheticLevel(engine);
        world.PhysicsStep(Time::kFixedStep);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> place(-45, 45);
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        for (int i = 0; i < 256; ++i) {
            origins.push_back({place(random), 1, place(random)});
            float a = angle(random);
            directions.push_back({std::cos(a), -0.05f, std::sin(a)});
        }
    }
};

Level& SharedLevel() {
    static Level level;
    return level;
}

void RayOurs(benchmark::State& state) {
    Level& level = SharedLevel();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += level.world.Raycast(level.origins[i & 255], level.directions[i & 255], hit, 20);
        ++i;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RayOurs);

void RayBullet(benchmark::State& state) {
    Level& level = SharedLevel();
    btDiscreteDynamicsWorld& world = level.world.BulletWorld();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        Vec3 o = level.origins[i & 255];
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

void OverlapOurs(benchmark::State& state) {
    Level& level = SharedLevel();
    std::vector<Collider*> found;
    size_t i = 0;
    size_t total = 0;
    for (auto _ : state) {
        level.world.OverlapSphere(level.origins[i & 255], 5, found);
        total += found.size();
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(OverlapOurs);

struct CollectCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::vector<const btCollisionObject*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() <= 0) {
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

// 80 small trigger spheres sweeping across the level, 0.3 units per step.
constexpr int kMovers = 80;

class CountReports final : public Component {
    KESTROVA_COMPONENT(CountReports)

public:
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
    int count = 0;
};

Vec3 MoverPosition(int mover, long step) {
    float lane = -45 + mover * (90.0f / kMovers);
    float x = -45 + std::fmod(mover * 7.0f + step * 0.3f, 90.0f);
    return {x, 0.5f, lane};
}

void TriggerStepOurs(benchmark::State& state) {
    Engine engine;
    auto& world = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    BuildSyntheticLevel(engine);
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
BENCHMARK(TriggerStepOurs);

// The same on bare Bullet: ghost objects, their pair caches confirmed by a contact-pair test,
// the touching set diffed against the previous step.
void TriggerStepBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btGhostPairCallback ghostCallback;
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    world.setForceUpdateAllAabbs(false);

    Engine engine;
    GameObject& level = BuildSyntheticLevel(engine);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    for (Transform* child : level.GetTransform().Children()) {
        Vec3 size = child->Owner().GetComponent<BoxCollider>()->Size() * 0.5f;
        Vec3 p = child->Position();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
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
        world.stepSimulation(Time::kFixedStep, 0);
        next.clear();
        for (auto& ghost : ghosts) {
            btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
            for (int i = 0; i < pairs.size(); ++i) {
                auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
                auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
                CollectCallback callback;
                callback.probe = a;
                world.contactPairTest(a, b, callback);
                if (!callback.found.empty()) {
                    next.insert({std::min<const void*>(a, b), std::max<const void*>(a, b)});
                }
            }
        }
        for (const auto& pair : next) {
            reports += touching.count(pair) == 0;
        }
        for (const auto& pair : touching) {
            reports += next.count(pair) == 0;
        }
        touching.swap(next);
        ++step;
    }
    state.counters["reports/step"] = static_cast<double>(reports) / static_cast<double>(step);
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
