/*
 * Walks the object tree below a level root and gathers the triangles of its solid colliders for
 * the mesh build. While enabled, it also has the PhysicsWorld treat the same root as static. The
 * two uses are independent.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova {

namespace {

void Collect(const GameObject& object, uint32_t layers, std::vector<Vec3>& vertices,
             std::vector<int>& indices) {
    // Returning before the recursion leaves out the whole subtree, so children of an inactive
    // object are not visited.
    if (!object.ActiveSelf()) {
        return;
    }
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Layer 3 tests bit value 8. A layer mismatch skips only this object's
    // colliders; its children are still visited.
    bool onLayer =
        object.Layer() >= 0 && object.Layer() < 32 && (layers & (uint32_t{1} << object.Layer())) != 0;
    if (onLayer) {
        for (const Collider* collider : object.GetComponents<Collider>()) {
            if (collider->Enabled() && !collider->IsTrigger()) {
                collider->AppendTriangles(vertices, indices);
            }
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Collect(child->Owner(), layers, vertices, indices);
    }
}

}  // namespace

void NavMeshSource::Reflect(Reflector& r) {
    r.Field("cellSize", settings_.cellSize);
    r.Field("cellHeight", settings_.cellHeight);
    r.Field("agentRadius", settings_.agentRadius);
    r.Field("agentHeight", settings_.agentHeight);
    r.Field("maxClimb", settings_.maxClimb);
    r.Field("maxSlope", settings_.maxSlope);
    r.Field("layers", layers_);
}

void NavMeshSource::OnEnable() {
    if (auto* physics = GetEngine().GetModule<PhysicsWorld>()) {
        physics->AddStaticRoot(Owner());
    }
}

void NavMeshSource::OnDisable() {
    if (auto* physics = GetEngine().GetModule<PhysicsWorld>()) {
        physics->RemoveStaticRoot(Owner());
    }
}

void NavMeshSource::CollectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Collect(Owner(), layers_, vertices, indices);
}

}  // namespace kestrova
