/*
 * Hands a mesh renderer's two references and two shadow flags to a Reflector under their member
 * names.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("mesh", mesh);
    r.Field("material", material);
    r.Field("castShadows", castShadows);
    r.Field("receiveShadows", receiveShadows);
}

}  // namespace kestrova
