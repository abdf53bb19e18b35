/*
 * Keeps the settings of a moving body in the component and carries them over to the Bullet body
 * that PhysicsWorld simulates for it. Setters record the value first, so it survives while there
 * is no Bullet body; velocity getters ask the live body when there is one and fall back on the
 * recorded value. Gravity and rotation lock are pushed into the existing body by Apply, while
 * mass, kinematic and continuous changes have the world rebuild the collider. OnEnable must have
 * found the world before any of this reaches Bullet.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ColliderBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova {

void RigidBody::Reflect(Reflector& r) {
    r.Field("mass", mass_);
    r.Field("useGravity", useGravity_);
    r.Field("isKinematic", isKinematic_);
    r.Field("freezeRotation", freezeRotation_);
    r.Field("continuous", continuous_);
    r.Field("velocity", velocity_);
}

void RigidBody::OnFieldsChanged() {
    // Negated so that NaN is replaced too, as it fails every comparison.
    if (!(mass_ > 0)) {
        GetEngine().GetLog().Warning("\"" + Owner().Name() + "\" RigidBody: mass must be above 0; using 1");
        mass_ = 1;
    }
    if (btRigidBody* body = Body()) {
        // The reflected velocity field is the one written from outside.
        body->setLinearVelocity(bullet::ToBt(velocity_));
    }
    if (world_ && attached_) {
        world_->Rebuild(*attached_->collider);
    }
}

void RigidBody::OnEnable() {
    // Raised before AttachBody, so the world already finds the component marked as simulated
    // during that call.
    simulated_ = true;
    world_ = GetEngine().GetModule<PhysicsWorld>();
    if (world_) {
        world_->AttachBody(*this);
    }
}

void RigidBody::OnDisable() {
    simulated_ = false;
    if (world_) {
        world_->DetachBody(*this);
    }
}

void RigidBody::Resume() {
    btRigidBody* body = Body();
    // Static and kinematic bodies take no velocity here; the recorded values stay in the fields
    // for a later dynamic body.
    if (!body || body->isStaticOrKinematicObject()) {
        return;
    }
    body->setLinearVelocity(bullet::ToBt(velocity_));
    body->setAngularVelocity(bullet::ToBt(angularVelocity_));
}

btRigidBody* RigidBody::Body() const {
    return attached_ ? static_cast<btRigidBody*>(attached_->object.get()) : nullptr;
}

Vec3 RigidBody::Velocity() const {
    btRigidBody* body = Body();
    return body ? bullet::FromBt(body->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (btRigidBody* body = Body()) {
        body->setLinearVelocity(bullet::ToBt(velocity));
        // Bullet does not integrate a sleeping body, so without waking it the new velocity would
        // have no effect until something else did.
        body->activate();
    }
}

Vec3 RigidBody::AngularVelocity() const {
    btRigidBody* body = Body();
    return body ? bullet::FromBt(body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (btRigidBody* body = Body()) {
        body->setAngularVelocity(bullet::ToBt(velocity));
        body->activate();
    }
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    Apply();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) {
        return;
    }
    isKinematic_ = kinematic;
    if (world_ && attached_) {
        world_->Rebuild(*attached_->collider);
    }
}

void RigidBody::SetMass(float mass) {
    // Zero, negative and NaN masses become 1 without the warning that OnFieldsChanged logs.
    mass_ = mass > 0 ? mass : 1;
    if (world_ && attached_) {
        world_->Rebuild(*attached_->collider);
    }
}

void RigidBody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    Apply();
}

void RigidBody::SetContinuous(bool continuous) {
    continuous_ = continuous;
    // Apply sets the motion clamping values but has no branch that clears them, so switching off
    // needs a rebuild.
    if (world_ && attached_) {
        world_->Rebuild(*attached_->collider);
    }
}

void RigidBody::Apply() {
    btRigidBody* body = Body();
    if (!body || !world_) {
        return;
    }
    if (useGravity_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(bullet::ToBt(world_->Gravity()));
    } else {
        // The flag has to accompany the zero gravity: Bullet hands the world's gravity to bodies
        // without it when they are added or when the world's gravity changes.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->setAngularFactor(freezeRotation_ ? 0 : 1);
    if (!body->isStaticOrKinematicObject()) {
        // A fast, small body must not tunnel through solid walls either. Bullet's own motion
        // clamping only serves bodies that collide: it skips everything for a trigger body
        // after walking the broadphase for it, so a trigger relies on the world's sweep alone.
        if (continuous_ && body->hasContactResponse()) {
            // A bounding radius of 0.5 gives 0.25 for both values: clamping starts once the body
            // moves more than 0.25 units in a step, and sweeps a sphere of that radius.
            btVector3 center;
            btScalar radius;
            attached_->shape->getBoundingSphere(center, radius);
            body->setCcdMotionThreshold(radius * 0.5f);
            body->setCcdSweptSphereRadius(radius * 0.5f);
        }
    }
    // Forced, because a plain activate() skips static and kinematic bodies.
    body->activate(true);
}

}  // namespace kestrova
