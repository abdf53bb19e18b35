/*
 * Draws one quad over the object's screen rect, textured by an image set from code or else by the
 * sprite, and tinted by the final colour.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/Reflector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace kestrova {

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", texture);
    r.Field("uvPosition", uvPosition);
    r.Field("uvSize", uvSize);
}

const OverlayImage* RawImage::ShownImage() const {
    if (image_) {
        return image_;
    }
    const Sprite* sprite = texture.Get();
    return sprite ? &sprite->Image() : nullptr;
}

void RawImage::Draw(UiPainter& painter, const RectTransform& rect, float alpha, UiSystem&) {
    // uv here grows upwards; the painter's v grows down the image rows.
    float u0 = uvPosition.x, u1 = uvPosition.x + uvSize.x;
    // Flipping swaps the window's edges: uvPosition.y 0 with uvSize.y 0.25 gives vTop 0.75 and
    // vBottom 1, the bottom quarter.
    float vTop = 1 - (uvPosition.y + uvSize.y), vBottom = 1 - uvPosition.y;
    painter.Quad(rect.ScreenRect(), FinalColor(alpha), ShownImage(), u0, vTop, u1, vBottom);
}

}  // namespace kestrova
