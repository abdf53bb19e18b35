#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/WorkTimer.h"
#include "platform/math/Vec3.h"
#include "platform/nav/NavMesh.h"

class dtCrowd;

namespace kestrova {

class Engine;
class NavMeshAgent;

// The scene's navigation mesh and the crowd that walks its agents. Add it once with
// engine.AddModule (after the PhysicsWorld); agents find it with GetModule<NavigationSystem>().
//
// At scene load the geometry under the scene's NavMeshSource roots is built into a mesh, kept
// in memory by scene file: loading the same file again reuses it. After Update (AfterUpdate)
// the crowd advances by the frame's game time and every agent's transform follows its agent.
class NavigationSystem final : public EngineModule {
public:
    static constexpr int kMaxAgents = 512;

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;

    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void AfterUpdate() override;

    // Makes the mesh of `scene`'s NavMeshSource roots current (from the cache when the scene came
    // from a file already built once). False when the scene has no source or its build failed
    // (logged, naming the source object).
    bool Bake(Scene& scene);
    const NavMesh* Current() const { return current_.get(); }
    dtCrowd* Crowd() const { return crowd_; }
    // Time spent in the crowd's update, while switched on (benchmarks).
    WorkTimer& CrowdTimer() { return crowdTimer_; }
    size_t CachedMeshCount() const { return cache_.size(); }
    // Nearest point of the current mesh, searching wider if nothing is close; false if none.
    bool NearestPoint(Vec3 point, Vec3& onMesh) const;

    // Agent side (NavMeshAgent only).
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void SendDestination(NavMeshAgent& agent);
    void Stop(NavMeshAgent& agent);
    void ClearTarget(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vec3 position);
    void PushParameters(NavMeshAgent& agent);

private:
    bool Place(NavMeshAgent& agent);
    // Warps an agent whose transform was moved from outside since the system last wrote it.
    void FollowOutsideMove(NavMeshAgent& agent);
    void WritePosition(NavMeshAgent& agent, Vec3 position);
    void Unplace(NavMeshAgent& agent);
    void Follow(NavMeshAgent& agent, float dt);
    void UseMesh(std::shared_ptr<const NavMesh> mesh);

    Engine& engine_;
    std::map<std::string, std::shared_ptr<const NavMesh>, std::less<>> cache_;
    std::shared_ptr<const NavMesh> current_;
    dtCrowd* crowd_ = nullptr;
    WorkTimer crowdTimer_;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace kestrova
