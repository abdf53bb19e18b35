#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace kestrova {

class RectTransform;
class UiPainter;
class UiSystem;

// Something a user-interface object draws in its rect. A graphic with `raycastTarget` set is hit
// by the pointer (and blocks what lies below it); a disabled graphic is neither drawn nor hit.
class Graphic : public Component {
public:
    void Reflect(Reflector& r) override;

    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplies `color`; controls set it to show their pressed and disabled states.
    Color tint = Color::White();

    // Appends this graphic's quads; `alpha` is the opacity inherited from canvas groups.
    virtual void Draw(UiPainter& painter, const RectTransform& rect, float alpha, UiSystem& ui) = 0;

protected:
    Color FinalColor(float alpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    }
};

}  // namespace kestrova
