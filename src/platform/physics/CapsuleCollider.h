#pragma once

#include <span>
#include <string_view>

#include "platform/physics/Collider.h"

namespace kestrova {

// The local axis a capsule lies along.
enum class CapsuleDirection { kX, kY, kZ };
constexpr std::string_view kCapsuleDirectionNames[] = {"x", "y", "z"};
constexpr std::span<const std::string_view> EnumNames(CapsuleDirection) {
    return kCapsuleDirectionNames;
}

// A capsule along a local axis (`direction`). `height` is the full length
// including both caps; a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
    KESTROVA_COMPONENT(CapsuleCollider)

public:
    void Reflect(Reflector& r) override;
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, std::string& error) const override;

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

protected:
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    CapsuleDirection direction_ = CapsuleDirection::kY;
};

}  // namespace kestrova
