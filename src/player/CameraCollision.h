#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class CameraControl;

// A probe below a pivot: when something solid lies between the pivot (its parent) and the probe,
// it pulls the camera control's orbit offset in, so the camera does not look through walls.
class CameraCollision final : public Component {
    KESTROVA_COMPONENT(CameraCollision)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;

    float minDistance = 2;
    float maxDistance = 6;
    float distance = 0;  // the current result, units
    Ref<CameraControl> cam;
};

}  // namespace kestrova
