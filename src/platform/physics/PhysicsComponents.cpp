/*
 * Adds the physics component types to the type registry it is given: the box, sphere, capsule and
 * mesh colliders and the rigid body.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace kestrova {

void RegisterPhysicsComponents(TypeRegistry& types) {
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<MeshCollider>();
    types.Register<RigidBody>();
}

}  // namespace kestrova
