#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

class btCollisionShape;

namespace kestrova {

class PhysicsWorld;
struct ColliderBody;

// Base of every collider component. While active it has a Bullet object in the PhysicsWorld,
// placed from its object's transform (plus `center`, in local units scaled by the object).
// A trigger volume reports enter and exit (Component::OnTriggerEnter/Exit) and never pushes.
// Continuous detection makes a fast, small moving volume report the first thing between its
// old and its new place in a step, so it cannot pass through a thin wall unseen.
class Collider : public Component {
public:
    ~Collider() override;

    void Reflect(Reflector& r) override;
    void OnFieldsChanged() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool continuous);
    // Level geometry that never moves (as is everything under a NavMeshSource): a solid box or
    // mesh collider with no RigidBody is then merged into the world's StaticGeometry for rays.
    // Moving it anyway works, at the cost of one rebuild of the merged mesh.
    bool IsStatic() const { return isStatic_; }
    void SetStatic(bool isStatic);
    // Has a live Bullet object (active, valid values, a physics world present).
    bool IsInWorld() const { return body_ != nullptr; }

    // The Bullet shape for the current values at a world scale; null with `error` set (naming
    // the field) when a value is unusable. The shape is centred on the collider's origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, std::string& error) const = 0;
    // Appends the collider's surface in world space (triangles clockwise seen from outside), for
    // building navigation meshes. Round shapes give their bounding box.
    virtual void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;
    // Whether the shape has to be rebuilt although no field changed (a mesh asset edited).
    virtual bool ShapeIsStale() const { return false; }

protected:
    // Call after changing a value that shapes the Bullet object.
    void RebuildShape();
    // Local-space box used by the default AppendTriangles.
    virtual void LocalBounds(Vec3& min, Vec3& max) const = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    ColliderBody* body_ = nullptr;  // owned by world_ while registered
    bool isTrigger_ = false;
    bool continuous_ = false;
    bool isStatic_ = false;
    Vec3 center_;
};

}  // namespace kestrova
