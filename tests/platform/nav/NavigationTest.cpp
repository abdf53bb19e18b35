/*
 * Drives navigation through a real engine, checking where agents end up, what is logged and what
 * the physics world holds. The fixture builds a small walled level and bakes its mesh before each
 * test; the tests then place agents, give them goals and run frames by hand, so movement happens
 * only inside the Frame calls. Later tests move the agent's transform from outside, switch the
 * mesh source off, and load a scene file twice to see that the mesh is reused. Distances and times
 * are bounded by tolerances, because the agent moves in discrete frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova {
namespace {

constexpr float kFrame = 1.0f / 60;

// Drops the height, so a distance to a goal is judged on the ground plane; height has its own,
// looser check.
Vec3 Flat(Vec3 p) {
    return {p.x, 0, p.z};
}

class NavigationTest : public ::testing::Test {
protected:
    // A 20 x 20 floor with its top at y = 0 and a wall across the middle (x = 0, z from -6 to 6).
    void SetUp() override {
        // Both boxes become children of the object that carries the source, and the bake comes
        // last so that it finds them.
        GameObject& level = Level().CreateObject("level");
        level.AddComponent<NavMeshSource>();
        AddBox(level, "floor", {0, -0.5f, 0}, {20, 1, 20});
        AddBox(level, "wall", {0, 1, 0}, {1, 2, 12});
        ASSERT_TRUE(nav.Bake(Level()));
    }
    Scene& Level() { return engine.Scenes().Active(); }
    void AddBox(GameObject& parent, const char* name, Vec3 position, Vec3 size) {
        GameObject& box = Level().CreateObject(name, &parent.GetTransform());
        box.GetTransform().SetPosition(position);
        box.AddComponent<BoxCollider>().SetSize(size);
    }
    // The position is set before the component is added, because the agent looks for the mesh as
    // soon as it is added: the test with the lost agent expects the report before any frame has
    // run.
    NavMeshAgent& Agent(const char* name, Vec3 position) {
        GameObject& object = Level().CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>();
    }
    bool LogHas(const std::string& text) {
        for (const std::string& line : engine.GetLog().Pending()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Must stay the first member: members are initialised in declaration order, and both modules
    // below are built from the engine.
    Engine engine;
    PhysicsWorld& physics = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    NavigationSystem& nav = engine.AddModule(std::make_unique<NavigationSystem>(engine));
};

TEST_F(NavigationTest, AgentWalksRoundTheWallToItsGoalWithinItsSpeedAndAcceleration) {
    NavMeshAgent& agent = Agent("walker", {-8, 0, 0});
    agent.SetSpeed(5);
    agent.SetAcceleration(35);
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    EXPECT_TRUE(agent.PathPending() || agent.HasPath());

    Transform& t = agent.GetTransform();
    Vec3 last = t.Position();
    float lastSpeed = 0;
    float topSpeed = 0;
    bool crossedWall = false;
    int frames = 0;
    // Ends when the agent has neither a path nor a pending request, which means it has arrived. At
    // least one frame is run, and 600 frames (10 s) cap the loop if it never arrives.
    for (; frames < 600 && !(frames > 0 && !agent.HasPath() && !agent.PathPending()); ++frames) {
        engine.Frame(kFrame, false);
        Vec3 p = t.Position();
        float speed = Vec3::Distance(p, last) / kFrame;
        EXPECT_LE(speed, 5 * 1.01f) << "frame " << frames;
        // Bounds speeding up only, since braking gives a negative difference. One frame may add 35
        // / 60 = 0.583, or about 0.61 with the tolerance.
        EXPECT_LE(speed - lastSpeed, 35 * kFrame * 1.05f + 1e-3f) << "frame " << frames;
        // Wider than the wall itself, which reaches 0.5 to either side of x = 0 and 6 along z, so
        // cutting close past its face or its end also counts as crossing.
        crossedWall = crossedWall || (std::fabs(p.x) < 1 && std::fabs(p.z) < 6.4f);
        topSpeed = std::max(topSpeed, speed);
        last = p;
        lastSpeed = speed;
    }
    EXPECT_FALSE(crossedWall);
    // Without a lower bound an agent that crept along would pass the speed checks above.
    EXPECT_GT(topSpeed, 4.5f);
    EXPECT_LT(Vec3::Distance(Flat(t.Position()), {8, 0, 0}), 0.1f);
    EXPECT_NEAR(t.Position().y, 0, 0.15f);
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
    // Round the wall the walk is longer than the straight 16 units: at 5 per second, over 3.2 s.
    EXPECT_GT(frames * kFrame, 16 / 5.0f + 0.5f);
    // Turned toward its last motion (+x, out of the wall's corner).
    EXPECT_GT(Vec3::Dot(t.Forward(), Vec3::Right()), 0.5f);
}

TEST_F(NavigationTest, GoalOffTheMeshIsReplacedByTheNearestPointOnIt) {
    NavMeshAgent& agent = Agent("walker", {-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({-8, 0, -30}));
    // The floor ends at z = -10; the mesh keeps an agent radius from the edge.
    EXPECT_NEAR(agent.Destination().z, -9.3f, 0.4f);
    // Two seconds, ample for the 1.3 units or so from z = -8 to the replaced goal.
    for (int i = 0; i < 120; ++i) {
        engine.Frame(kFrame, false);
    }
    EXPECT_NEAR(agent.GetTransform().Position().z, agent.Destination().z, 0.1f);
    // Replacement has a limit: 20 units past the edge was still accepted, but a goal this far out
    // is refused.
    EXPECT_FALSE(agent.SetDestination({500, 0, 500}));
}

// The way runs straight along x = -8, clear of the wall, so only the stopping distance and the
// flag decide where the agent ends.
TEST_F(NavigationTest, StoppingDistanceAndStoppedFlagHoldTheAgentBack) {
    NavMeshAgent& agent = Agent("walker", {-8, 0, 8});
    agent.SetStoppingDistance(3);
    agent.SetDestination({-8, 0, -8});
    for (int i = 0; i < 300; ++i) {
        engine.Frame(kFrame, false);
    }
    float z = agent.GetTransform().Position().z;
    // It starts braking 3 units short and slides on for v^2 / 2a = 3.5^2 / 16 = 0.77.
    EXPECT_GT(z, -8 + 2.1f);
    // Braking from 3 units short and sliding 0.77 leaves it 3 - 0.77 = 2.23 from the goal, between
    // the two bounds.
    EXPECT_LT(z, -8 + 2.4f);
    EXPECT_FALSE(agent.HasPath());

    agent.SetDestination({-8, 0, 8});
    agent.SetStopped(true);
    for (int i = 0; i < 120; ++i) {
        engine.Frame(kFrame, false);
    }
    EXPECT_NEAR(agent.GetTransform().Position().z, z, 0.3f);  // braking only
    // No new destination is given here, so the goal set before the stop must have survived it.
    agent.SetStopped(false);
    for (int i = 0; i < 300; ++i) {
        engine.Frame(kFrame, false);
    }
    // Coming from the other side, the agent has to be within 3.1 of z = 8, the stopping distance
    // plus a little.
    EXPECT_GT(agent.GetTransform().Position().z, 8 - 3.1f);
}

TEST_F(NavigationTest, AgentPlacedOffTheMeshIsReportedAndStaysPut) {
    NavMeshAgent& agent = Agent("lost", {50, 0, 50});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(LogHas("\"lost\" NavMeshAgent: placed off the navigation mesh"));
    agent.SetDestination({0, 0, 8});
    for (int i = 0; i < 30; ++i) {
        engine.Frame(kFrame, false);
    }
    // Compared exactly, without tolerance: an agent off the mesh must not be touched at all, even
    // though it was given a goal.
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(50, 0, 50));
    // Warp takes effect at once; the checks below run without a frame in between.
    EXPECT_TRUE(agent.Warp({5, 0, 8}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.GetTransform().Position().x, 5, 1e-3f);
}

TEST_F(NavigationTest, PositionSetFromOutsideIsAJumpOnTheMeshNotPulledBack) {
    NavMeshAgent& agent = Agent("walker", {-8, 0, 8});
    agent.SetDestination({-8, 0, -8});
    Transform& t = agent.GetTransform();
    for (int i = 0; i < 30; ++i) {
        engine.Frame(kFrame, false);
    }
    // Makes sure the agent is already under way, so that the jump below interrupts a walk in
    // progress.
    ASSERT_LT(t.Position().z, 7);

    // Across the wall and a little above the floor, as a game that places its character does.
    t.SetPosition({8, 0.4f, 8});
    engine.Frame(kFrame, false);
    // After a single frame it must still be at the new place. Had the agent written back its own
    // idea of the position, it would be near x = -8 again.
    EXPECT_LT(Vec3::Distance(Flat(t.Position()), {8, 0, 8}), 0.2f);
    EXPECT_NEAR(t.Position().y, 0, 0.15f);
    // Its goal is kept: it walks there from the new place, round the wall.
    for (int i = 0; i < 600 && (agent.HasPath() || agent.PathPending()); ++i) {
        engine.Frame(kFrame, false);
        EXPECT_FALSE(std::fabs(t.Position().x) < 0.5f && std::fabs(t.Position().z) < 6) << "through the wall";
    }
    EXPECT_LT(Vec3::Distance(Flat(t.Position()), {-8, 0, -8}), 0.1f);

    // Put where no mesh is near: it leaves the crowd, stays put and says so.
    t.SetPosition({500, 0, 500});
    // Set while the agent is off the mesh, this goal is the one it walks to once it is brought
    // back below.
    agent.SetDestination({0, 0, 8});
    for (int i = 0; i < 10; ++i) {
        engine.Frame(kFrame, false);
    }
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(t.Position(), Vec3(500, 0, 500));
    EXPECT_TRUE(LogHas("\"walker\" NavMeshAgent: moved off the navigation mesh"));
    // Brought back by the game, it walks again.
    t.SetPosition({5, 0, 8});
    for (int i = 0; i < 300; ++i) {
        engine.Frame(kFrame, false);
    }
    EXPECT_LT(Vec3::Distance(Flat(t.Position()), {0, 0, 8}), 0.1f);
}

TEST_F(NavigationTest, GeometryUnderTheSourceIsStaticForRaysWhileTheSourceIsOn) {
    // A whole fixed step, so that the physics world steps and takes in the geometry. Each box
    // counts 12 triangles, hence 24 for two.
    engine.Frame(Time::kFixedStep, false);
    EXPECT_EQ(physics.StaticTriangleCount(), 24u);  // floor and wall
    NavMeshSource& source = *engine.Find("level")->GetComponent<NavMeshSource>();
    source.SetEnabled(false);
    engine.Frame(Time::kFixedStep, false);
    EXPECT_EQ(physics.StaticTriangleCount(), 0u);
    RaycastHit hit;
    // With no static triangles left, the ray must still find the wall: switching the source off
    // changes how the colliders are held, not whether they can be hit.
    ASSERT_TRUE(physics.Raycast({-3, 1, 0}, Vec3::Right(), hit));
    EXPECT_EQ(hit.object->Name(), "wall");
}

TEST(NavigationSceneTest, MeshIsBuiltFromSceneDataOnceForEachSceneFile) {
    Engine engine;
    // Component types are registered before loading, since the scene file refers to them by name.
    RegisterPhysicsComponents(engine.Types());
    RegisterNavComponents(engine.Types());
    engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    auto& nav = engine.AddModule(std::make_unique<NavigationSystem>(engine));
    std::filesystem::path file = std::filesystem::temp_directory_path() / "kestrova_nav_scene.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(file) << R"({"name": "yard", "objects": [
        {"name": "level", "components": [{"type": "NavMeshSource", "agentRadius": 0.4}],
         "children": [{"name": "ground", "position": [0, -0.5, 0],
                       "components": [{"type": "BoxCollider", "size": [12, 1, 12]}]}]},
        {"name": "soldier", "position": [3, 0, 3], "components": [{"type": "NavMeshAgent", "speed": 2}]},
        {"name": "badBall", "components": [{"type": "SphereCollider", "radius": -1}]}]})";
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadNowFromFile(file.string(), error)) << error;
    const NavMesh* first = nav.Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(engine.Find("soldier")->GetComponent<NavMeshAgent>()->IsOnNavMesh());
    // The bad radius is reported in the log, while the load as a whole still succeeds.
    bool reported = false;
    for (const std::string& line : engine.GetLog().Pending()) {
        reported = reported ||
                   line.find("\"badBall\" SphereCollider: radius must not be negative") != std::string::npos;
    }
    EXPECT_TRUE(reported);

    ASSERT_TRUE(engine.Scenes().LoadNowFromFile(file.string(), error)) << error;
    // The same pointer and a count of one show that the second load took the mesh from the cache
    // instead of building another.
    EXPECT_EQ(nav.Current(), first);
    EXPECT_EQ(nav.CachedMeshCount(), 1u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kestrova
