#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kestrova {

class GameObject;

// Shows or hides `target` once, `delay` seconds of game time after this component starts, through
// the delayed-call scheduler. An engine component for showcase and test scenes.
class TimedActivation final : public Component {
    KESTROVA_COMPONENT(TimedActivation)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    // Applies the switch now; what the delayed call runs.
    void Apply();

    Ref<GameObject> target;
    float delay = 1;
    bool activate = true;
    bool applied = false;
};

}  // namespace kestrova
