/*
 * Compares the engine's own navigation update with a bare Detour crowd on the same synthetic
 * level, for the same agent counts and with avoidance off or on. Both variants draw start points
 * first and then goals from a generator with the same seed, so they receive the same sequence of
 * places. Goals are renewed inside the timed loop, so setting them counts in both results.
 */
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "../physics/SyntheticLevel.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
// Every this many updates all agents get new goals, in both variants alike.
constexpr int kRetargetEvery = 120;

// The engine is declared first because the module references are initialised from it, and it is
// destroyed last.
struct NavLevel {
    Engine engine;
    PhysicsWorld& physics = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    NavigationSystem& nav = engine.AddModule(std::make_unique<NavigationSystem>(engine));
    std::mt19937 random{11};

    NavLevel() {
        BuildSyntheticLevel(engine).AddComponent<NavMeshSource>();
        nav.Bake(engine.Scenes().Active());
        // The benchmarks call the update directly and never run a whole engine frame, so the clock
        // is set by hand here.
        engine.GetTime().BeginFrame(kFrame);
    }
    Vec3 RandomPoint() {
        std::uniform_real_distribution<float> place(-45, 45);
        Vec3 onMesh;
        nav.NearestPoint({place(random), 0, place(random)}, onMesh);
        return onMesh;
    }
};

void CrowdOurs(benchmark::State& state) {
    NavLevel level;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& object = level.engine.Scenes().Active().CreateObject("agent");
        object.GetTransform().SetPosition(level.RandomPoint());
        auto& agent = object.AddComponent<NavMeshAgent>();
        agent.SetAvoidance(state.range(1) != 0);
        agents.push_back(&agent);
    }
    int update = 0;
    for (auto _ : state) {
        // The counter starts at 0, so goals are set on the first update, then on updates 120, 240
        // and so on.
        if (update++ % kRetargetEvery == 0) {
            for (NavMeshAgent* agent : agents) {
                agent->SetDestination(level.RandomPoint());
            }
        }
        level.nav.AfterUpdate();
    }
}
BENCHMARK(CrowdOurs)->ArgsProduct({{10, 50, 100, 200}, {0, 1}})->Unit(benchmark::kMicrosecond);

void CrowdDetour(benchmark::State& state) {
    NavLevel level;
    const NavMesh& mesh = *level.nav.Current();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(NavigationSystem::kMaxAgents, 1, &mesh.Detour());
    // The ranges are in proportion to the radius of 0.5: 6 is 12 radii and 15 is 30. The
    // separation weight and the avoidance type take effect only with the flags added below.
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6;
    params.pathOptimizationRange = 15;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (state.range(1) != 0) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
    params.obstacleAvoidanceType = 3;
    std::vector<int> agents;
    for (int i = 0; i < state.range(0); ++i) {
        Vec3 p = level.RandomPoint();
        agents.push_back(crowd->addAgent(&p.x, &params));
    }
    const float extents[3] = {1, 2, 1};
    dtQueryFilter filter;
    int update = 0;
    for (auto _ : state) {
        if (update++ % kRetargetEvery == 0) {
            for (int index : agents) {
                Vec3 target = level.RandomPoint();
                dtPolyRef ref = 0;
                float nearest[3];
                // Detour needs a polygon reference as well as a position for a move target. The
                // extents are half sizes, so the search box is 2 by 4 by 2 around a point already
                // taken from the mesh.
                mesh.Query().findNearestPoly(&target.x, extents, &filter, &ref, nearest);
                crowd->requestMoveTarget(index, ref, nearest);
            }
        }
        crowd->update(kFrame, nullptr);
    }
    // The crowd uses the level's mesh, so it is freed while level is still alive.
    dtFreeCrowd(crowd);
}
BENCHMARK(CrowdDetour)->ArgsProduct({{10, 50, 100, 200}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrova::bench

BENCHMARK_MAIN();
