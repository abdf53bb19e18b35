#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace kestrova {

// The sun: shines along its object's forward axis. The scene's first active light is used.
class Light final : public Component {
    KESTROVA_COMPONENT(Light)

public:
    void Reflect(Reflector& r) override;

    Color color = {1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    // Shadows are drawn only when this is set and the quality level has them.
    bool shadows = true;
};

}  // namespace kestrova
