/*
 * Turns a box's full edge lengths into a Bullet box at world scale, and into the unscaled local
 * box that Collider::AppendTriangles puts through the transform.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Reflector.h"
#include "platform/physics/BulletMath.h"

namespace kestrova {

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size_);
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale, std::string& error) const {
    if (size_.x < 0 || size_.y < 0 || size_.z < 0) {
        error = "size must not be negative";
        return nullptr;
    }
    // btBoxShape takes half extents, so an edge of 2 at scale -3 gives 2 * 3 * 0.5 = 3.
    Vec3 half = Vec3::Scale(size_, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * 0.5f;
    return std::make_unique<btBoxShape>(bullet::ToBt(half));
}

void BoxCollider::LocalBounds(Vec3& min, Vec3& max) const {
    min = Center() - size_ * 0.5f;
    max = Center() + size_ * 0.5f;
}

}  // namespace kestrova
