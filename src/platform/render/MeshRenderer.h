#pragma once

#include "platform/core/Component.h"
#include "platform/core/MeshData.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace kestrova {

// Draws `mesh` with `material` at its object's placement while it is enabled and its object is
// active. A missing mesh draws nothing; a missing material draws plain light grey.
class MeshRenderer final : public Component {
    KESTROVA_COMPONENT(MeshRenderer)

public:
    void Reflect(Reflector& r) override;

    Ref<MeshData> mesh;
    Ref<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;
};

}  // namespace kestrova
