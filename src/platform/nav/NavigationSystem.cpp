/*
 * Keeps the scene's navigation mesh, the crowd that walks on it and the list of enabled agents in
 * step. Loading a scene bakes or reuses a mesh, and UseMesh then rebuilds the crowd and puts the
 * agents into it. Each frame AfterUpdate takes up moves made from outside, places waiting agents
 * and sends unsent goals, steps the crowd, and finally copies the results to the transforms. An
 * agent's crowdIndex_ is valid only for the present crowd, so every change of crowd has to go
 * through Unplace and Place.
 */
#include "platform/nav/NavigationSystem.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"

namespace kestrova {

namespace {

// How far off the mesh a point may lie and still be snapped onto it: first close by, then wide.
constexpr Vec3 kNearExtents{1, 2, 1};
constexpr Vec3 kWideExtents{25, 50, 25};
// Closer than this to the goal counts as arrived when no stopping distance is set.
constexpr float kArrivalDistance = 0.05f;

// The two ranges grow with the agent: radius 0.5 gives 6 units for neighbours and 15 for path
// shortcuts. The separation weight and avoidance type take effect only with the flags that
// Avoidance adds.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = agent.Radius();
    p.height = agent.Height();
    p.maxAcceleration = std::max(0.0f, agent.Acceleration());
    p.maxSpeed = std::max(0.0f, agent.Speed());
    p.collisionQueryRange = agent.Radius() * 12;
    p.pathOptimizationRange = agent.Radius() * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent.Avoidance()) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
    p.obstacleAvoidanceType = 3;
    return p;
}

std::string Describe(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {}

NavigationSystem::~NavigationSystem() {
    // Agents may outlive the system; clearing their pointers keeps a later OnDisable or
    // SetDestination from calling into it.
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->system_ = nullptr;
    }
    dtFreeCrowd(crowd_);
}

void NavigationSystem::SceneLoaded(Scene& scene) {
    Bake(scene);
}

void NavigationSystem::SceneUnloading(Scene&) {
    UseMesh(nullptr);
}

bool NavigationSystem::Bake(Scene& scene) {
    std::vector<const NavMeshSource*> sources;
    for (const auto& object : scene.Objects()) {
        if (const auto* source = object->GetComponent<NavMeshSource>();
            source && object->ActiveInHierarchy()) {
            sources.push_back(source);
        }
    }
    if (sources.empty()) {
        UseMesh(nullptr);
        return false;
    }
    const std::string& file = scene.SourcePath();
    // The path alone is the key, so while an entry exists a new bake of the same file reuses that
    // mesh whatever the objects now look like. A scene without a path is built each time.
    if (auto it = cache_.find(file); !file.empty() && it != cache_.end()) {
        UseMesh(it->second);
        return true;
    }
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    for (const NavMeshSource* source : sources) {
        source->CollectTriangles(vertices, indices);
    }
    std::string error;
    std::shared_ptr<const NavMesh> mesh = NavMesh::Build(vertices, indices, sources[0]->Settings(), error);
    if (!mesh) {
        engine_.GetLog().Error("\"" + ObjectPath::Of(sources[0]->Owner()) + "\" NavMeshSource: " + error);
        UseMesh(nullptr);
        return false;
    }
    if (!file.empty()) {
        cache_[file] = mesh;
    }
    UseMesh(std::move(mesh));
    return true;
}

void NavigationSystem::UseMesh(std::shared_ptr<const NavMesh> mesh) {
    // The order is needed: agents leave while their indices still mean something, and the old
    // crowd is freed before current_ lets go of the mesh it points into.
    for (NavMeshAgent* agent : agents_) {
        Unplace(*agent);
    }
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    current_ = std::move(mesh);
    if (!current_) {
        return;
    }
    crowd_ = dtAllocCrowd();
    // The largest radius the crowd is set up for: twice the baked one, but at least 1, so the
    // default 0.5 gives 1 and 0.8 gives 1.6.
    float maxRadius = std::max(current_->Settings().agentRadius * 2, 1.0f);
    if (!crowd_->init(kMaxAgents, maxRadius, &current_->Detour())) {
        engine_.GetLog().Error("navigation: the agent crowd could not be made");
        dtFreeCrowd(crowd_);
        // The mesh stays current without a crowd, so NearestPoint still answers while Place and
        // Warp return false.
        crowd_ = nullptr;
        return;
    }
    // Goals survive the change of mesh: Unplace cleared only destinationSent_, so the next
    // AfterUpdate requests them from the new crowd.
    for (NavMeshAgent* agent : agents_) {
        Place(*agent);
    }
}

