/*
 * Sends pointer clicks and clicks from code through the same interactability check before
 * `onClick` runs.
 */
#include "platform/ui/Button.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("onClick", onClick.calls);
    r.Method("Click", &Button::Click);
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke(*this);
    }
}

}  // namespace kestrova
