#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

class btRigidBody;

namespace kestrova {

class PhysicsWorld;
struct ColliderBody;

// Makes the first collider on its object a moving body of the physics world, integrated in
// the fixed physics step. A dynamic body falls under gravity (when `useGravity`) and is pushed
// by solid colliders; the world writes its placement back to the transform after each step.
// A kinematic body is moved by its transform only. Setting the transform of either moves the
// body there at the start of the next step (its velocity is kept).
// Velocities are in units per second, world space.
class RigidBody final : public Component {
    KESTROVA_COMPONENT(RigidBody)

public:
    void Reflect(Reflector& r) override;
    void OnFieldsChanged() override;
    void OnEnable() override;
    void OnDisable() override;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    // Radians per second about each world axis.
    void SetAngularVelocity(Vec3 velocity);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Continuous detection for the body's collider (see Collider).
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool continuous);
    // Adds a velocity change (units per second), waking the body.
    void AddVelocity(Vec3 delta) { SetVelocity(Velocity() + delta); }

    // The Bullet body while the world simulates one for this component, else null.
    btRigidBody* Body() const;

private:
    friend class PhysicsWorld;

    // Pushes gravity, rotation and continuous settings into the Bullet body; its velocities
    // stay as they are.
    void Apply();
    // A new Bullet body (after a rebuild) takes the velocities the last one had, or those set
    // while there was none.
    void Resume();

    PhysicsWorld* world_ = nullptr;
    ColliderBody* attached_ = nullptr;  // the collider entry simulated as this body
    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    bool simulated_ = false;  // between OnEnable and OnDisable
    Vec3 velocity_;           // kept while no Bullet body exists, applied when one is made
    Vec3 angularVelocity_;
};

}  // namespace kestrova
