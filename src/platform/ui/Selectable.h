#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace kestrova {

// Base of the controls the player presses: the interactable flag and the pressed and disabled
// looks of the target graphic (by default the graphic on the same object). A control that is not
// interactable still blocks the pointer, but does nothing.
class Selectable : public Component, public PointerHandler {
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDisable() override;

    bool interactable = true;
    Ref<Graphic> targetGraphic;

    // Interactable, enabled, active, and not inside a locked canvas group.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // Brings the target graphic's tint up to date (the layout pass calls it every frame).
    void RefreshTint();

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

private:
    bool pressed_ = false;
};

}  // namespace kestrova
