#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

// On "Kamera": eases its object toward the focus that the character picks every frame. Runs
// late, after the character has chosen the frame's focus.
class Follow final : public Component {
    KESTROVA_COMPONENT(Follow)

public:
    void Reflect(Reflector& r) override;
    void LateUpdate() override;

    Ref<GameObject> camMerkezi;  // the focus
    float takipHizi = 10;        // easing rate, per second
};

}  // namespace kestrova
