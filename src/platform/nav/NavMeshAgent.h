#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class NavigationSystem;

// Walks its object over the scene's navigation mesh (a DetourCrowd agent). The object's
// position is the agent's: the NavigationSystem moves the transform every frame after Update
// and turns it toward its motion. A position set from outside (by the game or the control
// interface) is a jump: at the next navigation update the agent is warped to the nearest point
// of the mesh there and goes on toward its goal; with no mesh near, it leaves the crowd and
// stays where it was put.
// Units: speed in units per second, acceleration in units per second squared, angular speed
// in degrees per second; distances in units.
class NavMeshAgent final : public Component {
    KESTROVA_COMPONENT(NavMeshAgent)

public:
    void Reflect(Reflector& r) override;
    void OnFieldsChanged() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets the goal; a point off the mesh is replaced by the nearest point on it. False when no
    // point of the mesh is near (the agent keeps its previous goal).
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return destination_; }
    // Stops following the path (the agent brakes) while true; the goal is kept.
    bool IsStopped() const { return isStopped_; }
    void SetStopped(bool stopped);
    // Clears the goal; the agent brakes to a stop.
    void ResetPath();
    // Puts the agent at the nearest point of the mesh at once; false when the mesh is not near.
    bool Warp(Vec3 position);

    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance) { stoppingDistance_ = distance; }
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    // Steering round other agents and walls (DetourCrowd's obstacle avoidance). Off by default:
    // with it an agent cannot reach a goal right at a wall, such as a cover spot.
    bool Avoidance() const { return avoidance_; }
    void SetAvoidance(bool avoidance);

    // Path length still to go (straight-line past the corners the crowd looks ahead to).
    float RemainingDistance() const;
    // A path to the goal exists and the goal is not reached yet.
    bool HasPath() const;
    // A goal was set and its path is still being searched.
    bool PathPending() const;
    // On the mesh (placed into the crowd).
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
    Vec3 Velocity() const;

private:
    friend class NavigationSystem;

    void PushParameters();

    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 120;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    bool avoidance_ = false;
    bool isStopped_ = false;
    Vec3 destination_;
    bool hasDestination_ = false;
    bool destinationSent_ = false;  // the crowd has been asked for the current goal
    bool arrived_ = false;
    bool placementWarned_ = false;
    // Where the navigation system last put the transform, as the transform reads it back; any
    // other position was set from outside.
    Vec3 writtenPosition_;
};

}  // namespace kestrova
