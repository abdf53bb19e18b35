/*
 * Draws the filled part of its rect as a single quad.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Reflector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace kestrova {

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("fillAmount", fillAmount);
}

void Image::Draw(UiPainter& painter, const RectTransform& rect, float alpha, UiSystem&) {
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    UiRect area = rect.ScreenRect();
    area.width *= fill;
    const Sprite* picture = sprite.Get();
    // `fill` also limits the texture's right edge, so the sprite is cut, not squeezed: 0.25 of a
    // 200 wide rect shows its first quarter in 50 pixels.
    painter.Quad(area, FinalColor(alpha), picture ? &picture->Image() : nullptr, 0, 0, fill, 1);
}

}  // namespace kestrova
