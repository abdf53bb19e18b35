#pragma once

#include "platform/math/Vec2.h"

namespace kestrova {

// One finger's event on a user-interface object, in screen pixels (bottom-left origin, y up).
struct PointerEvent {
    int finger = 0;
    Vec2 position;
    Vec2 delta;          // movement since the previous frame
    Vec2 pressPosition;  // where the finger went down
};

// Implemented by components (engine controls and game components alike) that react to the
// pointer. The user-interface module delivers events in the input phase of the frame to the
// enabled handlers of the object hit (or its nearest ancestor that has handlers):
//   OnPointerDown   a finger went down on the object;
//   OnDrag          every frame while that finger stays down, with its movement (maybe zero);
//   OnPointerUp     that finger was lifted, wherever it is now;
//   OnPointerClick  after OnPointerUp, when the finger was lifted over the same object.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace kestrova
