#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerHandler.h"

namespace kestrova {

// An on-screen drag area. While a finger that went down on it stays down, `drag` is that finger's
// movement in screen pixels since the previous frame (set in the input phase, read in Update);
// otherwise (0, 0).
class TouchField final : public Component, public PointerHandler {
    KESTROVA_COMPONENT(TouchField)

public:
    void Reflect(Reflector& r) override;
    void OnDisable() override { Reset(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    Vec2 Drag() const { return drag_; }
    bool Pressed() const { return pressed_; }
    // Forgets the finger: the drag reads (0, 0) and the field is not pressed until a finger goes
    // down on it again.
    void Reset();

private:
    Vec2 drag_;
    bool pressed_ = false;
    int finger_ = 0;
};

}  // namespace kestrova
