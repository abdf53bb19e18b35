#pragma once

#include "platform/physics/Collider.h"

namespace kestrova {

// A sphere of `radius` (local units, scaled by the largest axis of the object's scale).
class SphereCollider final : public Collider {
    KESTROVA_COMPONENT(SphereCollider)

public:
    void Reflect(Reflector& r) override;
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, std::string& error) const override;

    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace kestrova
