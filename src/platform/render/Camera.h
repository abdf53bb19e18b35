#pragma once

#include "platform/core/Component.h"
#include "platform/math/CameraView.h"

namespace kestrova {

class Engine;
class Screen;

// A perspective camera on its object's placement. The main camera is the enabled, active camera
// marked `isMain` (the first one found when several are).
class Camera final : public Component {
    KESTROVA_COMPONENT(Camera)

public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool isMain = false;
    // Drawing order among cameras: higher depth draws later (on top).
    int depth = 0;

    // What this camera sees on `screen`, for drawing, ray casts and screen projections.
    CameraView View(const Screen& screen) const;
    static Camera* Main(Engine& engine);
};

}  // namespace kestrova
