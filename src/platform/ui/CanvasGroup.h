#pragma once

#include "platform/core/Component.h"

namespace kestrova {

// Fades, locks or makes see-through a whole user-interface subtree.
class CanvasGroup final : public Component {
    KESTROVA_COMPONENT(CanvasGroup)

public:
    void Reflect(Reflector& r) override;

    float alpha = 1;
    // False makes every control in the subtree ignore the pointer (they still block it).
    bool interactable = true;
    // False lets the pointer pass through the subtree to what lies below.
    bool blocksRaycasts = true;
};

}  // namespace kestrova
