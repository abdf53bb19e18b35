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

void CapsuleCollider::SetDirection(int direction) {
    direction_ = direction;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale, std::string& error) const {
    if (!(radius_ >= 0)) {
        error = "radius must not be negative";
        return nullptr;
    }
    if (!(height_ >= 0)) {
        error = "height must not be negative";
        return nullptr;
    }
    if (direction_ < 0 || direction_ > 2) {
        error = "direction must be 0 (x), 1 (y) or 2 (z)";
        return nullptr;
    }
    float axes[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float along = axes[direction_];
    float across = std::max(axes[(direction_ + 1) % 3], axes[(direction_ + 2) % 3]);
    float radius = radius_ * across;
    // Bullet's height is the straight part between the caps.
    float straight = std::max(0.0f, height_ * along - 2 * radius);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

void CapsuleCollider::LocalBounds(Vec3& min, Vec3& max) const {
    Vec3 half = Vec3::One() * radius_;
    float halfLength = std::max(radius_, height_ * 0.5f);
    if (direction_ == 0) {
        half.x = halfLength;
    } else if (direction_ == 2) {
        half.z = halfLength;
    } else {
        half.y = halfLength;
    }
    min = Center() - half;
    max = Center() + half;
}

}  // namespace kestrova
