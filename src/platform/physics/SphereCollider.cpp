/*
 * Supplies a sphere as Bullet shape and as local bounds; a radius change rebuilds the shape, which
 * takes in the object's scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflector.h"
#include "platform/physics/BulletMath.h"

namespace kestrova {

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale, std::string& error) const {
    // Refuses NaN as well; zero passes.
    if (!(radius_ >= 0)) {
        error = "radius must not be negative";
        return nullptr;
    }
    // Scale (1, -3, 2) with radius 0.5 gives s = 3 and a sphere of 1.5.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(radius_ * s);
}

void SphereCollider::LocalBounds(Vec3& min, Vec3& max) const {
    min = Center() - Vec3::One() * radius_;
    max = Center() + Vec3::One() * radius_;
}

}  // namespace kestrova
