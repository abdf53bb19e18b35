#pragma once

#include "platform/core/Component.h"
#include "platform/render/Atmosphere.h"

namespace kestrova {

// The scene's sky, ambient light and fog. The first active one is used; without one the
// defaults of Atmosphere apply. Fields are named as in Atmosphere ("skyTop", "fogEnd" ...).
class RenderSettings final : public Component {
    KESTROVA_COMPONENT(RenderSettings)

public:
    void Reflect(Reflector& r) override;

    Atmosphere atmosphere;
};

}  // namespace kestrova
