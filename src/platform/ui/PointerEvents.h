#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace kestrova {

// Binds operations to a finger going down on, coming up from and clicking any user-interface
// object (a hold-to-fire button, say).
class PointerEvents final : public Component, public PointerHandler {
    KESTROVA_COMPONENT(PointerEvents)

public:
    void Reflect(Reflector& r) override;
    void OnPointerDown(const PointerEvent&) override { onPointerDown.Invoke(*this); }
    void OnPointerUp(const PointerEvent&) override { onPointerUp.Invoke(*this); }
    void OnPointerClick(const PointerEvent&) override { onPointerClick.Invoke(*this); }

    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    UiEvent<> onPointerClick;
};

}  // namespace kestrova
