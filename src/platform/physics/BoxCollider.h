#pragma once

#include "platform/physics/Collider.h"

namespace kestrova {

// A box of `size` (full edge lengths, local units) around `center`.
class BoxCollider final : public Collider {
    KESTROVA_COMPONENT(BoxCollider)

public:
    void Reflect(Reflector& r) override;
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, std::string& error) const override;

    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

protected:
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    Vec3 size_ = Vec3::One();
};

}  // namespace kestrova