bool NavigationSystem::NearestPoint(Vec3 point, Vec3& onMesh) const {
    return current_ && (current_->FindNearest(point, kNearExtents, onMesh) ||
                        current_->FindNearest(point, kWideExtents, onMesh));
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    agent.system_ = this;
    // An agent enabled again must not be listed twice, or it would be turned twice in one frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
    Place(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    Unplace(agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

bool NavigationSystem::Place(NavMeshAgent& agent) {
    // True also for an agent already in the crowd, which lets AfterUpdate call this each frame as
    // both a check and a retry.
    if (!crowd_ || agent.crowdIndex_ >= 0) {
        return agent.crowdIndex_ >= 0;
    }
    Transform& t = agent.GetTransform();
    Vec3 onMesh;
    // Only the near box is used, so an agent more than 1 unit sideways or 2 units vertically from
    // the mesh is left where it is and not pulled to a distant floor.
    if (!current_->FindNearest(t.Position(), kNearExtents, onMesh)) {
        // Placement is retried every frame; the flag keeps the log to one line.
        if (!agent.placementWarned_) {
            agent.placementWarned_ = true;
            engine_.GetLog().Warning("\"" + ObjectPath::Of(agent.Owner()) +
                                     "\" NavMeshAgent: placed off the " + "navigation mesh at " +
                                     Describe(t.Position()) + "; it does not move");
        }
        return false;
    }
    dtCrowdAgentParams params = ParamsOf(agent);
    int index = crowd_->addAgent(&onMesh.x, &params);
    if (index < 0) {
        engine_.GetLog().Warning("\"" + ObjectPath::Of(agent.Owner()) + "\" NavMeshAgent: the crowd is full");
        return false;
    }
    agent.crowdIndex_ = index;
    // A fresh crowd agent has no target, so any goal has to be sent again.
    agent.destinationSent_ = false;
    WritePosition(agent, onMesh);
    return true;
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) {
        crowd_->removeAgent(agent.crowdIndex_);
    }
    // hasDestination_ is left alone, so the agent resumes its goal once it is placed again.
    agent.crowdIndex_ = -1;
    agent.destinationSent_ = false;
}

void NavigationSystem::SendDestination(NavMeshAgent& agent) {
    // Nothing is lost by returning here: the goal stays stored and AfterUpdate tries again while
    // it is unsent.
    if (!crowd_ || agent.crowdIndex_ < 0 || !agent.hasDestination_ || agent.isStopped_) {
        return;
    }
    dtPolyRef ref = 0;
    Vec3 onMesh;
    if (!current_->FindNearest(agent.destination_, kNearExtents, onMesh, &ref) &&
        !current_->FindNearest(agent.destination_, kWideExtents, onMesh, &ref)) {
        engine_.GetLog().Warning("\"" + ObjectPath::Of(agent.Owner()) +
                                 "\" NavMeshAgent: no navigation mesh near " + Describe(agent.destination_));
        // Dropping the goal ends the retries, which would otherwise repeat the search and the
        // warning every frame.
        agent.hasDestination_ = false;
        return;
    }
    // Storing the snapped point makes the remaining distance run to a spot the agent can stand on;
    // measured to the raw target it might never fall to the arrival limit.
    agent.destination_ = onMesh;
    crowd_->requestMoveTarget(agent.crowdIndex_, ref, &onMesh.x);
    agent.destinationSent_ = true;
}

void NavigationSystem::Stop(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) {
        const float zero[3] = {0, 0, 0};
        // A requested velocity of zero replaces the path target, and the agent slows within its
        // acceleration. Clearing the sent mark below lets the goal be requested again on resuming.
        crowd_->requestMoveVelocity(agent.crowdIndex_, zero);
    }
    agent.destinationSent_ = false;
}

void NavigationSystem::ClearTarget(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) {
        crowd_->resetMoveTarget(agent.crowdIndex_);
    }
    agent.destinationSent_ = false;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vec3 position) {
    Vec3 onMesh;
    // Fails before anything is changed, so the agent keeps its place in the crowd.
    if (!crowd_ || !NearestPoint(position, onMesh)) {
        return false;
    }
    // The crowd keeps a position and path corridor for each agent, so a jump means removal and a
    // fresh start, perhaps under another index. The transform is written first because Place
    // searches from it.
    Unplace(agent);
    WritePosition(agent, onMesh);
    return Place(agent);
}

