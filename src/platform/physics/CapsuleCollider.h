#pragma once

#include "platform/physics/Collider.h"

namespace kestrova {

// A capsule along a local axis (`direction` 0 x, 1 y, 2 z). `height` is the full length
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
    int Direction() const { return direction_; }
    void SetDirection(int direction);

protected:
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace kestrova
