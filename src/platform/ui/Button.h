#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace kestrova {

// A push button: a finger that goes down and comes up on it clicks it.
class Button final : public Selectable {
    KESTROVA_COMPONENT(Button)

public:
    void Reflect(Reflector& r) override;
    void OnPointerClick(const PointerEvent&) override;

    UiEvent<> onClick;

    // Clicks it from code, as a finger would (nothing happens when it is not interactable).
    void Click();
};

}  // namespace kestrova