void NavigationSystem::WritePosition(NavMeshAgent& agent, Vec3 position) {
    Transform& t = agent.GetTransform();
    t.SetPosition(position);
    // Read back because converting through parent transforms can round the value;
    // FollowOutsideMove compares exactly and would take the difference for an outside move.
    agent.writtenPosition_ = t.Position();
}

void NavigationSystem::FollowOutsideMove(NavMeshAgent& agent) {
    Vec3 position = agent.GetTransform().Position();
    if (agent.crowdIndex_ < 0 || position == agent.writtenPosition_) {
        return;
    }
    // Calls the agent's own Warp, not the system's, because that one also sends an unreached goal
    // again.
    if (agent.Warp(position)) {
        return;
    }
    Unplace(agent);
    // Set before the warning so that Place, which runs right after this in AfterUpdate, does not
    // report the same agent again.
    agent.placementWarned_ = true;
    engine_.GetLog().Warning("\"" + ObjectPath::Of(agent.Owner()) + "\" NavMeshAgent: moved off the " +
                             "navigation mesh to " + Describe(position) + "; it does not move");
}

void NavigationSystem::PushParameters(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) {
        dtCrowdAgentParams params = ParamsOf(agent);
        crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    }
}

void NavigationSystem::AfterUpdate() {
    if (!crowd_) {
        return;
    }
    for (NavMeshAgent* agent : agents_) {
        FollowOutsideMove(*agent);
        // An arrived agent is left out, since its goal would otherwise be requested again. Agents
        // with no goal or stopped ones are turned away inside SendDestination.
        if (Place(*agent) && !agent->destinationSent_ && !agent->arrived_) {
            SendDestination(*agent);
        }
    }
    float dt = engine_.GetTime().DeltaTime();
    // With time standing still, outside moves and new goals have already been handled, but the
    // crowd is not stepped and no transform is updated from it.
    if (dt <= 0) {
        return;
    }
    {
        WorkTimer::Scope timing(crowdTimer_);
        crowd_->update(dt, nullptr);
    }
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0) {
            Follow(*agent, dt);
        }
    }
}

void NavigationSystem::Follow(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    Transform& t = agent.GetTransform();
    Vec3 position{crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]};
    Quat rotation = t.Rotation();
    Vec3 flat{crowdAgent->vel[0], 0, crowdAgent->vel[2]};
    // This is a squared speed, so the limit is 0.1 units per second; below it the direction is too
    // unsteady to face. The vertical part is zeroed to keep the object upright on slopes.
    if (flat.LengthSquared() > 0.01f) {
        Quat facing = Quat::LookRotation(flat);
        // A quaternion and its negative are the same rotation, so a dot product near 1 or near -1
        // both mean the object already faces its motion.
        if (Quat::Dot(rotation, facing) < 0.99999f && Quat::Dot(rotation, facing) > -0.99999f) {
            // At 120 degrees per second and a step of 0.02 seconds the turn is at most 2.4
            // degrees.
            rotation = Quat::RotateTowards(rotation, facing, agent.angularSpeed_ * dt);
        }
    }
    t.SetPositionAndRotation(position, rotation);
    agent.writtenPosition_ = t.Position();
    // HasPath is false once arrived_ is set, so this branch runs once for each goal. The lower
    // limit of 0.05 lets an agent arrive even with a stopping distance of 0.
    if (agent.HasPath() && agent.RemainingDistance() <= std::max(agent.stoppingDistance_, kArrivalDistance)) {
        // Reached: the crowd brakes the agent with its acceleration.
        agent.arrived_ = true;
        crowd_->resetMoveTarget(agent.crowdIndex_);
    }
}

}  // namespace kestrova
