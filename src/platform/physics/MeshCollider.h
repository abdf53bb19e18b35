#pragma once

#include <cstdint>

#include "platform/core/MeshData.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace kestrova {

// Triangle geometry for level pieces, from a MeshData asset (scene field "mesh": the asset's
// name). Static or kinematic only: a dynamic body cannot use it. The triangles are copied when
// the shape is built; an edited asset (its version bumped) is picked up in the next step.
class MeshCollider final : public Collider {
    KESTROVA_COMPONENT(MeshCollider)

public:
    void Reflect(Reflector& r) override;
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale, std::string& error) const override;
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    bool ShapeIsStale() const override;

    MeshData* Mesh() const { return mesh_.Get(); }
    void SetMesh(MeshData* mesh);

protected:
    void LocalBounds(Vec3& min, Vec3& max) const override;

private:
    Ref<MeshData> mesh_;
    mutable uint64_t builtVersion_ = 0;
};

}  // namespace kestrova
