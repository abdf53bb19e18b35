#pragma once

namespace kestrova {

class TypeRegistry;

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and RigidBody by name.
void RegisterPhysicsComponents(TypeRegistry& types);

}  // namespace kestrova
