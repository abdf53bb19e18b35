#pragma once

#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class Collider;
class RigidBody;

// Collision filter groups. Two things that never moved do not meet in the broadphase, so a
// level of static boxes has no pairs among itself.
enum CollisionGroup : int {
    kStaticSolid = 1 << 0,
    kMovingSolid = 1 << 1,
    kStaticTrigger = 1 << 2,
    kMovingTrigger = 1 << 3,
    kAllGroups = kStaticSolid | kMovingSolid | kStaticTrigger | kMovingTrigger,
    // The merged StaticGeometry object (with kStaticSolid): it meets moving solids only.
    kMergedMesh = 1 << 4,
};

// A collider's layer rides in its group above the group bits, where no mask looks, so that a
// query's layer filter reads it from the broadphase proxy without visiting the collider.
constexpr int kLayerShift = 8;

// What the physics world keeps for one registered collider: its Bullet shape and object (a
// btRigidBody when the collider is simulated as its object's RigidBody), and the placement
// Bullet was last given, to find what moved. Owned by PhysicsWorld; lives while the collider
// is registered, across shape rebuilds (so its trigger pairs survive a change of height).
struct ColliderBody {
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    uint64_t serial = 0;
    size_t index = 0;  // position in PhysicsWorld's list
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    btTransform stepStart = btTransform::getIdentity();  // placement before the step, for sweeps
    bool moving = false;
    bool continuous = false;
    // Radius of the largest ball the shape holds about its centre (0 when unknown): a
    // continuous collider that moves less in a step needs no sweep.
    float innerRadius = 0;
    // Its triangles are in the StaticGeometry, and its object is in the static world instead of
    // the main one.
    bool merged = false;
    int layer = 0;  // its object's layer when last synchronised

    bool IsTrigger() const { return object && !object->hasContactResponse(); }
    bool IsDynamic() const { return object && body && !object->isStaticOrKinematicObject(); }
    int Group() const {
        bool trigger = IsTrigger();
        int layerBits = layer << kLayerShift;
        if (moving) {
            return layerBits | (trigger ? kMovingTrigger : kMovingSolid);
        }
        return layerBits | (trigger ? kStaticTrigger : kStaticSolid);
    }
    int Mask() const { return moving ? kAllGroups : (kMovingSolid | kMovingTrigger); }
};

}  // namespace kestrova
