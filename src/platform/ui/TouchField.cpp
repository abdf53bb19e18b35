/*
 * Tracks one finger on a drag area: the press stores its id, and drags or lifts of other fingers
 * are ignored.
 */
#include "platform/ui/TouchField.h"

#include "platform/core/Reflector.h"

namespace kestrova {

void TouchField::Reflect(Reflector& r) {
    r.Field("drag", drag_);
    r.Field("pressed", pressed_);
    r.Method("Reset", &TouchField::Reset);
}

void TouchField::OnPointerDown(const PointerEvent& event) {
    if (pressed_) {
        return;  // the first finger keeps the field
    }
    pressed_ = true;
    finger_ = event.finger;
    drag_ = {};
}

void TouchField::OnDrag(const PointerEvent& event) {
    if (pressed_ && event.finger == finger_) {
        // Replaces the last movement instead of adding to it.
        drag_ = event.delta;
    }
}

void TouchField::OnPointerUp(const PointerEvent& event) {
    if (pressed_ && event.finger == finger_) {
        Reset();
    }
}

void TouchField::Reset() {
    drag_ = {};
    // `finger_` may keep its old id, since it is only compared while `pressed_` is set.
    pressed_ = false;
}

}  // namespace kestrova
