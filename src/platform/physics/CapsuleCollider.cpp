/*
 * Maps a capsule's radius, full height and axis to a Bullet capsule in MakeShape and to a bounding
 * box in LocalBounds. MakeShape works at world scale and reports unusable values through its error
 * string. LocalBounds stays in local units, because AppendTriangles applies the transform
 * afterwards.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflector.h"
#include "platform/physics/BulletMath.h"

namespace kestrova {

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius_);
    r.Field("height", height_);
    r.Field("direction", direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    RebuildShape();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    RebuildShape();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale, std::string& error) const {
    // The negated >= also rejects NaN, which a plain radius_ < 0 would let through.
    if (!(radius_ >= 0)) {
        error = "radius must not be negative";
        return nullptr;
    }
    if (!(height_ >= 0)) {
        error = "height must not be negative";
        return nullptr;
    }
    auto axis = static_cast<size_t>(direction_);
    // A negative enum value becomes huge as size_t, so this one test covers both ends and keeps
    // the index into axes valid.
    if (axis > 2) {
        error = "direction must be x, y or z";
        return nullptr;
    }
    float axes[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float along = axes[axis];
    // The caps must stay round, so the larger cross scale wins. Radius 0.5 and height 2 along y at
    // scale (2, 1, 3) give across 3, radius 1.5 and straight max(0, 2 - 3) = 0, a sphere.
    float across = std::max(axes[(axis + 1) % 3], axes[(axis + 2) % 3]);
    float radius = radius_ * across;
    // Bullet's height is the straight part between the caps.
    float straight = std::max(0.0f, height_ * along - 2 * radius);
    switch (direction_) {
        case CapsuleDirection::kX:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case CapsuleDirection::kZ:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        case CapsuleDirection::kY:
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

void CapsuleCollider::LocalBounds(Vec3& min, Vec3& max) const {
    Vec3 half = Vec3::One() * radius_;
    float halfLength = std::max(radius_, height_ * 0.5f);
    if (direction_ == CapsuleDirection::kX) {
        half.x = halfLength;
    } else if (direction_ == CapsuleDirection::kZ) {
        half.z = halfLength;
    } else {
        half.y = halfLength;
    }
    min = Center() - half;
    max = Center() + half;
}

}  // namespace kestrova
