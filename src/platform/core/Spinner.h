#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// Turns its object about its local axes at a constant rate (degrees per second of game time).
// A small engine component for showcase and test scenes.
class Spinner final : public Component {
    KESTROVA_COMPONENT(Spinner)

public:
    void Reflect(Reflector& r) override;
    void Update() override;

    Vec3 degreesPerSecond{0, 90, 0};
};

}  // namespace kestrova
