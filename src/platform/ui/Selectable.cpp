/*
 * Tracks whether a control is held down and shows that state as a tint on its target graphic.
 * Pointer events and disabling change the flag and refresh the tint at once; other causes, such as
 * a canvas group above, show at the next RefreshTint.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/ui/RectTransform.h"

namespace kestrova {

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = Owner().GetComponent<Graphic>();
    }
}

void Selectable::OnDisable() {
    // Handlers get events only while enabled, so the matching pointer-up may never arrive to clear
    // this.
    pressed_ = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    auto* rect = Owner().GetComponent<RectTransform>();
    return !rect || rect->GroupInteractable();
}

void Selectable::RefreshTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) {
        return;
    }
    // Tested before the pressed state, so a locked control looks disabled even while a finger
    // holds it.
    if (!IsInteractable()) {
        graphic->tint = {0.78f, 0.78f, 0.78f, 0.5f};
    } else if (pressed_) {
        graphic->tint = {0.78f, 0.78f, 0.78f, 1};
    } else {
        graphic->tint = Color::White();
    }
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    RefreshTint();
}

}  // namespace kestrova
