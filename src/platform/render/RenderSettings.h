#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace kestrova {

// The scene's sky, ambient light and fog. The first active one is used; without one the
// defaults below apply.
class RenderSettings final : public Component {
    KESTROVA_COMPONENT(RenderSettings)

public:
    void Reflect(Reflector& r) override;

    Color skyTop = {0.30f, 0.52f, 0.82f};
    Color skyHorizon = {0.78f, 0.86f, 0.92f};
    Color ground = {0.42f, 0.44f, 0.40f};
    // Ambient light from above and from below; surfaces blend between them by their slope.
    Color ambientSky = {0.46f, 0.52f, 0.60f};
    Color ambientGround = {0.30f, 0.27f, 0.22f};
    bool fog = true;
    Color fogColor = {0.78f, 0.86f, 0.92f};
    // Distances in world units from the camera where fog begins and where it is complete.
    float fogStart = 25;
    float fogEnd = 140;
};

}  // namespace kestrova
